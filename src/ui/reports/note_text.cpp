#include "ui/reports/note_text.h"

#include <algorithm>
#include <array>

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace tolva::reports {

namespace {

constexpr int kJointProperty = QTextFormat::UserProperty + 0x6e6f;
// On the document: the Joint its blocks' line separators stand for.
const char* const kInBlockProperty = "note-in-block-joint";

// How far past a cut the text is read to tell a break opportunity there.
constexpr qsizetype kLookahead = 16;

// The line break at `i`, with its length in code units; none is 0.
qsizetype line_break_at(QStringView text, qsizetype i, Joint& joint) {
  switch (text[i].unicode()) {
    case u'\n':
      joint = Joint::LineFeed;
      return 1;
    case u'\r':
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        joint = Joint::CarriageReturnLineFeed;
        return 2;
      }
      joint = Joint::CarriageReturn;
      return 1;
    case 0x2028:
      joint = Joint::LineSeparator;
      return 1;
    case 0x2029:
      joint = Joint::ParagraphSeparator;
      return 1;
    case 0xfdd0:
      joint = Joint::FrameStart;
      return 1;
    case 0xfdd1:
      joint = Joint::FrameEnd;
      return 1;
    default:
      return 0;
  }
}

// In the order of Joint's values.
constexpr std::array<QStringView, 8> kJointTexts = {
    u"\n", u"", u"\r\n", u"\r", u"\u2029", u"\ufdd0", u"\ufdd1", u"\u2028",
};

static_assert(kJointTexts.size() == static_cast<size_t>(Joint::LineSeparator) + 1);

QStringView joint_text(Joint joint) { return kJointTexts[static_cast<size_t>(joint)]; }

Joint joint_of(int value) {
  if (value < 0 || value > static_cast<int>(Joint::LineSeparator)) return Joint::LineFeed;
  return static_cast<Joint>(value);
}

// A frame mark is a character to see, not white space.
bool is_frame_mark(Joint joint) { return joint == Joint::FrameStart || joint == Joint::FrameEnd; }

// The last boundary of `type` in (limit / 2, limit] of `window`, or 0.
qsizetype last_boundary(QTextBoundaryFinder::BoundaryType type, QStringView window,
                        qsizetype limit) {
  QTextBoundaryFinder finder(type, window.data(), static_cast<int>(window.size()));
  finder.setPosition(static_cast<int>(limit));
  qsizetype at = finder.isAtBoundary() ? limit : finder.toPreviousBoundary();
  return at > limit / 2 ? at : 0;
}

// Where the piece of a long line that starts at `from` ends.
qsizetype cut_at(QStringView text, qsizetype from, qsizetype line_end, qsizetype limit) {
  const QStringView window = text.mid(from, std::min(limit + kLookahead, line_end - from));
  // Latin letters and digits alone (a key, a hash) offer no break, and every
  // one of them is a grapheme of its own.
  const bool plain = std::all_of(window.begin(), window.end(), [](QChar c) {
    return c.unicode() < 0x80 && c.isLetterOrNumber();
  });
  if (plain) return from + limit;
  if (qsizetype at = last_boundary(QTextBoundaryFinder::Line, window, limit)) return from + at;
  if (qsizetype at = last_boundary(QTextBoundaryFinder::Grapheme, window, limit)) return from + at;
  qsizetype at = from + limit;
  if (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) --at;
  return at;
}

// `piece` with each of its line breaks as `as`.
void append_in_block(QString& out, QStringView piece, QChar as = QChar::LineSeparator) {
  qsizetype at = 0;
  Joint joint = Joint::LineFeed;
  for (qsizetype i = 0; i < piece.size();) {
    if (const qsizetype n = line_break_at(piece, i, joint)) {
      out += piece.mid(at, i - at);
      out += as;
      i += n;
      at = i;
    } else {
      ++i;
    }
  }
  out += piece.mid(at);
}

// The pieces at the cursor in one insertion, each joint a block separator
// and each line break inside a piece a line separator; then the separators
// that are no line feed get their marks.
void insert_pieces(QTextCursor& cursor, QStringView text, const std::vector<NotePiece>& pieces) {
  QString joined;
  joined.reserve(text.size() + static_cast<qsizetype>(pieces.size()));
  std::vector<qsizetype> lengths(pieces.size());  // in the document
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += QChar::ParagraphSeparator;
    const qsizetype before = joined.size();
    append_in_block(joined, text.mid(pieces[i].from, pieces[i].length));
    lengths[i] = joined.size() - before;
  }
  const int start = cursor.position();
  cursor.insertText(joined, QTextCharFormat());
  const int end = cursor.position();
  QTextCursor mark(cursor.document());
  qsizetype at = start;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) {
      ++at;  // past the separator before the piece
      if (pieces[i].joint != Joint::LineFeed) {
        mark.setPosition(static_cast<int>(at));
        mark.setBlockCharFormat(joint_format(pieces[i].joint));
      }
    }
    at += lengths[i];
  }
  cursor.setPosition(end);
}

