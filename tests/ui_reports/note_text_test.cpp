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
  // Letters cycle every 26 units from `first`, so run(28) is "a" to "z" and then "ab". There is no
  // space or punctuation, so a cutter finds no break opportunity and must cut at its limit.
  for (qsizetype i = 0; i < n; ++i) s += QChar(static_cast<char16_t>(first + i % 26));
  return s;
}

int longest_block(const QTextDocument& doc) {
  int longest = 0;
  // QTextBlock::length counts the block's own separator, so one is taken off to compare the text
  // alone with kPieceLength. An empty document's single block gives 0.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    longest = std::max(longest, b.length() - 1);
  return longest;
}

// Each expected piece reads, in these cases, as the break that precedes it, then its start and its
// length in code units. The first piece's break is LineFeed, and a piece after a cut with no break
// has None.
struct PiecesCase {
  const char* name;
  QString text;
  qsizetype limit;
  std::vector<NotePiece> pieces;
  Joint in_block = Joint::None;  // the line breaks a block holds
};

// Failure messages and parameter listings show the case's name, not the whole struct with its long
// texts.
void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class Pieces : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(Pieces, CutAtLineBreaksAndLongLines) {
  const PiecesCase& c = GetParam();
  // The whole vector is compared, so an extra, missing or shifted piece fails as surely as a wrong
  // length.
  EXPECT_EQ(note_pieces(c.text, c.limit, c.in_block), c.pieces);
}

using J = Joint;
// Worked examples: "aaaa bbbbbb cc" at limit 8 has the second half of the limit at 4 to 8, so the
// break after the space at 5 is taken; "bbbbbb " then runs from 5 to 12, 7 units. In "abcde" with
// three combining marks, a cut at 6 would split the grapheme that begins with "e" at 4, so the
// first piece ends at 4 and the next holds "e", its marks, "f" and "g", 6 units.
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
                    {J::FrameEnd, 11, 1},
                    {J::LineSeparator, 13, 1}}},
        PiecesCase{"lines with breaks of the block's kind share it",
                   "ab\n\ncd\n",
                   8,
                   {{J::LineFeed, 0, 7}},
                   J::LineFeed},
        PiecesCase{"a block keeps to the limit, each break in it one unit",
                   "ab\r\ncd\r\nef",
                   5,
                   {{J::LineFeed, 0, 6}, {J::CarriageReturnLineFeed, 8, 2}},
                   J::CarriageReturnLineFeed},
        PiecesCase{"a break of another kind starts a block",
                   "a\nb\rc\nd",
                   8,
                   {{J::LineFeed, 0, 3}, {J::CarriageReturn, 4, 3}},
                   J::LineFeed},
        PiecesCase{"a long line after short ones starts a block and is cut",
                   "a\n" + run(10),
                   8,
                   {{J::LineFeed, 0, 1}, {J::LineFeed, 2, 8}, {J::None, 10, 2}},
                   J::LineFeed},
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

TEST(NoteText, LengthsAreCountedInTheBytesOfTheStoredNote) {
  const struct {
    const char* name;
    QString text;
    qsizetype bytes;
    bool valid = true;  // as Qt's own conversion counts it
  } cases[] = {
      {"empty", u(""), 0},
      {"ASCII and a line feed", u("a note\n"), 7},
      {"two-byte letters", u("\u00e9t\u00e9"), 5},
      {"three-byte signs", u("\u20ac\u2028"), 6},
      {"a surrogate pair", u("\U0001F600"), 4},
      {"a lone surrogate, as U+FFFD", QString(QChar(0xd800)), 3, false},
  };
  // Each row keeps its name in a trace, so a failing length points at its kind of text.
  for (const auto& [name, text, bytes, valid] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(utf8_length(text), bytes);
    // Only well-formed texts are checked against toUtf8. For the lone surrogate the expected 3 is
    // the length of U+FFFD in UTF-8, and the row says nothing of what Qt counts.
    if (valid) {
      EXPECT_EQ(bytes, text.toUtf8().size());
    }
  }
}

TEST(NoteText, TheMostCommonBreakIsTheBlocksOwn) {
  // A CRLF counts once as its own kind, never as a CR and an LF, so "\r\n\r\n\r" gives two CRLF
  // against one CR. With no break at all, and in the one-to-one tie of "\r\n\n", the expected kind
  // is LineFeed.
  const std::pair<QString, Joint> cases[] = {
      {"", J::LineFeed},
      {"no break", J::LineFeed},
      {"a\rb\rc\n", J::CarriageReturn},
      {"\r\n\n", J::LineFeed},
      {"\r\n\r\n\r", J::CarriageReturnLineFeed},
      {u("\u2029\u2029\r"), J::ParagraphSeparator},
      {u("\u2028"), J::LineSeparator},
  };
  for (const auto& [text, joint] : cases) {
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(most_common_break(text), joint);
  }
}

