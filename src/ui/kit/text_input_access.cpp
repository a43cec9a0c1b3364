/*
 * Gives each TextInput a screen-reader object of its own: the editable-text role, text and
 * editable-text interfaces over the shown text, and a description built from the input's own
 * description (or else its placeholder), passed with the name to described_beside.
 * make_kit_text_input installs text_input_accessible with install_access_factory, and that factory
 * answers only for a TextInput. Values and edits that a screen reader sends go through setText.
 */
#include "ui/kit/text_input_access.h"

#include <QAccessibleWidget>
#include <QValidator>

#include "ui/kit/access_event.h"
#include "ui/kit/described.h"
#include "ui/kit/text_input.h"

namespace tolva::kit {

namespace {

class TextInputAccessible : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
 public:
  explicit TextInputAccessible(TextInput* input)
      : QAccessibleWidget(input, QAccessible::EditableText) {}

  // Both text interfaces point into this one object; any other interface type goes to the widget
  // base.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    // Uses displayText, so a password field reports its mask characters rather than the text.
    if (t == QAccessible::Value) return input()->displayText();
    if (t == QAccessible::Description) {
      QString description = own_description(input());
      if (description.isEmpty()) description = input()->placeholderText();
      return described_beside(text(QAccessible::Name), description);
    }
    return QAccessibleWidget::text(t);
  }
  void setText(QAccessible::Text t, const QString& text) override {
    if (t != QAccessible::Value) return QAccessibleWidget::setText(t, text);
    QString value = text;
    // A value the validator does not rate Acceptable is dropped whole and the text stays as it
    // was; value is a copy because validate may change it.
    if (const QValidator* v = input()->validator()) {
      int at = 0;
      if (v->validate(value, at) != QValidator::Acceptable) return;
    }
    input()->setText(value);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.selectableText = true;
    if (input()->isReadOnly()) s.readOnly = true;
    if (input()->echoMode() != QLineEdit::Normal) s.passwordEdit = true;
    return s;
  }

  // The text interface, over what the input shows.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // There is at most one selection: any other index, or no selection, reports 0 to 0.
    if (index != 0 || !input()->hasSelectedText()) return;
    *start = input()->selectionStart();
    *end = *start + input()->selectionLength();
  }
  int selectionCount() const override { return input()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int index) override {
    if (index == 0) input()->deselect();
  }
  void setSelection(int index, int start, int end) override {
    // QLineEdit takes a start and a length, so the end becomes a length.
    if (index == 0) input()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return input()->cursorPosition(); }
  void setCursorPosition(int position) override { input()->setCursorPosition(position); }
  QString text(int start, int end) const override {
    return input()->displayText().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(input()->displayText().size()); }
  QRect characterRect(int offset) const override {
    const QRect r = input()->character_rect(offset);
    // A null rect stays null; any other rect moves from input to screen coordinates, the space
    // that offsetAtPoint maps back from.
    return r.isNull() ? r : r.translated(input()->mapToGlobal(QPoint(0, 0)));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return input()->cursorPositionAt(input()->mapFromGlobal(point));
  }
  // Putting the caret at the end makes the input scroll that end into view.
  void scrollToSubstring(int, int end) override { input()->setCursorPosition(end); }
  // No text attributes: an empty run at offset.
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

  // Editing, as a screen reader asks for it.
  void deleteText(int start, int end) override {
    // Each edit rebuilds the whole text from text() and replaces it with setText.
    input()->setText(input()->text().remove(start, end - start));
  }
  void insertText(int offset, const QString& text) override {
    input()->setText(input()->text().insert(offset, text));
  }
  void replaceText(int start, int end, const QString& text) override {
    input()->setText(input()->text().replace(start, end - start, text));
  }

 private:
  TextInput* input() const { return static_cast<TextInput*>(widget()); }
};

QAccessibleInterface* text_input_accessible(const QString&, QObject* object) {
  // Returns null for any other object, so Qt goes on to its other factories.
  if (auto* input = qobject_cast<TextInput*>(object)) return new TextInputAccessible(input);
  return nullptr;
}

}  // namespace

void make_kit_text_input(QObject*) { install_access_factory(text_input_accessible); }

}  // namespace tolva::kit
