#pragma once
// The kit's text inputs for screen readers: what Qt says of a line edit (its
// text, caret, selection and editing), and no description that only repeats
// the name. Qt takes the placeholder for the description where there is no
// other, and a page often names its input by that same placeholder.
class QObject;

namespace tolva::kit {

// Marks the kit's text inputs; a TextInput calls it first thing.
void make_kit_text_input(QObject* input);

}  // namespace tolva::kit
