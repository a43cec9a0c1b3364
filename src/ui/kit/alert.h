#pragma once
// A framed message line with an icon.
#include <string_view>

#include <QFrame>

#include "ui/kit/announce.h"

class QLabel;

namespace tolva::kit {

enum class AlertKind { Error, Success, Info };

// A framed line with an icon and a text (error kind: danger colour), named
// by its text. Screen readers speak it as `speech` says (announce.h): by
// default whenever it is shown, and when its text changes while it is
// shown; a lasting line (Speech::Once) as it appears and on announce(), and
// a new text (a new language) is no news by itself.
class Alert : public QFrame {
  Q_OBJECT
 public:
  Alert(AlertKind kind, std::string_view icon_path, const QString& text, QWidget* parent = nullptr,
        Speech speech = Speech::EachShow);
  void set_text(const QString& text);
  QString text() const;

 private:
  QLabel* icon_;
  QLabel* text_;
  Speech speech_;
};

}  // namespace tolva::kit
