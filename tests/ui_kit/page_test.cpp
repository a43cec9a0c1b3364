// The page skeleton (frame, render gate, debouncer) and the label and dot
// every page shares.
#include <gtest/gtest.h>

#include <chrono>

#include <memory>
#include <thread>
#include <vector>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "i18n/i18n.h"
#include "support/drive.h"
#include "support/hands_focus_on.h"
#include "ui/kit/color_dot.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page.h"
#include "ui/kit/theme.h"

namespace tolva::kit {
namespace {

using test::settle;

// A frame made without a name has no scroll area. Its column is the frame's own layout with
// 24-pixel margins, headed by the title, and the title takes plain text so the "&" shows as
// written.
TEST(PageFrame, TitleHeadsAColumnWithTheMarginsOfAPage) {
  PageFrame page;
  page.set_title("Projects & more");
  EXPECT_EQ(page.title()->objectName(), "page-title");
  EXPECT_EQ(page.title()->text(), "Projects & more");
  EXPECT_EQ(page.title()->textFormat(), Qt::PlainText);
  EXPECT_EQ(page.title()->font().pixelSize(), rem(1.25));
  EXPECT_EQ(page.column()->contentsMargins(), QMargins(24, 24, 24, 24));
  EXPECT_EQ(page.column()->itemAt(0)->widget(), page.title());
  EXPECT_EQ(page.layout(), page.column());
  EXPECT_EQ(page.scroll_area(), nullptr);
  page.scroll_to_top();  // nothing to scroll: harmless
}

// Given a name, the frame wraps its content in a frameless QScrollArea of that name, with an inner
// widget named with "-content" added. The title sits inside that widget, so it scrolls away with
// the column.
TEST(PageFrame, AScrollingFrameScrollsTitleAndColumnAsAWhole) {
  PageFrame page("settings", nullptr);
  auto* tall = new QWidget;
  // 1600 pixels in a 400-pixel-high frame leave well over 1000 pixels to scroll, which the
  // assertion below needs.
  tall->setMinimumHeight(1600);
  page.column()->addWidget(tall);
  page.resize(600, 400);
  page.show();
  settle();
  QScrollArea* area = page.scroll_area();
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->objectName(), "settings");
  EXPECT_EQ(page.findChild<QScrollArea*>("settings"), area);
  EXPECT_EQ(area->widget()->objectName(), "settings-content");
  EXPECT_TRUE(area->widget()->isAncestorOf(page.title()));
  EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
  ASSERT_GT(area->verticalScrollBar()->maximum(), 1000);
  area->verticalScrollBar()->setValue(300);
  // `scroll_to_top` moves the bar back to 0 from any position.
  page.scroll_to_top();
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

// A window with a button above a scroll area of ten buttons, five in view.
struct ScrollingColumn {
  QWidget window;
  QPushButton* above = nullptr;
  QScrollArea* area = nullptr;
  std::vector<QPushButton*> inside;

  ScrollingColumn() {
    auto* box = new QVBoxLayout(&window);
    above = new QPushButton("above", &window);
    box->addWidget(above);
    area = new QScrollArea(&window);
    area->setWidgetResizable(true);
    // With no margins or spacing in the column, the 200-pixel area shows exactly five of the
    // 40-pixel buttons.
    area->setFixedHeight(5 * 40);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
      inside.push_back(new QPushButton(QString::number(i), content));
      inside.back()->setFixedHeight(40);
      column->addWidget(inside.back());
    }
    area->setWidget(content);
    box->addWidget(area);
    // Installed before the window is shown, so it is in place for the first focus change.
    scroll_to_focus(area);
    window.show();
    // Key clicks and focus changes need the window active, hence the wait.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
  }
  // The scroll position; 0 means the first button is at the top.
  int top() const { return area->verticalScrollBar()->value(); }
};

TEST(ScrollToFocus, TheAreaIsNoTabStopAndFollowsTheFocusIntoIt) {
  ScrollingColumn c;
  // Neither the area nor its viewport takes focus, so Tab passes straight between the button above
  // and the buttons inside.
  EXPECT_EQ(c.area->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(c.area->viewport()->focusPolicy(), Qt::NoFocus);
  // Shift+Tab from outside the area lands on its last button, out of view.
  c.above->setFocus(Qt::TabFocusReason);
  QTest::keyClick(c.above, Qt::Key_Backtab);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), c.inside.back());
  // The last button is in view only with the bar at its maximum.
  EXPECT_EQ(c.top(), c.area->verticalScrollBar()->maximum());
  // Tab from there goes round to the button above, then into the area.
  QTest::keyClick(c.inside.back(), Qt::Key_Tab);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), c.above);
  QTest::keyClick(c.above, Qt::Key_Tab);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), c.inside.front());
  // The first button is in view only with the bar back at 0.
  EXPECT_EQ(c.top(), 0);
}