// Notes of many lines, each ended by `end`: their blocks are few.
QString lines_ended_by(const char* end, int count, const char* line = "") {
  QString s;
  // For example ("\n", 3, "a") gives "a\na\na\n", and with no line the text is `end` repeated
  // `count` times.
  for (int i = 0; i < count; ++i) s += u(line) + u(end);
  return s;
}

TEST(NoteText, NotesOfManyLinesTakeFewBlocks) {
  const QString texts[] = {
      lines_ended_by("\n", 50'000),          lines_ended_by("\r", 50'000),
      lines_ended_by("\r\n", 50'000),        lines_ended_by("\u2029", 50'000),
      lines_ended_by("\u2028", 50'000),      lines_ended_by("\n", 20'000, "- a"),
      lines_ended_by("\ufdd0", 10'000, " "),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(8).toStdString());
    QTextDocument doc;
    ASSERT_TRUE(set_note_text(doc, text));
    // One block per line would give 50,000 blocks for the first text. The bound allows about one
    // block per full piece and two more, which holds only if lines of the block's kind share
    // blocks.
    EXPECT_LE(doc.blockCount(), text.size() / kPieceLength + 2);
    EXPECT_EQ(note_text(doc), text);
  }
  // Lines that end in two ways by turns would take too many blocks to edit.
  QTextDocument doc;
  // The return value is not checked: "kept" only has to be in the document before the refused
  // load.
  set_note_text(doc, u"kept");
  // Alternating "\n" and "\r" makes every other break differ from the block's kind, and each such
  // break starts a block. The load is refused, and the next line shows the document keeps its
  // earlier text.
  EXPECT_FALSE(set_note_text(doc, lines_ended_by("\n\r", kMostEditableBlocks, "a")));
  EXPECT_EQ(note_text(doc), "kept");
  // To read only, it is shown in few blocks all the same.
  const QString mixed = lines_ended_by("\n\r", kMostEditableBlocks, "a");
  // Unlike set_note_text, this load has no editable-block limit to refuse, and the test expects it
  // to fit the same block bound as the editable loads.
  set_shown_text(doc, mixed);
  EXPECT_LE(doc.blockCount(), mixed.size() / kPieceLength + 2);
}

TEST(NoteText, EveryTextComesBackExactly) {
  // These texts hold U+2029 and U+FDD0/U+FDD1, which QTextDocument itself uses between blocks and
  // as frame marks, together with every line-break kind, long runs and exact multiples of
  // kPieceLength. Each must survive the cuts literally.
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
      QString(3 * kPieceLength, u'\r'),
      lines_ended_by("\r\n", 3000, "x") + lines_ended_by("\n", 5, "y"),
      lines_ended_by("\u2029", 3000, "p") + "\n",
      lines_ended_by("\n", 3000, "ab") + run(2 * kPieceLength) + lines_ended_by("\r", 9, "cd"),
      u("\ufdd0\n\ufdd1\n\u2028\n") + QString(3 * kPieceLength, u'\ufdd0'),
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(60).toStdString());
    QTextDocument doc;
    set_note_text(doc, text);
    EXPECT_EQ(note_text(doc), text);
    // note_equals is tested with a text one unit longer and, further on, with one differing in its
    // first unit, so a plain prefix or length match would not pass.
    EXPECT_TRUE(note_equals(doc, text));
    EXPECT_FALSE(note_equals(doc, text + "."));
    if (!text.isEmpty()) {
      EXPECT_FALSE(note_equals(doc, "." + text.mid(1)));
    }
    // Even a run of 3 * kPieceLength + 17 units or a mix of long lines stays within one piece per
    // block.
    EXPECT_LE(longest_block(doc), kPieceLength);
    // Any slice comes back as the same slice of the text.
    if (text.size() > 4) {
      EXPECT_EQ(note_text(doc, 0, 0), "");
      // The middle position is a document position, which can fall at a cut or inside a shared
      // block. Joining the two slices must still give the note exactly, with no cut showing as a
      // character.
      const int mid = doc.characterCount() / 2;
      EXPECT_EQ(note_text(doc, 0, mid) + note_text(doc, mid), text);
    }
  }
}

