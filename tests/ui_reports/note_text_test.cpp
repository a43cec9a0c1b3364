// The week note in the text area's document: how a text is cut into blocks,
// that every text comes back exactly, and that editing keeps it so.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include "ui/reports/note_edit.h"
#include "ui/reports/note_text.h"

// Long texts print as their length and where they first differ.
void PrintTo(const QString& s, std::ostream* os) {
  *os << s.size() << " units: \"" << s.left(12).toStdString() << "…" << s.right(12).toStdString()
      << "\"";
}

namespace tolva::reports {
namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The text of `n` code units without a break opportunity.
QString run(qsizetype n, char32_t first = U'a') {
  QString s;
  s.reserve(n);
  for (qsizetype i = 0; i < n; ++i) s += QChar(static_cast<char16_t>(first + i % 26));
  return s;
}

int longest_block(const QTextDocument& doc) {
  int longest = 0;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    longest = std::max(longest, b.length() - 1);
  return longest;
}

struct PiecesCase {
  const char* name;
  QString text;
  qsizetype limit;
  std::vector<NotePiece> pieces;
};

void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class Pieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(Pieces, CutAtLineBreaksAndLongLines) {
  const PiecesCase& c = GetParam();
  EXPECT_EQ(note_pieces(c.text, c.limit), c.pieces);
}

using J = Joint;
INSTANTIATE_TEST_SUITE_P(
    NoteText, Pieces,
    ::testing::Values(
        PiecesCase{"empty", "", 8, {{J::LineFeed, 0, 0}}},
        PiecesCase{
            "lines",
            "ab\n\ncd\n",
            8,
            {{J::LineFeed, 0, 2}, {J::LineFeed, 3, 0}, {J::LineFeed, 4, 2}, {J::LineFeed, 7, 0}}},
        PiecesCase{"every line break kept as it was",
                   u("a\r\nb\rc\u2029d\ufdd0e\ufdd1f\u2028g"),
                   8,
                   {{J::LineFeed, 0, 1},
                    {J::CarriageReturnLineFeed, 3, 1},
                    {J::CarriageReturn, 5, 1},
                    {J::ParagraphSeparator, 7, 1},
                    {J::FrameStart, 9, 1},
                    {J::FrameEnd, 11, 3}}},
        PiecesCase{"a line without break opportunities, cut at the limit",
                   run(20),
                   8,
                   {{J::LineFeed, 0, 8}, {J::None, 8, 8}, {J::None, 16, 4}}},
        PiecesCase{"exactly the limit stays whole",
                   run(8) + "\n" + run(9),
                   8,
                   {{J::LineFeed, 0, 8}, {J::LineFeed, 9, 8}, {J::None, 17, 1}}},
        PiecesCase{"cut after the last break opportunity in the second half",
                   "aaaa bbbbbb cc",
                   8,
                   {{J::LineFeed, 0, 5}, {J::None, 5, 7}, {J::None, 12, 2}}},
        PiecesCase{"a break opportunity in the first half is not taken",
                   "a bbbbbbbbbb",
                   8,
                   {{J::LineFeed, 0, 8}, {J::None, 8, 4}}},
        PiecesCase{"never inside a surrogate pair",
                   u("a😀😀😀😀😀"),
                   4,
                   {{J::LineFeed, 0, 3}, {J::None, 3, 4}, {J::None, 7, 4}}},
        PiecesCase{"after a whole grapheme",
                   u("abcde\u0301\u0301\u0301fgh"),
                   6,
                   {{J::LineFeed, 0, 4}, {J::None, 4, 6}, {J::None, 10, 1}}}));

TEST(NoteText, EveryTextComesBackExactly) {
  const QString texts[] = {
      "",
      "plain",
      "two\nlines\n",
      "\n\n\n",
      u("no-break\u00a0space and a narrow\u202fone"),
      u("Windows\r\nlines\r\nand an old Mac\rline"),
      u("a line\u2028separator and a\u2029paragraph separator"),
      u("frame marks \ufdd0 and \ufdd1 inside"),
      u("tabs\tand\u000bvertical\fcontrol"),
      u("emoji 😀 and a 👩‍👩‍👧 family, e\u0301 composed"),
      run(3 * kPieceLength + 17),
      run(kPieceLength) + "\n" + run(2 * kPieceLength + 1) + u("\r\n") + run(kPieceLength + 1),
      QString(kPieceLength * 2 + 5, u'\u00a0'),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(60).toStdString());
    QTextDocument doc;
    set_note_text(doc, text);
    EXPECT_EQ(note_text(doc), text);
    EXPECT_TRUE(note_equals(doc, text));
    EXPECT_FALSE(note_equals(doc, text + "."));
    if (!text.isEmpty()) {
      EXPECT_FALSE(note_equals(doc, "." + text.mid(1)));
    }
    EXPECT_LE(longest_block(doc), kPieceLength);
    // Any slice comes back as the same slice of the text.
    if (text.size() > 4) {
      EXPECT_EQ(note_text(doc, 0, 0), "");
      const int mid = doc.characterCount() / 2;
      EXPECT_EQ(note_text(doc, 0, mid) + note_text(doc, mid), text);
    }
  }
}