TEST(ScrollToFocus, AClickedControlStaysUnderThePointer) {
  ScrollingColumn c;
  // The fifth button shows whole at the bottom edge; the scroll margin would
  // move it up under a press.
  QPushButton* edge = c.inside[4];
  QTest::mousePress(edge, Qt::LeftButton);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), edge);
  // The press gives focus but leaves the scroll position at 0, since the fifth button already
  // shows whole.
  EXPECT_EQ(c.top(), 0);
  QTest::mouseRelease(edge, Qt::LeftButton);
}

TEST(ScrollToFocus, TheFocusMovingWhileTheAreaGoesIsLeftAlone) {
  // The area is deleted with the focus inside; its first child to go moves
  // the focus to the last button, which clears it as it goes in turn. Each
  // move comes when the area is a QScrollArea no more (the sanitizer build
  // reports a call on it).
  ScrollingColumn c;
  QWidget* content = c.area->widget();
  auto* mover = new test::HandsFocusOn(c.inside.back(), content);
  // `lower()` moves it to the front of the content's children, so it is deleted before the
  // buttons.
  mover->lower();  // the first of the content's children to be deleted
  ASSERT_EQ(content->children().front(), mover);
  c.inside[2]->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), c.inside[2]);
  QStringList moves;
  // The window is the connection's context, so the lambda stops once the window goes. Every widget
  // taking the focus here is a QPushButton, which the cast relies on.
  QObject::connect(qApp, &QApplication::focusChanged, &c.window, [&](QWidget*, QWidget* now) {
    moves << (now ? static_cast<QPushButton*>(now)->text() : QStringLiteral("none"));
  });
  delete c.area;
  // One move to button "9", the last, then to no widget, and nothing else.
  EXPECT_EQ(moves, QStringList({"9", "none"}));
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

// A page whose render counts itself and can ask for another render inside.
struct CountingPage {
  QWidget widget;
  // One entry per render, holding what `gate.language_changed()` said during it; its size is the
  // render count.
  std::vector<bool> languages_changed;
  std::function<void()> inside;
  // Declared after the fields its callback uses, so they are built first. The callback records the
  // language flag on each render, then calls the optional hook.
  RenderGate gate{&widget, [this] {
                    languages_changed.push_back(gate.language_changed());
                    if (inside) inside();
                  }};
  size_t renders() const { return languages_changed.size(); }
};

TEST(RenderGate, AHiddenPageIsDrawnWhenShownAndOnlyThen) {
  apply_language(Language::En);
  CountingPage page;
  // A new gate is dirty, and requests made while the widget is hidden only keep it dirty instead
  // of rendering.
  EXPECT_TRUE(page.gate.dirty());
  page.gate.request();
  page.gate.request();
  EXPECT_EQ(page.renders(), 0u);
  // Showing runs the pending render once, however many requests were made.
  page.widget.show();
  EXPECT_EQ(page.renders(), 1u) << "drawn once, before it is painted";
  EXPECT_FALSE(page.gate.dirty());
  page.gate.request();
  EXPECT_EQ(page.renders(), 2u) << "a visible page draws at once";
  // A hide and show with no request between them leaves the gate clean.
  page.widget.hide();
  page.widget.show();
  EXPECT_EQ(page.renders(), 2u) << "nothing asked for while hidden: no draw";
  page.widget.hide();
  page.gate.request();
  EXPECT_TRUE(page.gate.dirty());
  page.widget.show();
  EXPECT_EQ(page.renders(), 3u);
  EXPECT_EQ(page.gate.renders(), 3u);
}

