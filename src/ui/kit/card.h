#pragma once
// A framed card: a small muted title (plain text) above a body.
#include <QFrame>
#include <QLabel>

class QVBoxLayout;

namespace tolva::kit {

// A framed column (padding 1 rem, gap 0.75 rem, radius 0.5 rem, 1 px border)
// holding a small semibold muted title, then the body.
class Card : public QFrame {
  Q_OBJECT
 public:
  explicit Card(const QString& title, QWidget* body = nullptr, QWidget* parent = nullptr);
  void set_title(const QString& title);
  QString title() const;
  QLabel* title_label() const { return title_; }
  // Replaces the body (the old one is deleted later).
  void set_body(QWidget* body);
  QWidget* body() const { return body_; }

 private:
  QVBoxLayout* layout_;
  QLabel* title_;
  QWidget* body_ = nullptr;
};

Card* card(const QString& title, QWidget* body);

}  // namespace tolva::kit
