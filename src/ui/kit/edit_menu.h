#pragma once
// Kit-internal: the edit menu of the kit's text fields (TextInput, TextArea).
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace tolva::kit {

// An action of the edit menu, with the kit's text for `key`.
QAction* add_edit_action(QMenu* menu, const char* key, const char* english, bool enabled);

// Which of the edit menu's actions a text field offers now.
struct EditMenuOffer {
  bool cut = false;
  bool copy = false;
  bool paste = false;
  bool select_all = false;
  bool clear = false;
};

// The edit menu of the kit's text fields, each action on the field's own slot.
template <class Field>
void popup_edit_menu(Field* field, QContextMenuEvent* e, const EditMenuOffer& offer) {
  auto* menu = new QMenu(field);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->setObjectName("input-menu");
  QAction* cut = add_edit_action(menu, "Input.Cut", "Cut", offer.cut);
  QAction* copy = add_edit_action(menu, "Input.Copy", "Copy", offer.copy);
  QAction* paste = add_edit_action(menu, "Input.Paste", "Paste", offer.paste);
  menu->addSeparator();
  QAction* all = add_edit_action(menu, "Input.Select All", "Select All", offer.select_all);
  QAction* clear = add_edit_action(menu, "Input.Clear", "Clear", offer.clear);
  QObject::connect(cut, &QAction::triggered, field, &Field::cut);
  QObject::connect(copy, &QAction::triggered, field, &Field::copy);
  QObject::connect(paste, &QAction::triggered, field, &Field::paste);
  QObject::connect(all, &QAction::triggered, field, &Field::selectAll);
  QObject::connect(clear, &QAction::triggered, field, &Field::clear_as_edit);
  menu->popup(e->globalPos());
}

}  // namespace tolva::kit