TEST(RenderGate, ARenderAskedForDuringARenderRunsAfterIt) {
  CountingPage page;
  page.widget.show();
  int depth = 0;
  int deepest = 0;
  // During the second render (show gave the first, the request below this one), the hook asks
  // again and tracks how deep renders nest.
  page.inside = [&] {
    ++depth;
    deepest = std::max(deepest, depth);
    if (page.renders() == 2) {
      page.gate.request();
      EXPECT_TRUE(page.gate.rendering());
    }
    --depth;
  };
  page.gate.request();
  // The nested request neither recursed nor ran in place, so the count is still 2 when `request()`
  // returns.
  EXPECT_EQ(page.renders(), 2u) << "the nested request waits";
  settle();
  EXPECT_EQ(page.renders(), 3u) << "and runs from the event loop";
  // A depth of 1 shows no render ran inside another.
  EXPECT_EQ(deepest, 1);
  settle();
  EXPECT_EQ(page.renders(), 3u) << "once";
}

TEST(RenderGate, RendersWaitWhileHeld) {
  CountingPage page;
  page.widget.show();
  // Holds are counted: two holds need two releases, and both requests fold into the one render at
  // the last release.
  page.gate.hold();
  page.gate.hold();
  page.gate.request();
  page.gate.request();
  EXPECT_TRUE(page.gate.held());
  page.gate.release();
  EXPECT_EQ(page.renders(), 1u) << "still held by the first hold";
  page.gate.release();
  EXPECT_EQ(page.renders(), 2u) << "the one asked for meanwhile, once";
  page.gate.release();  // an extra release is harmless
  EXPECT_FALSE(page.gate.held());
  // A hold and release with no request between them renders nothing.
  page.gate.hold();
  page.gate.release();
  EXPECT_EQ(page.renders(), 2u) << "nothing asked for: nothing drawn";
}

// Each entry is `language_changed()` for one render. The first render, on show, reports a change,
// a render in the same language does not, and each switch (to De, then back to En) counts once, on
// the next render only.
TEST(RenderGate, TracksTheLanguageFromOneRenderToTheNext) {
  apply_language(Language::En);
  CountingPage page;
  page.widget.show();
  page.gate.request();
  apply_language(Language::De);
  page.gate.request();
  page.gate.request();
  apply_language(Language::En);
  page.gate.request();
  EXPECT_EQ(page.languages_changed, (std::vector<bool>{true, false, true, false, true}));
}

TEST(Debouncer, RunsOnceAfterTheLastStartAndFlushesOrDrops) {
  using Clock = std::chrono::steady_clock;
  QWidget owner;
  int runs = 0;
  Clock::time_point ran;
  // The callback runs 30 ms after the last `start()` unless flushed or stopped, recording its
  // count and the time it ran.
  Debouncer save(&owner, 30, [&] {
    ++runs;
    ran = Clock::now();
  });
  EXPECT_FALSE(save.pending());
  // With nothing pending, flush does nothing.
  save.flush();
  EXPECT_EQ(runs, 0) << "nothing waits, nothing runs";
  save.start();
  // Partway through the delay; no event is handled meanwhile, so the first
  // run cannot come however long this takes on a loaded machine.
  std::this_thread::sleep_for(std::chrono::milliseconds(15));
  const Clock::time_point last_start = Clock::now();
  save.start();  // replaces the waiting run
  EXPECT_TRUE(save.pending());
  // Up to 5 s is allowed for a loaded machine; the run itself is due about 30 ms after the last
  // start.
  ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  // Less the 5 % and the rounding to a millisecond by which a coarse timer
  // may come early; a delay counted from the first start ends 15 ms sooner.
  EXPECT_GE(ran - last_start, std::chrono::milliseconds(27))
      << "the delay counts from the last start";
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(save.pending());
  // Every QTimer under the owner is idle once the run has happened.
  for (const QTimer* timer : owner.findChildren<QTimer*>())
    EXPECT_FALSE(timer->isActive()) << "nothing else waits";

  // flush runs the pending callback at once and cancels its timer.
  save.start();
  save.flush();
  EXPECT_EQ(runs, 2) << "flush runs at once";
  QTest::qWait(60);  // twice the delay
  EXPECT_EQ(runs, 2) << "and nothing waits after it";

  // stop cancels the pending run without running it.
  save.start();
  save.stop();
  QTest::qWait(60);  // twice the delay
  EXPECT_EQ(runs, 2) << "stop drops it";
  // The timer belongs to its widget.
  EXPECT_EQ(owner.findChildren<QTimer*>().size(), 1u);
}

