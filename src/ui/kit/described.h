#pragma once
// What a screen reader hears after a control's name. Qt takes a control's
// tooltip for its description where it has none, and a text input's
// placeholder; an icon button's tooltip is its name, as a text input's
// placeholder often is, and would be read twice. The kit's controls give
// their description through here.
#include <QString>

class QWidget;

namespace tolva::kit {

// `description` as plain text (a tooltip may be rich text), or nothing where
// it only repeats `name`.
QString described_beside(const QString& name, const QString& description);

// What Qt would give `w` as its description: its accessible description,
// else its tooltip.
QString own_description(const QWidget* w);

}  // namespace tolva::kit
