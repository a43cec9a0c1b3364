#pragma once
// A framed message line with an icon.
#include <string_view>

#include <QFrame>

class QLabel;

namespace tolva::kit {

enum class AlertKind { Error, Success, Info };

// A framed line with an icon and a text (error kind: danger colour). Screen
// readers speak it as a notification named by its text whenever it is
// shown, and when its text changes while it is shown (announce.h).
class Alert : public QFrame {
  Q_OBJECT
 public:
  Alert(AlertKind kind, std::string_view icon_path, const QString& text, QWidget* parent = nullptr);
  void set_text(const QString& text);
  QString text() const;

 private:
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace tolva::kit
