#pragma once
// The kit's push button in its styles, and the icon-only button.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QPushButton>
#include <QStringList>

#include "ui/kit/icons.h"

class QTimer;

namespace tolva::kit {

struct IconRotation;

enum class Variant { Default, Primary, Outline, Ghost, Danger };
enum class ButtonSize { Normal, Small };

// A push button in one of the kit's styles. autoDefault is off, so Enter in a
// field of a dialog never clicks it. The label is plain text ("&" stays "&").
// A click gives it the focus, but only a focus by the keyboard draws a frame.
class Button : public QPushButton {
  Q_OBJECT
 public:
  explicit Button(const QString& label = {}, QWidget* parent = nullptr);
  Button(std::string_view icon_path, const QString& label, Variant variant = Variant::Default,
         QWidget* parent = nullptr);

  // The label's one home: text() is only the label as drawn ("&" doubled,
  // empty while icon-only), so set it here or by set_text_if_changed. A
  // label too wide for the button ends in "…" where it is cut, and the whole
  // of it is the tooltip unless the owner set one; the accessible name stays
  // the whole label.
  void set_label(const QString& label);
  QString label() const { return label_; }
  void set_variant(Variant variant);
  Variant variant() const { return variant_; }
  void set_size(ButtonSize size);
  // The icon by asset path; empty removes it. Its colour follows the variant
  // unless set_icon_color gives one.
  void set_icon(std::string_view path);
  void set_icon_color(std::optional<IconColor> role);
  // Icon only: the label is not drawn but becomes the tooltip when none is
  // set, and the accessible name (else the tooltip does) unless the owner
  // named the button itself.
  void set_icon_only(bool on);
  // Busy: an animated loader in place of the icon, the look of a disabled
  // button, clicks ignored.
  void set_busy(bool busy);
  bool busy() const { return busy_; }

  // As wide as the widest of these labels needs, whichever is shown, so a
  // button whose label changes does not move what is beside it.
  void keep_room_for(const QStringList& labels);

  // Room for the wider gap between icon and label; QPushButton's minimum is
  // this size hint too.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void refresh_icon();
  void refresh_text();
  // Cut short, the label becomes the tooltip unless the owner set one.
  void refresh_tooltip();
  void refresh_name();
  void repolish();

  QString label_;
  // The accessible name this class gave; another one is the owner's.
  QString own_name_;
  // The tooltip this class gave for a cut label; another one is the owner's.
  QString own_tip_;
  QStringList room_for_;
  std::string icon_path_;
  std::optional<IconColor> icon_color_;
  Variant variant_ = Variant::Default;
  bool icon_only_ = false;
  bool busy_ = false;
  QTimer* spin_ = nullptr;
  std::shared_ptr<IconRotation> rotation_;
};

// An icon-only ghost button with a tooltip.
Button* icon_button(std::string_view icon_path, const QString& tooltip,
                    IconColor color = IconColor::Foreground, QWidget* parent = nullptr);

}  // namespace tolva::kit
