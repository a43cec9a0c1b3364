/*
 * Exercises the kit's dialogs and notifications inside a KitWindowTest window. WindowRoot keeps a
 * stack of open dialogs: each new one is parented to the dialog on top, and Escape or
 * close_topmost acts only on the top one. confirm and push_notification find the root from any
 * widget beneath it and return null outside one. Toasts stack up to a limit and expire on timers.
 * Paths in a notification and long unbreakable dialog titles are laid out to fit, while message(),
 * the accessible name and the tooltip keep the original text.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

#include "support/cut_texts.h"
#include "support/drive.h"
#include "ui/kit/button.h"
#include "ui/kit/dialog.h"
#include "ui/kit/text_input.h"
#include "ui/kit/toast.h"
#include "ui/kit/window_root.h"
#include "ui_kit/kit_window.h"

namespace tolva::kit {
namespace {

using test::laid_lines;
using test::LaidLine;
using test::settle;
using test::shown_tooltip;

class DialogsTest : public test_window::KitWindowTest {
 protected:
  Dialog* open(const QString& title) {
    // The dialog is made without a parent; open_dialog gives it one, the window for the first
    // dialog and the topmost dialog after that.
    auto* d = new Dialog();
    d->set_title(title);
    root->open_dialog(d);
    return d;
  }

  void dismiss_all() {
    // Toasts are cleared between cases so that earlier ones do not count toward the limit or
    // change the layout.
    test::dismiss_toasts(root);
    test::settle();
  }
};

TEST_F(DialogsTest, AConfirmationStacksAboveTheDialogItCameFrom) {
  Dialog* form = open("Edit entry");
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowModality(), Qt::WindowModal);
  EXPECT_EQ(form->parentWidget(), window);
  EXPECT_EQ(WindowRoot::of(form), root);
  // Neither button is auto-default, so Enter in a field cannot press one (see
  // EnterInAFieldDoesNotPressOk).
  EXPECT_FALSE(form->ok_button()->autoDefault());
  EXPECT_FALSE(form->cancel_button()->autoDefault());

  bool deleted = false;
  // confirm parents the new dialog to the widget it is given. Passing true for the danger flag
  // gives OK the Danger variant, and a handler that returns true closes it.
  Dialog* ask = confirm(form, "Delete entry?", "This cannot be undone.", "Delete", true, [&] {
    deleted = true;
    return true;
  });
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->parentWidget(), form);
  EXPECT_EQ(ask->ok_button()->variant(), Variant::Danger);
  EXPECT_EQ(ask->ok_button()->text(), "Delete");
  // dialogs() lists from bottom to top.
  EXPECT_EQ(root->dialogs(), (std::vector<Dialog*>{form, ask}));
  EXPECT_EQ(root->topmost(), ask);

  QTest::mouseClick(ask->ok_button(), Qt::LeftButton);
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(ask->isVisible());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(root->topmost(), form);
}

TEST_F(DialogsTest, EscapeClosesOnlyTheTopmostDialog) {
  Dialog* first = open("First");
  bool first_cancelled = false;
  first->on_cancel([&] { first_cancelled = true; });
  Dialog* second = open("Second");
  // A dialog opened with open() also stacks on the dialog on top, not on the window.
  EXPECT_EQ(second->parentWidget(), first);

  // Escape closes only the top dialog and does not run the cancel handler of the dialog below.
  QTest::keyClick(second, Qt::Key_Escape);
  EXPECT_FALSE(second->isVisible());
  EXPECT_TRUE(first->isVisible());
  EXPECT_FALSE(first_cancelled);
  EXPECT_EQ(root->dialogs().size(), 1u);

  // Closing through the root counts as a cancel and runs on_cancel.
  root->close_topmost();
  EXPECT_TRUE(first_cancelled);
  EXPECT_TRUE(root->dialogs().empty());
  root->close_topmost();  // nothing open: no effect
}

TEST_F(DialogsTest, OkHandlerCanKeepTheDialogOpenAndDefaultsUseKitTexts) {
  Dialog* d = open("Title");
  EXPECT_EQ(d->ok_button()->text(), "OK");
  EXPECT_EQ(d->cancel_button()->text(), "Cancel");
  EXPECT_FALSE(d->findChild<QLabel*>("dialog-description")->isVisible());
  // The description stays hidden until it is set, and its markup is shown as literal text.
  d->set_description("Say <b>hi</b> & go");
  EXPECT_TRUE(d->findChild<QLabel*>("dialog-description")->isVisible());
  EXPECT_EQ(d->findChild<QLabel*>("dialog-description")->textFormat(), Qt::PlainText);
  int calls = 0;
  // The handler's return value decides whether to close: the first click returns false (calls 1)
  // and the second returns true.
  d->on_ok([&] { return ++calls > 1; });
  QTest::mouseClick(d->ok_button(), Qt::LeftButton);
  EXPECT_TRUE(d->isVisible());
  QTest::mouseClick(d->ok_button(), Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(calls, 2);
}

TEST_F(DialogsTest, EnterInAFieldDoesNotPressOk) {
  Dialog* d = open("Name");
  auto* field = new TextInput();
  d->set_content(field);
  bool ok = false;
  // Returning true would close the dialog, so a dialog that stays visible shows that Return in the
  // field never reached OK.
  d->on_ok([&] { return ok = true; });
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(d->isVisible());
}

TEST_F(DialogsTest, EnterPressesTheFocusedButtonOnce) {
  Dialog* d = open("Delete?");
  int oks = 0;
  d->on_ok([&] {
    ++oks;
    return false;  // stay open, so a second press would count
  });
  d->ok_button()->setFocus();
  QTest::keyClick(d->ok_button(), Qt::Key_Return);
  // The true argument marks an autorepeat; a held key must not press OK a second time.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(d->ok_button(), &repeat);
  EXPECT_EQ(oks, 1);

  bool cancelled = false;
  d->on_cancel([&] { cancelled = true; });
  d->cancel_button()->setFocus();
  // Key_Enter from the keypad also presses the focused button.
  QTest::keyClick(d->cancel_button(), Qt::Key_Enter);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(oks, 1);
}

TEST_F(DialogsTest, ToastsShowInTheWindowAndExpire) {
  // The error, shown first, lasts far longer: a stall between the two pushes
  // on a loaded machine does not turn the order of expiry round.
  root->toasts()->set_duration_ms(80, 480);
  // The free function finds the root from the window.
  Toast* error = push_notification(window, ToastKind::Error, "Name <i>used</i> & taken");
  ASSERT_NE(error, nullptr);
  Toast* ok = root->push_notification(ToastKind::Success, "Saved");
  EXPECT_TRUE(error->isVisible());
  EXPECT_EQ(error->property("kind").toString(), "error");
  EXPECT_EQ(ok->property("kind").toString(), "success");
  EXPECT_EQ(error->message(), "Name <i>used</i> & taken");
  auto* text = error->findChild<QLabel*>("toast-text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->textFormat(), Qt::PlainText);
  // The toast stack lies wholly inside the window.
  EXPECT_TRUE(window->rect().contains(root->toasts()->geometry()));
  EXPECT_EQ(root->toasts()->toasts().size(), 2u);

  // The order of expiry is recorded as it happens: on a loaded machine both
  // timers can fire between two looks at the stack.
  std::vector<ToastKind> expired;
  for (Toast* t : {error, ok})
    QObject::connect(t, &Toast::expired, t,
                     [&expired](Toast* gone) { expired.push_back(gone->kind()); });
  EXPECT_TRUE(QTest::qWaitFor([&] { return root->toasts()->toasts().empty(); }, 4000));
  EXPECT_EQ(expired, (std::vector<ToastKind>{ToastKind::Success, ToastKind::Error}));
  // The stack hides itself once it is empty.
  EXPECT_FALSE(root->toasts()->isVisible());
}

TEST_F(DialogsTest, ToastCloseButtonAndTheLimitOnShownToasts) {
  // With the limit at N, messages 0 to N+1 are pushed and the two oldest, "0" and "1", are
  // dropped, so "2" is shown first.
  for (int i = 0; i < ToastStack::kMaxToasts + 2; ++i)
    root->push_notification(ToastKind::Error, QString::number(i));
  auto shown = root->toasts()->toasts();
  ASSERT_EQ(shown.size(), static_cast<size_t>(ToastStack::kMaxToasts));
  EXPECT_EQ(shown.front()->message(), "2") << "the oldest went first";
  // The close button on the newest toast removes it at once.
  QTest::mouseClick(shown.back()->findChild<QPushButton*>("toast-close"), Qt::LeftButton);
  EXPECT_EQ(root->toasts()->toasts().size(), static_cast<size_t>(ToastStack::kMaxToasts - 1));
}

// Where the lines of the text break inside the part `from` to `to`: the
// text before each break, format characters left out.
QStringList breaks_within(const QLabel* label, qsizetype from, qsizetype to) {
  QStringList before;
  for (const LaidLine& line : laid_lines(label)) {
    // Only breaks strictly inside the range count; a line that ends exactly at from or to breaks
    // outside the path. The offsets match the label text because the text before the path is
    // unchanged.
    if (line.end <= from || line.end >= to) continue;
    QString ends = label->text().mid(from, line.end - from);
    // The zero-width space and the word joiner are removed so the text can be compared with the
    // message.
    ends.remove(QChar(0x200B));
    ends.remove(QChar(0x2060));
    before << ends;
  }
  return before;
}

TEST_F(DialogsTest, APathInANotificationBreaksOnlyAfterASlash) {
  window->resize(860, 600);
  const QString paths[] = {
      "/home/anna-lena/my-data/tolva",
      "/home/anna-lena/Documents and Settings/my-data-for-the-long-running-project/back ups/tolva",
      "/media/usb-stick/Zeit-Erfassung/Daten vom B\u00fcro 2026/tolva",
      "/srv/data/tolva-1.2-beta/a-folder-name-with-hyphens/x y z/tolva",
  };
  int broken = 0;
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const QString message = "No file manager could be opened. tolva.db is in the folder " + path;
    // The third argument marks the part of the message that is a path.
    Toast* toast = root->push_notification(ToastKind::Error, message, path);
    ASSERT_NE(toast, nullptr);
    auto* label = toast->findChild<QLabel*>("toast-text");
    ASSERT_NE(label, nullptr);
    settle();
    // The text before and after the path is the message's.
    const qsizetype from = message.indexOf(path);
    // The text after the path is unchanged, so the path ends where that tail begins in the label
    // text, inserted marks included; with an empty tail, to is the label's length.
    const qsizetype to = label->text().size() - (message.size() - from - path.size());
    ASSERT_TRUE(label->text().startsWith(message.left(from)));
    for (const QString& before : breaks_within(label, from, to)) {
      EXPECT_TRUE(before.endsWith('/')) << "a line ends in " << before.toStdString();
      ++broken;
    }
    // It reads as the message: to a screen reader, and with the marks taken out.
    EXPECT_EQ(toast->message(), message);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), message);
    QString read = label->text();
    read.remove(QChar(0x200B));
    read.remove(QChar(0x2060));
    // Non-breaking spaces come back as plain spaces, and the result must equal the message
    // exactly.
    read.replace(QChar(0x00A0), ' ');
    EXPECT_EQ(read, message);
    dismiss_all();
  }
  // Breaks are counted over all the paths, so the slash check cannot pass simply because nothing
  // wrapped.
  EXPECT_GE(broken, 4) << "the long paths take more than one line";
}

// The widths of the lines the label's text takes.
std::vector<qreal> line_widths(const QLabel* label) {
  std::vector<qreal> widths;
  for (const LaidLine& line : laid_lines(label)) widths.push_back(line.width);
  return widths;
}

TEST_F(DialogsTest, AFolderNameWiderThanALineBreaksInsideItselfAndShowsWhole) {
  window->resize(860, 600);
  const QString paths[] = {
      "/home/anna-lena/another-long-folder-name-with-many-hyphens/tolva",
      "/srv/" + QString(70, QLatin1Char('x')) + "/backups/tolva",
      "/media/Zeit Erfassung Daten vom B\u00fcro und von zu Hause 2026/tolva",
  };
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const QString message = "No file manager could be opened. tolva.db is in the folder " + path;
    Toast* toast = root->push_notification(ToastKind::Error, message, path);
    ASSERT_NE(toast, nullptr);
    auto* label = toast->findChild<QLabel*>("toast-text");
    ASSERT_NE(label, nullptr);
    settle();
    // The contents rect is the width that lines may take.
    const int width = label->contentsRect().width();
    const QFontMetrics metrics(label->font());
    // Every line fits: the name's end shows.
    for (qreal line : line_widths(label)) EXPECT_LE(line, width);
    // Inside a name only where the name is wider than a line.
    const qsizetype from = message.indexOf(path);
    // The path ends the message, so its range runs to the end of the label text.
    const qsizetype to = label->text().size();
    int inside = 0;
    for (const QString& before : breaks_within(label, from, to)) {
      // A break after a slash is always allowed. Any other break must fall inside a name that is
      // too wide for a line.
      if (before.endsWith('/')) continue;
      ++inside;
      QString plain = before;
      plain.replace(QChar(0x00A0), ' ');
      // For "/srv/xxx…/backups/tolva" broken among the x's, plain is "/srv/xxxx", so name_start is
      // 5 and the name runs up to and including the next slash in the path.
      const qsizetype name_start = plain.lastIndexOf('/') + 1;
      const qsizetype slash = path.indexOf('/', plain.size());
      const QString name = path.mid(name_start, slash < 0 ? -1 : slash + 1 - name_start);
      // If the name fitted on a line, breaking inside it was not needed.
      EXPECT_GT(metrics.horizontalAdvance(name), width) << "a line ends in " << plain.toStdString();
    }
    EXPECT_GE(inside, 1) << "the long name takes more than one line";
    // It reads as the message.
    EXPECT_EQ(toast->message(), message);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), message);
    QString read = label->text();
    read.remove(QChar(0x200B));
    read.remove(QChar(0x2060));
    read.replace(QChar(0x00A0), ' ');
    EXPECT_EQ(read, message);
    dismiss_all();
  }
}

TEST_F(DialogsTest, ALongNameWithoutSpacesKeepsTheDialogInItsBoundAndIsElidedInTheMiddle) {
  window->resize(1180, 760);
  // Twelve characters repeated 20 times, plus 60 W's, makes 300 characters with no space, so the
  // title cannot wrap.
  const QString name = QString("Quarterly<b>").repeated(20) + QString(60, QLatin1Char('W'));
  ASSERT_EQ(name.size(), 300);
  const QString title = "Delete " + name + "?";
  const QString text = "Its time entries are kept, without a task. This cannot be undone.";
  Dialog* d = confirm(window, title, text, "Delete", true, [] { return true; });
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  QApplication::processEvents();

  // The dialog's width stays within kMaxWidth.
  EXPECT_LE(d->width(), Dialog::kMaxWidth);
  QLabel* shown = d->title_label();
  // Every line fits the label: nothing runs off its right edge.
  EXPECT_LE(shown->minimumSizeHint().width(), shown->width());
  EXPECT_LE(shown->geometry().right(), d->width());
  // The lines get the height they need, above the description.
  EXPECT_GE(shown->height(), shown->heightForWidth(shown->width()));
  EXPECT_GE(d->findChild<QLabel*>("dialog-description")->y(), shown->geometry().bottom());
  EXPECT_GE(d->ok_button()->y(), d->findChild<QLabel*>("dialog-description")->geometry().bottom());
  // Elided in the middle: both ends stay.
  EXPECT_TRUE(shown->text().startsWith("Delete Quarterly<b>")) << shown->text().toStdString();
  EXPECT_TRUE(shown->text().endsWith("WW?")) << shown->text().toStdString();
  EXPECT_TRUE(shown->text().contains(QChar(0x2026)));
  // The full title is kept in the tooltip, the accessible name and the window title.
  EXPECT_EQ(shown_tooltip(shown), title);
  EXPECT_EQ(shown->accessibleName(), title);
  EXPECT_EQ(d->windowTitle(), title);
  // The description could wrap: it stays whole.
  EXPECT_EQ(d->findChild<QLabel*>("dialog-description")->text(), text);
  // The description can wrap, so it gets no tooltip.
  EXPECT_EQ(d->findChild<QLabel*>("dialog-description")->toolTip(), "");
}

TEST_F(DialogsTest, TextsThatCanWrapAreNeverElided) {
  // The text is 24 characters repeated 12 times, with spaces, so it wraps onto at least three
  // lines and is neither elided nor given a tooltip.
  const QString title = QString("Delete ") + QString("a long name with spaces ").repeated(12) + "?";
  Dialog* d = open(title);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
  QApplication::processEvents();
  EXPECT_LE(d->width(), Dialog::kMaxWidth);
  EXPECT_EQ(d->title_label()->text(), title);
  EXPECT_EQ(d->title_label()->toolTip(), "");
  EXPECT_GE(d->title_label()->height(), 3 * d->title_label()->fontMetrics().lineSpacing());
  // Set again, a short title drops the tooltip of a long one.
  d->set_title("Delete " + QString(300, QLatin1Char('x')) + "?");
  EXPECT_NE(d->title_label()->toolTip(), "");
  d->set_title("Delete Work?");
  EXPECT_EQ(d->title_label()->text(), "Delete Work?");
  EXPECT_EQ(d->title_label()->toolTip(), "");
  EXPECT_EQ(d->title_label()->accessibleName(), "");
}

TEST(WindowRootLookup, WidgetsOutsideAnyRootGetNoNotification) {
  QWidget lonely;
  // With no WindowRoot among its ancestors, both helpers return null, and confirm does so even
  // with an empty handler.
  EXPECT_EQ(WindowRoot::of(&lonely), nullptr);
  EXPECT_EQ(push_notification(&lonely, ToastKind::Error, "x"), nullptr);
  EXPECT_EQ(confirm(&lonely, "t", "x", "OK", false, {}), nullptr);
}

}  // namespace
}  // namespace tolva::kit
