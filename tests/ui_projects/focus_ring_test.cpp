// The keyboard's ring on a project or task name stands off the text as the
// ring of a sidebar entry does, measured on the pixels drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include "support/window_fixture.h"
#include "ui/kit/sidebar.h"
#include "ui/projects/projects_view.h"

namespace tolva {
namespace {

using test::settle;

// The smallest rectangle around the pixels where `a` differs from `b`, or
// (b null) around the pixels that are not transparent; in logical pixels.
QRect drawn(const QImage& a, const QImage& b = QImage()) {
  QRect box;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool set = b.isNull() ? qAlpha(a.pixel(x, y)) > 0 : a.pixel(x, y) != b.pixel(x, y);
      if (set) box |= QRect(x, y, 1, 1);
    }
  const qreal scale = a.devicePixelRatio();
  return QRectF(box.left() / scale, box.top() / scale, box.width() / scale, box.height() / scale)
      .toAlignedRect();
}

class NameRing : public test::PageFixture<ProjectsView> {
 protected:
  // The ring and the text of the name with that id, as drawn.
  void measure(const QString& id, QRect& ring, QRect& text) {
    QWidget* name = find(id);
    ASSERT_NE(name, nullptr);
    find("add-NewProject")->setFocus(Qt::TabFocusReason);
    settle();
    const QImage plain = name->grab().toImage();
    name->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_TRUE(name->hasFocus());
    const QImage focused = name->grab().toImage();
    ring = drawn(focused, plain);
    text = drawn(plain);
  }
};

TEST_F(NameRing, StandsOffTheTextAsASidebarEntrysRingDoes) {
  const int64_t work = project("Work");
  const int64_t mail = task(work, "Mail");
  ASSERT_NO_FATAL_FAILURE(show_page());
  settle();

  // A sidebar entry's ring is its border: the content starts after the
  // border and the padding.
  kit::SidebarItem entry("nav-x", "icons/folder.svg", "Work");
  entry.ensurePolished();
  QStyleOptionButton option;
  option.initFrom(&entry);
  option.rect = QRect(QPoint(0, 0), entry.sizeHint());
  const QRect content =
      entry.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &entry);
  const int across = content.left();
  const int down = content.top();
  ASSERT_GE(across, 8);

  for (const QString& id :
       {QStringLiteral("project-name-%1").arg(work), QStringLiteral("task-name-%1").arg(mail)}) {
    SCOPED_TRACE(id.toStdString());
    QRect ring, text;
    ASSERT_NO_FATAL_FAILURE(measure(id, ring, text));
    ASSERT_FALSE(ring.isEmpty());
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(ring.contains(text));
    // The glyphs' own side bearings add a pixel or two.
    EXPECT_GE(text.left() - ring.left(), across);
    EXPECT_LE(text.left() - ring.left(), across + 2);
    EXPECT_GE(ring.right() - text.right(), across);
    EXPECT_LE(ring.right() - text.right(), across + 2);
    EXPECT_GE(text.top() - ring.top(), down);
    EXPECT_GE(ring.bottom() - text.bottom(), down);
  }
}

}  // namespace
}  // namespace tolva
