#pragma once
// A lasting line of the notes block (a note that cannot be read, a note shown
// read-only), framed with an icon as the kit's alert lines are. It stays as
// long as its note is shown, so a screen reader hears it once, when the note
// is loaded, and not again whenever the page comes back: the kit's alert is
// spoken each time it is shown, and a page shown again shows it again.
#include <string>
#include <string_view>

#include <QFrame>

#include "ui/kit/alert.h"

class QLabel;

namespace tolva::reports {

class NoteLine : public QFrame {
  Q_OBJECT
 public:
  NoteLine(kit::AlertKind kind, std::string_view icon_path, QWidget* parent = nullptr);
  // A new text says nothing by itself (a new language is no news).
  void set_text(const QString& text);
  QString text() const;
  // Speaks the line: now when it is in sight, else as it next comes into
  // sight. Its later returns into sight say nothing.
  void announce_once();

 protected:
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* icon_;
  QLabel* text_;
  // The line's news: a message the kit speaks when it is shown (announce.h),
  // over the line, shown from announce_once() until the line leaves sight.
  QWidget* news_;
};

}  // namespace tolva::reports