// Here the debouncer outlives its owner and the timer with it. Afterwards it reports nothing
// pending, flush and stop do nothing, and the earlier start never runs.
TEST(Debouncer, GoneWithItsOwnerItDoesNothing) {
  int runs = 0;
  auto owner = std::make_unique<QWidget>();
  Debouncer save(owner.get(), 10, [&] { ++runs; });
  save.start();
  owner.reset();
  EXPECT_FALSE(save.pending());
  save.flush();
  save.stop();
  QTest::qWait(30);  // three times the delay
  EXPECT_EQ(runs, 0);
}

TEST(ElidedLabel, CutsPlainTextWithAnEllipsisAndKeepsWhatItIsTold) {
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  auto* label = new ElidedLabel(&row);
  // The markup is taken as plain text, not interpreted.
  label->setText("<b>A very long description that does not fit</b>");
  layout->addWidget(label);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  const int whole = label->sizeHint().width();
  EXPECT_GT(whole, label->fontMetrics().horizontalAdvance(label->text()));
  label->resize(whole, label->sizeHint().height());
  EXPECT_EQ(label->shown_text(), label->text());
  // At 80 pixels the text is cut to fit within that width and ends in an ellipsis.
  label->resize(80, label->height());
  EXPECT_TRUE(label->shown_text().endsWith(QStringLiteral("…")));
  EXPECT_LT(label->fontMetrics().horizontalAdvance(label->shown_text()), 81);

  // The minimum width defaults to 0. `set_kept_width` raises it, but not above the width the whole
  // text needs, as the short "ab" shows.
  EXPECT_EQ(label->minimumSizeHint().width(), 0) << "may shrink to nothing";
  label->set_kept_width(120);
  EXPECT_EQ(label->minimumSizeHint().width(), 120);
  label->setText("ab");
  EXPECT_EQ(label->minimumSizeHint().width(), label->sizeHint().width()) << "no more than its text";
  label->set_kept_width(0);
  // With `keep_ellipsis` and no kept width, the minimum is the ellipsis's advance plus 1 pixel.
  label->keep_ellipsis(true);
  EXPECT_EQ(label->minimumSizeHint().width(),
            label->fontMetrics().horizontalAdvance(QStringLiteral("…")) + 1);
  // A maximum width of 5 caps both hints.
  label->setMaximumWidth(5);
  EXPECT_EQ(label->minimumSizeHint().width(), 5);
  EXPECT_EQ(label->sizeHint().width(), 5);
}

TEST(ElidedLabel, TakesTheStyleSheetsLabelRules) {
  ElidedLabel label;
  // The kit property, set before polishing, picks the style sheet's muted label rule.
  label.setProperty("kit", "muted");
  label.setText("muted");
  label.ensurePolished();
  EXPECT_EQ(label.palette().color(label.foregroundRole()), palette().muted_foreground);
}

