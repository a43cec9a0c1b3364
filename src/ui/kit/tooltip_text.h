#pragma once
// Texts for tooltips.
#include <QString>

namespace tolva::kit {

// "Collapse (Ctrl+B)": a tooltip naming the key binding.
QString tooltip_with_key(const QString& text, const QString& key);

// A tooltip that shows `text` as typed: tooltips guess rich text from their
// content, so text from a user or the network is escaped and marked as rich.
QString plain_tooltip(const QString& text);

}  // namespace tolva::kit