TEST(NoteText, BlankIsOnlyUnicodeWhiteSpace) {
  // U+2028, U+2029 and the no-break spaces are white space and count as blank, while the
  // zero-width space and the frame marks are not. The long rows check that blankness is judged
  // across several pieces, not only in the first.
  const std::pair<QString, bool> cases[] = {
      {"", true},
      {" \n\t\r\n ", true},
      {u("\u00a0\u2003\u2029\u2028"), true},
      {QString(3 * kPieceLength, ' '), true},
      {".", false},
      {u("\ufdd0"), false},
      {u("\u200b"), false},
      {QString(3 * kPieceLength, ' ') + "x", false},
      {QString(3 * kPieceLength, u'\r') + QString(3, u'\u2029'), true},
      {QString(3 * kPieceLength, u'\ufdd1'), false},
      {QString(3 * kPieceLength, u'\n') + u("\ufdd1"), false},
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
    // The area is shown and given the focus before any key is sent, as a user's text area is.
    edit.resize(600, 300);
    edit.show();
    edit.setFocus();
  }
  // The cursor on the note's position `at`, the start of a piece after a cut.
  void place(int at) {
    // Positions are document positions: each cut takes one position, so after the first cut the
    // note's offset is one less than `at`.
    QTextCursor c(edit.document());
    c.setPosition(at);
    edit.setTextCursor(c);
  }
  // The key goes straight to the edit widget, so the undo and redo shortcuts below also run
  // through its own key handling.
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(&edit, k, m); }

  NoteEdit edit;
  // Two pieces of one line: the cut after kPieceLength, the second piece's
  // start at kPieceLength + 1 in the document.
  const QString line = run(kPieceLength + 100);
  // Document position of the second piece's first unit, which is note offset kPieceLength.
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
  // Worked example for "Right crosses the cut": placing at second - 2 is note offset n - 1. Two
  // Rights reach offset n + 1 and "X" goes there, which would be offset n had the cut taken a step
  // of its own.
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
         // From the cut, 100 steps cover the second piece, one the line feed and two "li", so the
         // Delete leaves "ne two" after the first piece.
         for (int i = 0; i < 100 + 3; ++i) t.key(Qt::Key_Right, Qt::ShiftModifier);
         t.key(Qt::Key_Delete);
       },
       l.left(n) + "ne two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh load, so a failed case does not leave its edits to the next.
    edit.set_note(line + tail);
    // The second line shares the block of the line's last piece.
    ASSERT_EQ(edit.document()->blockCount(), 2);
    place(c.at);
    c.keys(*this);
    EXPECT_EQ(edit.note(), c.expected);
    // Undo takes the edit back to the very text, cuts and all; redo brings
    // the edit again.
    while (edit.document()->isUndoAvailable()) key(Qt::Key_Z, Qt::ControlModifier);
    // The text coming back alone is not enough: the block count shows the cut is restored too, not
    // merged into one long block.
    EXPECT_EQ(edit.note(), line + tail);
    EXPECT_EQ(edit.document()->blockCount(), 2);
    while (edit.document()->isRedoAvailable())
      key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(edit.note(), c.expected);
  }
}

TEST_F(NoteEditing, PastingCopyingAndTypingKeepPiecesShortAndTheTextExact) {
  edit.set_note(u"start\nend");
  // Position 5 is just after "start" and before the line feed.
  place(5);
  // A long line pasted is cut as a load is, whatever the clipboard holds.
  const QString pasted = run(3 * kPieceLength) + u("\u00a0\r\n") + run(10);
  QApplication::clipboard()->setText(pasted);
  edit.paste();
  EXPECT_EQ(edit.note(), "start" + pasted + "\nend");
  // A paste is allowed up to twice kPieceLength per block, looser than the load's one piece.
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
  // This holds the block whole before typing, so any later split comes from the typed text alone.
  ASSERT_EQ(edit.document()->blockCount(), 1);
  QTest::keyClicks(&edit, "typed");
  EXPECT_EQ(edit.note(), words + "typed");
  // The words stop just short of 2 * kPieceLength, so five typed letters push the block past what
  // is allowed and force a cut.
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
  // These positions span exactly the second piece's units, from just after the first cut to just
  // before the second.
  c.setPosition(static_cast<int>(kPieceLength) + 1);
  c.setPosition(static_cast<int>(2 * kPieceLength) + 1, QTextCursor::KeepAnchor);
  edit.setTextCursor(c);
  key(Qt::Key_Delete);
  // Only the middle kPieceLength units leave the note. The loop below checks that no block is left
  // with only its separator.
  EXPECT_EQ(edit.note(), run(kPieceLength) + run(3 * kPieceLength).mid(2 * kPieceLength));
  for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
    EXPECT_GT(b.length(), 1) << "block " << b.blockNumber();
}