TEST(NoteText, BlankIsOnlyUnicodeWhiteSpace) {
  const std::pair<QString, bool> cases[] = {
      {"", true},
      {" \n\t\r\n ", true},
      {u("\u00a0\u2003\u2029\u2028"), true},
      {QString(3 * kPieceLength, ' '), true},
      {".", false},
      {u("\ufdd0"), false},
      {u("\u200b"), false},
      {QString(3 * kPieceLength, ' ') + "x", false},
  };
  for (const auto& [text, blank] : cases) {
    SCOPED_TRACE(text.left(20).toStdString());
    QTextDocument doc;
    set_note_text(doc, text);
    EXPECT_EQ(note_is_blank(doc), blank);
  }
}

// The text area driven with keys, as the user edits a note with long lines.
class NoteEditing : public ::testing::Test {
 public:
  void SetUp() override {
    edit.resize(600, 300);
    edit.show();
    edit.setFocus();
  }
  // The cursor on the note's position `at`, the start of a piece after a cut.
  void place(int at) {
    QTextCursor c(edit.document());
    c.setPosition(at);
    edit.setTextCursor(c);
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&edit, k, m); }

  NoteEdit edit;
  // Two pieces of one line: the cut after kPieceLength, the second piece's
  // start at kPieceLength + 1 in the document.
  const QString line = run(kPieceLength + 100);
  const int second = static_cast<int>(kPieceLength) + 1;
};

