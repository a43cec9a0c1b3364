#pragma once
// The week note in the text area's document, kept exactly as stored.
//
// The document cannot hold every text as it is: each line break other than
// the line feed (carriage return, CR LF, U+2029 and Qt's frame marks U+FDD0
// and U+FDD1) starts a block and would come back as a line feed, and a
// no-break space comes back from toPlainText() as a space. And it lays a long
// line without break opportunities out in time that grows with the square of
// its length. So the note goes in as blocks of at most kPieceLength code
// units, and the separator before each block carries in its character format
// what joined the two in the text: a line feed (unmarked), nothing (a long
// line cut into pieces) or the line break that stood there. Edits keep these
// marks (undo and redo too), and reading joins the blocks back.
#include <cstdint>
#include <vector>

#include <QString>
#include <QStringView>

class QTextBlock;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;

namespace tolva::reports {

// What stands between a block and the one before it in the text.
enum class Joint : uint8_t {
  LineFeed,
  None,
  CarriageReturnLineFeed,
  CarriageReturn,
  ParagraphSeparator,
  FrameStart,
  FrameEnd,
};

inline constexpr qsizetype kPieceLength = 4096;

struct NotePiece {
  Joint joint = Joint::LineFeed;  // before the piece; the first piece's means nothing
  qsizetype from = 0;
  qsizetype length = 0;
  bool operator==(const NotePiece&) const = default;
};

// The blocks that show `text`: one a line, and a line longer than `limit`
// cut into pieces of at most `limit` code units, each cut after the last
// break opportunity in the second half of the piece, else at the last
// grapheme boundary there, and never inside a surrogate pair.
std::vector<NotePiece> note_pieces(QStringView text, qsizetype limit = kPieceLength);

// The joint before `block` (LineFeed for the first block, and past the end).
Joint joint_before(const QTextBlock& block);
// The character format of a block separator that stands for `joint`.
QTextCharFormat joint_format(Joint joint);
// Whether a character format carries a joint's mark; and one without it.
bool has_joint_mark(const QTextCharFormat& format);
QTextCharFormat without_joint_mark(QTextCharFormat format);

// The whole text replaced by `text`, with no undo step (the undo history is
// cleared). The cursors end where the text ends.
void set_note_text(QTextDocument& doc, QStringView text, qsizetype limit = kPieceLength);
// `text` in place of the cursor's selection, as one undo step.
void insert_note_text(QTextCursor& cursor, QStringView text, qsizetype limit = kPieceLength);
// The text between two document positions; the whole text by default.
QString note_text(const QTextDocument& doc, int from = 0, int to = -1);
// Whether the document holds exactly `text`, without copying it out.
bool note_equals(const QTextDocument& doc, QStringView text);
// Whether the text holds nothing but Unicode white space.
bool note_is_blank(const QTextDocument& doc);

}  // namespace tolva::reports