TEST(ColorDot, PaintsTheTaskColorOrTheThemesRole) {
  Theme::instance().apply(ThemeChoice::Light);
  // The dot has the given fixed size and lets mouse events through to what lies beneath.
  ColorDot dot(8);
  EXPECT_EQ(dot.size(), QSize(8, 8));
  EXPECT_TRUE(dot.testAttribute(Qt::WA_TransparentForMouseEvents));
  auto centre = [&] { return dot.grab().toImage().pixelColor(4, 4); };
  dot.set_color(0x12ab34);
  EXPECT_EQ(dot.color(), 0x12ab34u);
  EXPECT_EQ(centre(), QColor(0x12, 0xab, 0x34));
  // With no task colour, the dot paints the theme role named by the Palette member pointer, looked
  // up at paint time, so a theme switch shows in the next grab.
  dot.set_color(std::nullopt);
  dot.set_fallback(&Palette::running);
  EXPECT_EQ(centre(), palette().running);
  Theme::instance().apply(ThemeChoice::Dark);
  EXPECT_EQ(centre(), palette().running) << "follows the theme";
  Theme::instance().apply(ThemeChoice::Light);
  // The second argument scales the role colour's alpha, here by half.
  dot.set_fallback(&Palette::muted_foreground, 0.5);
  QColor half = palette().muted_foreground;
  half.setAlphaF(half.alphaF() * 0.5);
  QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  dot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // no window background
  EXPECT_NEAR(image.pixelColor(4, 4).alphaF(), half.alphaF(), 0.01);
}

TEST(ColorDot, ContrastIsTheRatioOfRelativeLuminances) {
  struct Case {
    QColor a;
    QColor b;
    double ratio;
  } cases[] = {
      {QColor(0x000000u), QColor(0xffffffu), 21.0}, {QColor(0xffffffu), QColor(0xffffffu), 1.0},
      {QColor(0x767676u), QColor(0xffffffu), 4.54}, {QColor(0xf2f3f4u), QColor(0xffffffu), 1.11},
      {QColor(0x222222u), QColor(0x121214u), 1.18},
  };
  for (const Case& c : cases) {
    // Black on white gives the top ratio of 21 and a colour on itself gives 1; each case must give
    // the same ratio either way round.
    EXPECT_NEAR(contrast_ratio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
    EXPECT_DOUBLE_EQ(contrast_ratio(c.a, c.b), contrast_ratio(c.b, c.a));
  }
}

TEST(ColorDot, RingsATaskColorThatStandsOutTooLittleByOneRuleInBothThemes) {
  // Each theme is checked in turn; Light is set again at the end so later tests start from it.
  for (ThemeChoice theme : {ThemeChoice::Light, ThemeChoice::Dark}) {
    Theme::instance().apply(theme);
    const Palette& pal = palette();
    ColorDot dot(16);
    // Paints the dot over the theme background and reads its left edge at mid-height, where a ring
    // shows.
    auto left_edge = [&] {
      QImage image(16, 16, QImage::Format_ARGB32);
      image.fill(pal.background);
      dot.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
      return image.pixelColor(0, 8);
    };
    for (uint32_t rgb : {0xf2f3f4u, 0x222222u, 0xbe0032u, 0xa1caf1u, 0x848482u}) {
      const QColor fill(rgb);
      // A colour is ringed exactly when its contrast with the background is below
      // `kLeastDotContrast`; otherwise `dot_outline` gives no colour.
      const bool low = contrast_ratio(fill, pal.background) < kLeastDotContrast;
      const std::optional<QColor> ring = dot_outline(fill, pal.background, pal.foreground);
      EXPECT_EQ(ring.has_value(), low) << fill.name().toStdString();
      dot.set_color(rgb);
      // A ring stands out from the background more than the colour does.
      if (ring) {
        EXPECT_GT(contrast_ratio(*ring, pal.background), contrast_ratio(fill, pal.background));
        // The drawn edge must also reach a contrast above 2 against the background.
        EXPECT_GT(contrast_ratio(left_edge(), pal.background), 2.0) << fill.name().toStdString();
      }
      EXPECT_EQ(dot.grab().toImage().pixelColor(8, 8), fill) << "the colour itself fills it";
    }
    // Theme colours are never ringed.
    dot.set_color(std::nullopt);
    // The background role as fallback gets no ring: the edge pixel is the background unchanged.
    dot.set_fallback(&Palette::background);
    EXPECT_EQ(left_edge(), pal.background);
  }
  Theme::instance().apply(ThemeChoice::Light);
}

}  // namespace
}  // namespace tolva::kit
