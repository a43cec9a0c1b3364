#pragma once
// One entry of the sidebar: a page's icon and label.
#include <string_view>

#include <QPushButton>

namespace tolva::kit {

// One navigation entry: icon and label; collapsed, the icon alone with the
// label as tooltip. The objectName is the id. The entry of the page shown is
// marked active; a screen reader hears it as the selected tab of the
// sidebar's pages (sidebar_access.h).
class SidebarItem : public QPushButton {
  Q_OBJECT
 public:
  SidebarItem(const QString& id, std::string_view icon_path, const QString& label,
              QWidget* parent = nullptr);
  QString id() const { return objectName(); }
  void set_label(const QString& label);
  QString label() const { return label_; }
  void set_active(bool active);
  bool active() const { return active_; }
  void set_collapsed(bool collapsed);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void refresh();
  // The whole label as tooltip where it is not drawn whole: collapsed, or
  // cut by a layout that leaves it too little room.
  void refresh_tooltip();
  QString label_;
  bool active_ = false;
  bool collapsed_ = false;
};

}  // namespace tolva::kit