TEST_F(NoteEditing, KeysAtACutActAsIfItWereNotThere) {
  struct Case {
    const char* name;
    int at;  // a document position
    std::function<void(NoteEditing&)> keys;
    QString expected;
  };
  const QString& l = line;
  const qsizetype n = kPieceLength;
  const QString tail = "\nline two";
  const std::vector<Case> cases = {
      {"Enter after the cut breaks the line there", second,
       [](NoteEditing& t) { t.key(Qt::Key_Return); }, l.left(n) + "\n" + l.mid(n) + tail},
      {"Shift+Enter gives a line feed too", second,
       [](NoteEditing& t) { t.key(Qt::Key_Return, Qt::ShiftModifier); },
       l.left(n) + "\n" + l.mid(n) + tail},
      {"Enter inside a piece", second + 10, [](NoteEditing& t) { t.key(Qt::Key_Return); },
       l.left(n + 10) + "\n" + l.mid(n + 10) + tail},
      {"Backspace after the cut takes the character before it", second,
       [](NoteEditing& t) { t.key(Qt::Key_Backspace); }, l.left(n - 1) + l.mid(n) + tail},
      {"Delete before the cut takes the character after it", second - 1,
       [](NoteEditing& t) { t.key(Qt::Key_Delete); }, l.left(n) + l.mid(n + 1) + tail},
      {"Right crosses the cut in one step", second - 2,
       [](NoteEditing& t) {
         t.key(Qt::Key_Right);
         t.key(Qt::Key_Right);
         QTest::keyClicks(&t.edit, "X");
       },
       l.left(n + 1) + "X" + l.mid(n + 1) + tail},
      {"Left crosses the cut in one step", second + 1,
       [](NoteEditing& t) {
         t.key(Qt::Key_Left);
         t.key(Qt::Key_Left);
         QTest::keyClicks(&t.edit, "X");
       },
       l.left(n - 1) + "X" + l.mid(n - 1) + tail},
      {"a selection over the cut is replaced", second - 3,
       [](NoteEditing& t) {
         for (int i = 0; i < 5; ++i) t.key(Qt::Key_Right, Qt::ShiftModifier);
         QTest::keyClicks(&t.edit, "X");
       },
       l.left(n - 2) + "X" + l.mid(n + 3) + tail},
      {"a selection from the cut into the next line is deleted", second,
       [](NoteEditing& t) {
         for (int i = 0; i < 100 + 3; ++i) t.key(Qt::Key_Right, Qt::ShiftModifier);
         t.key(Qt::Key_Delete);
       },
       l.left(n) + "ne two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.set_note(line + tail);
    ASSERT_EQ(edit.document()->blockCount(), 3);
    place(c.at);
    c.keys(*this);
    EXPECT_EQ(edit.note(), c.expected);
    // Undo takes the edit back to the very text, cuts and all; redo brings
    // the edit again.
    while (edit.document()->isUndoAvailable()) key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.note(), line + tail);
    EXPECT_EQ(edit.document()->blockCount(), 3);
    while (edit.document()->isRedoAvailable())
      key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.note(), c.expected);
  }
}

TEST_F(NoteEditing, PastingCopyingAndTypingKeepPiecesShortAndTheTextExact) {
  edit.set_note(u"start\nend");
  place(5);
  // A long line pasted is cut as a load is, whatever the clipboard holds.
  const QString pasted = run(3 * kPieceLength) + u("\u00a0\r\n") + run(10);
  QApplication::clipboard()->setText(pasted);
  edit.paste();
  EXPECT_EQ(edit.note(), "start" + pasted + "\nend");
  EXPECT_LE(longest_block(*edit.document()), 2 * kPieceLength);
  // A copy gives the text as it is, without the cuts.
  edit.selectAll();
  edit.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), edit.note());
  // A piece that typing makes too long is cut again.
  QString words;
  while (words.size() < 2 * kPieceLength - 2) words += "word ";
  edit.set_note(u"");
  edit.insertPlainText(words);
  ASSERT_EQ(edit.document()->blockCount(), 1);
  QTest::keyClicks(&edit, "typed");
  EXPECT_EQ(edit.note(), words + "typed");
  EXPECT_GT(edit.document()->blockCount(), 1);
  EXPECT_LE(longest_block(*edit.document()), 2 * kPieceLength);
  // Undo takes the cut back with the typing; redo brings both again.
  while (edit.document()->isUndoAvailable()) edit.undo();
  EXPECT_EQ(edit.note(), "");
  EXPECT_EQ(edit.document()->blockCount(), 1);
  while (edit.document()->isRedoAvailable()) edit.redo();
  EXPECT_EQ(edit.note(), words + "typed");
  EXPECT_GT(edit.document()->blockCount(), 1);
  // Emptied pieces leave no line of their own.
  edit.set_note(run(3 * kPieceLength));
  QTextCursor c(edit.document());
  c.setPosition(static_cast<int>(kPieceLength) + 1);
  c.setPosition(static_cast<int>(2 * kPieceLength) + 1, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
  key(Qt::Key_Delete);
  EXPECT_EQ(edit.note(), run(kPieceLength) + run(3 * kPieceLength).mid(2 * kPieceLength));
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
    EXPECT_GT(b.length(), 1) << "block " << b.blockNumber();
}

}  // namespace
}  // namespace tolva::reports