TEST_F(NoteEditing, LinesThatShareABlockEditAsLines) {
  // Carriage returns, the note's most common break, each a line separator.
  const QString note = QStringLiteral(u"one\rtwo\rthree\nfour");
  struct Case {
    const char* name;
    int at;
    std::function<void(NoteEditing&)> keys;
    QString expected;
  };
  const std::vector<Case> cases = {
      {"Enter gives a line feed", 3, [](NoteEditing& t) { t.key(Qt::Key_Return); },
       QStringLiteral(u"one\n\rtwo\rthree\nfour")},
      {"Backspace at a line's start joins it to the line before", 4,
       [](NoteEditing& t) { t.key(Qt::Key_Backspace); }, QStringLiteral(u"onetwo\rthree\nfour")},
      {"Delete at a line's end joins the next line", 7,
       [](NoteEditing& t) { t.key(Qt::Key_Delete); }, QStringLiteral(u"one\rtwothree\nfour")},
      {"Down goes to the next line", 1,
       [](NoteEditing& t) {
         t.key(Qt::Key_Down);
         QTest::keyClicks(&t.edit, "X");
       },
       QStringLiteral(u"one\rtXwo\rthree\nfour")},
      {"End stops at the line's end", 0,
       [](NoteEditing& t) {
         t.key(Qt::Key_End);
         QTest::keyClicks(&t.edit, "X");
       },
       QStringLiteral(u"oneX\rtwo\rthree\nfour")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.set_note(note);
    ASSERT_EQ(edit.document()->blockCount(), 2);
    place(c.at);
    c.keys(*this);
    EXPECT_EQ(edit.note(), c.expected);
    while (edit.document()->isUndoAvailable()) key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit.note(), note);
  }
  // A copy of lines gives their breaks; a paste brings them as they were.
  edit.set_note(note);
  place(0);
  // Eight steps select "one", its CR, "two" and the next CR.
  for (int i = 0; i < 8; ++i) key(Qt::Key_Right, Qt::ShiftModifier);
  edit.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(u"one\rtwo\r"));
  QApplication::clipboard()->setText(QStringLiteral(u"a\r\nb\rc"));
  // The note has 18 units and each break takes one position, so position 17 is between "fou" and
  // "r".
  place(static_cast<int>(note.size()) - 1);
  edit.paste();
  EXPECT_EQ(edit.note(), QStringLiteral(u"one\rtwo\rthree\nfoua\r\nb\rcr"));
  // A block of lines that typing makes too long is cut at a line break,
  // which stays what it was.
  QString lines;
  while (lines.size() < 2 * kPieceLength - 4) lines += QStringLiteral(u"word\u2028");
  edit.set_note(note);
  place(0);
  edit.insertPlainText(lines);
  ASSERT_EQ(edit.document()->blockCount(), 2);
  QTest::keyClicks(&edit, "typed");
  QString expected = lines;
  expected.replace(QChar::LineSeparator, u'\r');
  EXPECT_EQ(edit.note(), expected + "typed" + note);
  EXPECT_GT(edit.document()->blockCount(), 2);
  // This cut falls at a line break, so blocks keep to one piece, tighter than the 2 * kPieceLength
  // allowed after plain typing.
  EXPECT_LE(longest_block(*edit.document()), kPieceLength);
  while (edit.document()->isUndoAvailable()) edit.undo();
  EXPECT_EQ(edit.note(), note);
  while (edit.document()->isRedoAvailable()) edit.redo();
  EXPECT_EQ(edit.note(), expected + "typed" + note);
}

TEST_F(NoteEditing, BlanknessFollowsTheEdits) {
  // The lone "x" sits after three pieces of line feeds, so blankness has to be found past the
  // first pieces.
  edit.set_note(QString(3 * kPieceLength, u'\n') + "x" + QString(10, u' '));
  EXPECT_FALSE(edit.blank());
  QTextCursor c(edit.document());
  c.movePosition(QTextCursor::End);
  edit.setTextCursor(c);
  for (int i = 0; i < 10; ++i) key(Qt::Key_Backspace);
  EXPECT_FALSE(edit.blank());
  key(Qt::Key_Backspace);
  // The tenth Backspace took the last space, and this eleventh takes the "x", leaving only line
  // feeds.
  EXPECT_TRUE(edit.blank());
  key(Qt::Key_Space);
  EXPECT_TRUE(edit.blank());
  QTest::keyClicks(&edit, ".");
  EXPECT_FALSE(edit.blank());
  edit.undo();
  // Whatever the undo takes back, the stored blankness must match a fresh count of the document.
  EXPECT_EQ(edit.blank(), note_is_blank(*edit.document()));
  edit.selectAll();
  key(Qt::Key_Delete);
  EXPECT_TRUE(edit.blank());
  // U+2029 alone would stay blank, but U+FDD0 is not white space, so the paste makes the note
  // non-blank.
  QApplication::clipboard()->setText(QStringLiteral(u"\u2029\ufdd0"));
  edit.paste();
  EXPECT_FALSE(edit.blank());
}

}  // namespace
}  // namespace tolva::reports
