#pragma once
// The texts a window shows cut short: with "…" or clipped by their room.
#include <functional>
#include <vector>

#include <QStringList>
#include <QStyleOptionButton>

class QLabel;
class QPushButton;
class QWidget;

namespace tolva::test {

// Every shown text under `root` that is cut, as "id (Class): shown | whole":
// the kit's elided and figure labels that draw "…", the bar charts'
// categories cut so, labels whose text is wider (or, wrapped, taller) than
// their room, and buttons and selects whose label is wider than theirs.
// Widgets for which `user_data` is true (a name, a description the user
// typed) are left out: those may be cut.
QStringList cut_texts(const QWidget* root, const std::function<bool(const QWidget*)>& user_data);

// One line of a label's text as word wrap lays it out.
struct LaidLine {
  qsizetype end;  // past its last character
  qreal width;
  qreal height;
};
// The lines of the label's text wrapped at `width`, or at the width of the
// label's contents.
std::vector<LaidLine> laid_lines(const QLabel* label, int width);
std::vector<LaidLine> laid_lines(const QLabel* label);

// What a push button is drawn from: its state, label, icon and icon size.
QStyleOptionButton button_option(const QPushButton* button);

}  // namespace tolva::test