// The whole document replaced by the pieces, with no undo step.
void fill(QTextDocument& doc, QStringView text, const std::vector<NotePiece>& pieces,
          Joint in_block) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  // Dropped whole, not deleted piece by piece.
  doc.clear();
  doc.setProperty(kInBlockProperty, static_cast<int>(in_block));
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  insert_pieces(cursor, text, pieces);
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
}

// joint_before() for the blocks after the first of one document: most
// separators share one unmarked format, which is told by its index alone.
class JointReader {
 public:
  Joint before(const QTextBlock& block) {
    const int index = block.charFormatIndex();
    if (index == plain_) return Joint::LineFeed;
    const Joint joint = joint_before(block);
    if (joint == Joint::LineFeed) plain_ = index;
    return joint;
  }

 private:
  int plain_ = -2;
};

// Whether any separator may carry a joint's mark. Formats stay in the
// document once made, so false means every joint is a line feed.
bool has_marks(const QTextDocument& doc) {
  const QList<QTextFormat> formats = doc.allFormats();
  return std::any_of(formats.begin(), formats.end(),
                     [](const QTextFormat& f) { return f.hasProperty(kJointProperty); });
}

}  // namespace

std::vector<NotePiece> note_pieces(QStringView text, qsizetype limit, Joint in_block) {
  std::vector<NotePiece> pieces;
  Joint joint = Joint::LineFeed;  // before the line at `start`
  qsizetype start = 0;
  // The last piece's length in the document while lines may join it, else -1.
  qsizetype open = -1;
  for (;;) {
    Joint next = Joint::LineFeed;
    qsizetype n = 0;
    qsizetype end = start;
    while (end < text.size() && (n = line_break_at(text, end, next)) == 0) ++end;
    const qsizetype length = end - start;
    if (open >= 0 && joint == in_block && open + 1 + length <= limit) {
      pieces.back().length = end - pieces.back().from;
      open += 1 + length;
    } else {
      qsizetype from = start;
      Joint before = joint;
      while (end - from > limit) {
        const qsizetype cut = cut_at(text, from, end, limit);
        pieces.push_back({before, from, cut - from});
        before = Joint::None;
        from = cut;
      }
      pieces.push_back({before, from, end - from});
      open = end - from;
    }
    if (end == text.size()) break;
    joint = next;
    start = end + n;
  }
  return pieces;
}

Joint most_common_break(QStringView text) {
  std::array<size_t, kJointTexts.size()> counts{};
  Joint joint = Joint::LineFeed;
  for (qsizetype i = 0; i < text.size();) {
    if (const qsizetype n = line_break_at(text, i, joint)) {
      ++counts[static_cast<size_t>(joint)];
      i += n;
    } else {
      ++i;
    }
  }
  size_t best = static_cast<size_t>(Joint::LineFeed);
  for (size_t k = 0; k < counts.size(); ++k)
    if (counts[k] > counts[best]) best = k;
  return static_cast<Joint>(best);
}

