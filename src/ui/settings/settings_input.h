#pragma once
// The input of a typed setting.
#include <QString>

#include "ui/kit/text_input.h"

namespace tolva::settings {

// The kit's text input whose placeholder is drawn but not told: Qt gives a
// line edit's placeholder as its description, so that an empty field, or
// one showing 60, would read "0" as if that were a value. A screen reader
// reads the field's text as its value, and no description.
class SettingsInput : public kit::TextInput {
  Q_OBJECT
 public:
  explicit SettingsInput(QWidget* parent = nullptr);
  // Shown in the placeholder's colour while the field is empty.
  void set_placeholder(const QString& text);
  const QString& placeholder() const { return placeholder_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString placeholder_;
};

}  // namespace tolva::settings
