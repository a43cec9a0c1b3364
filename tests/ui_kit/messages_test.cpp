// What a screen reader hears of the kit's messages: notifications and alert
// lines read as notifications named by their text, and say so as they appear.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QMainWindow>
#include <QTest>

#include "support/access_events.h"
#include "support/drive.h"
#include "ui/kit/alert.h"
#include "ui/kit/announce.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui_kit/kit_window.h"

namespace tolva::kit {
namespace {

class MessagesTest : public test_window::KitWindowTest {
 protected:
  static QAccessibleInterface* face(QObject* o) { return QAccessible::queryAccessibleInterface(o); }

  test::AccessEvents heard;
};

TEST_F(MessagesTest, ANotificationIsSpokenAsItAppears) {
  Toast* error = root->push_notification(ToastKind::Error, "Couldn't save: disk full");
  Toast* done = root->push_notification(ToastKind::Success, "Saved");
  test::settle();
  ASSERT_TRUE(error && done);
  EXPECT_EQ(heard.alerts_of(error), QStringList{"Couldn't save: disk full"});
  EXPECT_EQ(heard.alerts_of(done), QStringList{"Saved"});
  for (Toast* t : {error, done}) {
    EXPECT_EQ(face(t)->role(), QAccessible::Notification);
    EXPECT_EQ(face(t)->text(QAccessible::Name), t->message());
  }
  // A path in the message reads as the message, without the marks that let it wrap.
  const QString path = "/home/anna/my-data/tolva";
  Toast* named = root->push_notification(ToastKind::Error, "The folder is " + path, path);
  test::settle();
  EXPECT_EQ(heard.alerts_of(named), QStringList{"The folder is " + path});
}

TEST_F(MessagesTest, AnAlertLineIsSpokenWhenShownAndWhenItSaysSomethingNew) {
  auto* line = new Alert(AlertKind::Error, "icons/circle-x.svg", QString(), window);
  line->hide();
  line->set_text("Pick a date and a time");
  EXPECT_TRUE(heard.heard().empty()) << "a hidden line says nothing";
  line->show();
  EXPECT_EQ(heard.alerts_of(line), QStringList{"Pick a date and a time"});
  EXPECT_EQ(face(line)->role(), QAccessible::Notification);

  // A new text while it shows: spoken, also where only "showing" reaches the reader.
  heard.clear();
  line->set_text("The end lies before the start");
  EXPECT_EQ(heard.alerts_of(line), QStringList{"The end lies before the start"});
  ASSERT_FALSE(heard.heard().empty());
  EXPECT_EQ(heard.heard().front().type, QAccessible::ObjectShow);
  // The same text once more is no news; announce() says it again.
  heard.clear();
  line->set_text("The end lies before the start");
  EXPECT_TRUE(heard.heard().empty());
  announce(line);
  EXPECT_EQ(heard.alerts_of(line), QStringList{"The end lies before the start"});
}

}  // namespace
}  // namespace tolva::kit
