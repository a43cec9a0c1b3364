#pragma once
// Messages a screen reader speaks: notifications, error lines, lasting lines
// and statuses. A message reads as a notification named by its own
// accessible name. Qt's AT-SPI bridge drops the alert event and passes on
// only the change of "showing", on which screen readers speak a
// notification; other bridges speak the alert. So a notification sends the
// alert whenever it is shown (Qt sends "showing" itself, for it and for all
// that a page shows with it), and announce() sends both. The events go out
// through send_access_event (access_event.h).
//
// A message that lasts on its page would be spoken again each time the page
// is shown, were it a notification itself. Such a message is not: its news
// is a notification of its own over it (its child, element id "news"), named
// and described as the message is, shown from the news until the message
// leaves sight (it, or its page, is hidden). So it is spoken once, now if in
// sight, else as it next comes into sight, and never because its page is
// shown again; a window minimised and restored says nothing.
class QWidget;

namespace tolva::kit {

enum class Speech {
  // Each time it is shown, and on announce(): a toast, new each time; a
  // form's error line, said again on each repeat.
  EachShow,
  // A lasting message: its news is its appearing (shown the first time, and
  // each time it is shown again after it was hidden itself; not its page
  // shown again) and each announce().
  Once,
  // A lasting status: its news is each announce() while it is in sight.
  OnChange,
};

// Marks `message` (first thing in its constructor: readers keep the
// interface they were first given).
void make_announced(QWidget* message, Speech speech = Speech::EachShow);

// The message has news: spoken as its kind says. Nothing for a message that
// is hidden itself.
void announce(QWidget* message);

}  // namespace tolva::kit
