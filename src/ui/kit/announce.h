#pragma once
// Messages a screen reader speaks when they appear: notifications and error
// lines. Such a message reads as a notification named by its text. Qt's
// AT-SPI bridge drops the alert event and passes on only the change of
// "showing", on which screen readers speak a notification; other bridges
// speak the alert. So a message sends the alert whenever it is shown (Qt
// sends "showing" itself), and announce() sends both for a message that says
// something new while it stays shown. The events go out through
// send_access_event (access_event.h).
class QWidget;

namespace tolva::kit {

// Marks `message` (first thing in its constructor: readers keep the
// interface they were first given). Its name is its accessible name.
void make_announced(QWidget* message);

// The same for a line that lasts on its page (a status): spoken only by
// announce(), not each time it, or its page, is shown.
void make_announced_on_change(QWidget* message);

// Speaks a shown message again; nothing while it is hidden.
void announce(QWidget* message);

}  // namespace tolva::kit