qsizetype utf8_length(QStringView text) {
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

QTextCharFormat joint_format(Joint joint) {
  QTextCharFormat format;
  if (joint != Joint::LineFeed) format.setProperty(kJointProperty, static_cast<int>(joint));
  return format;
}

bool has_joint_mark(const QTextCharFormat& format) { return format.hasProperty(kJointProperty); }

QTextCharFormat without_joint_mark(QTextCharFormat format) {
  format.clearProperty(kJointProperty);
  return format;
}

Joint joint_before(const QTextBlock& block) {
  if (!block.isValid() || block.blockNumber() == 0) return Joint::LineFeed;
  return joint_of(block.charFormat().intProperty(kJointProperty));
}

Joint in_block_joint(const QTextDocument& doc) {
  const QVariant value = doc.property(kInBlockProperty);
  return value.isValid() ? joint_of(value.toInt()) : Joint::LineFeed;
}

bool set_note_text(QTextDocument& doc, QStringView text, qsizetype limit) {
  const Joint in_block = most_common_break(text);
  const std::vector<NotePiece> pieces = note_pieces(text, limit, in_block);
  if (pieces.size() > kMostEditableBlocks) return false;
  fill(doc, text, pieces, in_block);
  return true;
}

void set_shown_text(QTextDocument& doc, QStringView text) {
  // A copy of it gives line feeds.
  QString shown;
  shown.reserve(text.size());
  append_in_block(shown, text, u'\n');
  fill(doc, shown, note_pieces(shown, kPieceLength, Joint::LineFeed), Joint::LineFeed);
}

void insert_note_text(QTextCursor& cursor, QStringView text, qsizetype limit) {
  const Joint in_block = in_block_joint(*cursor.document());
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  insert_pieces(cursor, text, note_pieces(text, limit, in_block));
  cursor.endEditBlock();
}

QString note_text(const QTextDocument& doc, int from, int to) {
  // One copy of the document's text, in which every block separator, and
  // nothing else, is U+2029, and the line separators are the in-block breaks;
  // the blocks after the first come in its order.
  const QString raw = doc.toRawText();
  if (to < 0 || to > raw.size()) to = static_cast<int>(raw.size());
  from = std::clamp(from, 0, to);
  const QStringView part = QStringView(raw).mid(from, to - from);
  const QStringView in_block = joint_text(in_block_joint(doc));
  // The line separators of a piece of `part`, as what they stand for.
  auto append = [&](QString& out, QStringView piece) {
    if (in_block.size() != 1) {
      out += piece.toString().replace(QChar::LineSeparator, in_block.toString());
      return;
    }
    const qsizetype start = out.size();
    out += piece;
    for (qsizetype k = start; k < out.size(); ++k)
      if (out[k] == QChar::LineSeparator) out[k] = in_block[0];
  };
  QString out;
  if (!has_marks(doc)) {
    append(out, part);
    out.replace(QChar::ParagraphSeparator, u'\n');
    return out;
  }
  out.reserve(part.size() + part.size() / 16);
  JointReader joints;
  QTextBlock block = doc.findBlock(from);
  qsizetype at = 0;
  for (qsizetype i = part.indexOf(QChar::ParagraphSeparator); i >= 0;
       i = part.indexOf(QChar::ParagraphSeparator, i + 1)) {
    block = block.next();
    append(out, part.mid(at, i - at));
    out += joint_text(joints.before(block));
    at = i + 1;
  }
  append(out, part.mid(at));
  return out;
}

bool note_equals(const QTextDocument& doc, QStringView text) {
  // The lengths first, as note_text() would come out, without copying the
  // text: a note of another week rarely has the same. Where an in-block
  // break stands for two characters (CR LF) the text is compared alone.
  if (joint_text(in_block_joint(doc)).size() == 1) {
    qsizetype length = doc.characterCount() - 1;
    if (has_marks(doc)) {
      JointReader joints;
      length = doc.begin().length() - 1;
      for (QTextBlock block = doc.begin().next(); block.isValid(); block = block.next())
        length += joint_text(joints.before(block)).size() + block.length() - 1;
    }
    if (length != text.size()) return false;
  }
  return note_text(doc) == text;
}

int first_non_blank(const QTextDocument& doc, int from, int to) {
  const int end = doc.characterCount() - 1;
  if (to < 0 || to > end) to = end;
  from = std::max(from, 0);
  if (from >= to) return -1;
  const bool marks_inside = is_frame_mark(in_block_joint(doc));
  JointReader joints;
  for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
    const int start = b.position();
    const int separator = start - 1;  // before the block
    if (b.blockNumber() > 0 && separator >= from && separator < to &&
        is_frame_mark(joints.before(b)))
      return separator;
    const QString text = b.text();
    const int last = std::min(to - start, static_cast<int>(text.size()));
    for (int k = std::max(from, start) - start; k < last; ++k) {
      const QChar c = text[k];
      if (c == QChar::LineSeparator ? marks_inside : !c.isSpace()) return start + k;
    }
  }
  return -1;
}

bool note_is_blank(const QTextDocument& doc) { return first_non_blank(doc) < 0; }

}  // namespace tolva::reports
