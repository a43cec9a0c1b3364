#include "ui/reports/note_text.h"

#include <algorithm>
#include <array>

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "ui/kit/qt_glue.h"
#include "util/text.h"

namespace tolva::reports {

namespace {

constexpr int kJointProperty = QTextFormat::UserProperty + 0x6e6f;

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
constexpr std::array<QStringView, 7> kJointTexts = {
    u"\n", u"", u"\r\n", u"\r", u"\u2029", u"\ufdd0", u"\ufdd1",
};

static_assert(kJointTexts.size() == static_cast<size_t>(Joint::FrameEnd) + 1);

QStringView joint_text(Joint joint) { return kJointTexts[static_cast<size_t>(joint)]; }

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

// The pieces at the cursor in one insertion, each joint a block separator;
// then the separators that are no line feed get their marks.
void insert_pieces(QTextCursor& cursor, QStringView text, const std::vector<NotePiece>& pieces) {
  QString joined;
  joined.reserve(text.size() + static_cast<qsizetype>(pieces.size()));
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) joined += QChar::ParagraphSeparator;
    joined += text.mid(pieces[i].from, pieces[i].length);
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
    at += pieces[i].length;
  }
  cursor.setPosition(end);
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

std::vector<NotePiece> note_pieces(QStringView text, qsizetype limit) {
  std::vector<NotePiece> pieces;
  Joint joint = Joint::LineFeed;
  qsizetype start = 0;
  auto add_line = [&](qsizetype end) {
    qsizetype from = start;
    while (end - from > limit) {
      const qsizetype cut = cut_at(text, from, end, limit);
      pieces.push_back({joint, from, cut - from});
      joint = Joint::None;
      from = cut;
    }
    pieces.push_back({joint, from, end - from});
  };
  qsizetype i = 0;
  while (i < text.size()) {
    Joint next = Joint::LineFeed;
    if (const qsizetype n = line_break_at(text, i, next)) {
      add_line(i);
      joint = next;
      i += n;
      start = i;
    } else {
      ++i;
    }
  }
  add_line(text.size());
  return pieces;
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
  const int value = block.charFormat().intProperty(kJointProperty);
  if (value < 0 || value > static_cast<int>(Joint::FrameEnd)) return Joint::LineFeed;
  return static_cast<Joint>(value);
}

void set_note_text(QTextDocument& doc, QStringView text, qsizetype limit) {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  // Dropped whole, not deleted piece by piece.
  doc.clear();
  QTextCursor cursor(&doc);
  cursor.beginEditBlock();
  insert_pieces(cursor, text, note_pieces(text, limit));
  cursor.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
}

void insert_note_text(QTextCursor& cursor, QStringView text, qsizetype limit) {
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  insert_pieces(cursor, text, note_pieces(text, limit));
  cursor.endEditBlock();
}

QString note_text(const QTextDocument& doc, int from, int to) {
  // One copy of the document's text, in which every block separator, and
  // nothing else, is U+2029; the blocks after the first come in its order.
  const QString raw = doc.toRawText();
  if (to < 0 || to > raw.size()) to = static_cast<int>(raw.size());
  from = std::clamp(from, 0, to);
  const QStringView part = QStringView(raw).mid(from, to - from);
  if (!has_marks(doc)) return part.toString().replace(QChar::ParagraphSeparator, u'\n');
  QString out;
  out.reserve(part.size() + part.count(QChar::ParagraphSeparator));
  JointReader joints;
  QTextBlock block = doc.findBlock(from);
  qsizetype at = 0;
  for (qsizetype i = part.indexOf(QChar::ParagraphSeparator); i >= 0;
       i = part.indexOf(QChar::ParagraphSeparator, i + 1)) {
    block = block.next();
    out += part.mid(at, i - at);
    out += joint_text(joints.before(block));
    at = i + 1;
  }
  out += part.mid(at);
  return out;
}

bool note_equals(const QTextDocument& doc, QStringView text) {
  // The lengths first: a note of another week rarely has the same.
  qsizetype length = doc.characterCount() - 1;
  if (has_marks(doc)) {
    JointReader joints;
    length = doc.begin().length() - 1;
    for (QTextBlock block = doc.begin().next(); block.isValid(); block = block.next())
      length += joint_text(joints.before(block)).size() + block.length() - 1;
  }
  return length == text.size() && note_text(doc) == text;
}

bool note_is_blank(const QTextDocument& doc) {
  JointReader joints;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block != doc.begin()) {
      const Joint joint = joints.before(block);
      if (joint == Joint::FrameStart || joint == Joint::FrameEnd) return false;
    }
    if (!is_blank(to_std(block.text()))) return false;
  }
  return true;
}

}  // namespace tolva::reports
