#pragma once
// The week note in the text area's document, kept exactly as stored.
//
// The document cannot hold every text as it is: each line break other than
// the line feed (carriage return, CR LF, U+2029 and Qt's frame marks U+FDD0
// and U+FDD1) starts a block and would come back as a line feed, and a
// no-break space comes back from toPlainText() as a space. It lays a long
// line without break opportunities out in time that grows with the square of
// its length, and a document of a million blocks takes seconds to fill. So
// the note goes in as blocks of at most kPieceLength code units, each of many
// lines: inside a block every line break of the note's most common kind is a
// line separator (U+2028), which the document keeps as it is, and the
// separator before each block carries in its character format what joined
// the two in the text: a line feed (unmarked), nothing (a long line cut into
// pieces) or the line break that stood there. Edits keep these marks (undo
// and redo too), and reading joins the blocks back.
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace tolva::reports {

// What stands between a block and the one before it in the text; or what a
// line separator inside a block stands for.
enum class Joint : uint8_t {
  LineFeed,
  None,
  CarriageReturnLineFeed,
  CarriageReturn,
  ParagraphSeparator,
  FrameStart,
  FrameEnd,
  LineSeparator,
};

inline constexpr qsizetype kPieceLength = 4096;
// More blocks than this take too long to fill and mark for a note to be
// edited at once (many lines that end in different ways).
inline constexpr size_t kMostEditableBlocks = 20'000;
// A longer note takes too long to save for typing to go on around its saves:
// each reads the whole text out of the document and writes it in one
// transaction on the window's thread, some 10 to 30 ms a megabyte here, and
// at 10 MB a key waited 100 to 300 ms for it. In UTF-8 bytes, as stored.
inline constexpr qsizetype kMostEditableBytes = qsizetype{1} << 20;

struct NotePiece {
  Joint joint = Joint::LineFeed;  // before the piece; the first piece's means nothing
  qsizetype from = 0;
  qsizetype length = 0;
  bool operator==(const NotePiece&) const = default;
};

// The blocks that show `text`: a line break of kind `in_block` stays inside
// a block while the block keeps to `limit` code units (with each such break
// as one), any other starts a block; a line longer than `limit` is cut into
// pieces of at most `limit` code units, each cut after the last break
// opportunity in the second half of the piece, else at the last grapheme
// boundary there, and never inside a surrogate pair. With `in_block` None,
// every line is a block of its own.
std::vector<NotePiece> note_pieces(QStringView text, qsizetype limit = kPieceLength,
                                   Joint in_block = Joint::None);
// The most common line break of `text` (a line feed when there is none, and
// on a tie with line feeds).
Joint most_common_break(QStringView text);
// The length of `text` in UTF-8 (a lone surrogate as U+FFFD's three bytes).
qsizetype utf8_length(QStringView text);

// The joint before `block` (LineFeed for the first block, and past the end).
Joint joint_before(const QTextBlock& block);
// What the line separators inside the document's blocks stand for.
Joint in_block_joint(const QTextDocument& doc);
// The character format of a block separator that stands for `joint`.
QTextCharFormat joint_format(Joint joint);
// Whether a character format carries a joint's mark; and one without it.
bool has_joint_mark(const QTextCharFormat& format);
QTextCharFormat without_joint_mark(QTextCharFormat format);

// The whole text replaced by `text`, with no undo step (the undo history is
// cleared). The cursors end where the text ends. False, with the document
// left as it was, when the text would take more than kMostEditableBlocks.
bool set_note_text(QTextDocument& doc, QStringView text, qsizetype limit = kPieceLength);
// The whole text replaced by `text` to be read only, every line break shown
// as a line feed: a few blocks whatever the text, which note_text() gives
// back with line feeds alone.
void set_shown_text(QTextDocument& doc, QStringView text);
// `text` in place of the cursor's selection, as one undo step.
void insert_note_text(QTextCursor& cursor, QStringView text, qsizetype limit = kPieceLength);
// The text between two document positions; the whole text by default.
QString note_text(const QTextDocument& doc, int from = 0, int to = -1);
// Whether the document holds exactly `text`.
bool note_equals(const QTextDocument& doc, QStringView text);
// The first position in [from, to) whose character, in the note, is not
// Unicode white space; -1 for none. `to` -1 is the end.
int first_non_blank(const QTextDocument& doc, int from = 0, int to = -1);
// Whether the text holds nothing but Unicode white space.
bool note_is_blank(const QTextDocument& doc);

}  // namespace tolva::reports
