#include "ui/reports/note_text.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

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

QStringView joint_text(Joint joint) {
  switch (joint) {
    case Joint::LineFeed:
      return u"\n";
    case Joint::None:
      return u"";
    case Joint::CarriageReturnLineFeed:
      return u"\r\n";
    case Joint::CarriageReturn:
      return u"\r";
    case Joint::ParagraphSeparator:
      return u"\u2029";
    case Joint::FrameStart:
      return u"\ufdd0";
    case Joint::FrameEnd:
      return u"\ufdd1";
  }
  return u"\n";
}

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
  if (qsizetype at = last_boundary(QTextBoundaryFinder::Line, window, limit)) return from + at;
  if (qsizetype at = last_boundary(QTextBoundaryFinder::Grapheme, window, limit)) return from + at;
  qsizetype at = from + limit;
  if (text[at - 1].isHighSurrogate() && text[at].isLowSurrogate()) --at;
  return at;
}

// The pieces at the cursor, lines joined by line feeds in one insertion.
void insert_pieces(QTextCursor& cursor, QStringView text, const std::vector<NotePiece>& pieces) {
  const QTextCharFormat plain;
  size_t i = 0;
  while (i < pieces.size()) {
    if (i > 0) cursor.insertBlock(cursor.blockFormat(), joint_format(pieces[i].joint));
    size_t last = i;
    while (last + 1 < pieces.size() && pieces[last + 1].joint == Joint::LineFeed) ++last;
    const qsizetype from = pieces[i].from;
    const qsizetype to = pieces[last].from + pieces[last].length;
    if (to > from) cursor.insertText(text.mid(from, to - from).toString(), plain);
    i = last + 1;
  }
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
  const int end = doc.characterCount() - 1;  // the last block's separator is not text
  if (to < 0 || to > end) to = end;
  from = std::clamp(from, 0, to);
  QString out;
  for (QTextBlock block = doc.findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    const int position = block.position();
    if (position > from) out += joint_text(joint_before(block));
    const int begin = std::max(from, position) - position;
    const int stop = std::min(to, position + block.length() - 1) - position;
    if (stop > begin) out += QStringView(block.text()).mid(begin, stop - begin);
  }
  return out;
}

bool note_equals(const QTextDocument& doc, QStringView text) {
  // The lengths first: a note of another week rarely has the same.
  qsizetype length = doc.begin().length() - 1;
  for (QTextBlock block = doc.begin().next(); block.isValid(); block = block.next())
    length += joint_text(joint_before(block)).size() + block.length() - 1;
  if (length != text.size()) return false;
  qsizetype at = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block != doc.begin()) {
      const QStringView joint = joint_text(joint_before(block));
      if (text.mid(at, joint.size()) != joint) return false;
      at += joint.size();
    }
    const QString piece = block.text();
    if (text.mid(at, piece.size()) != piece) return false;
    at += piece.size();
  }
  return true;
}

bool note_is_blank(const QTextDocument& doc) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const Joint joint = joint_before(block);
    if (joint == Joint::FrameStart || joint == Joint::FrameEnd) return false;
    if (!is_blank(block.text().toStdString())) return false;
  }
  return true;
}

}  // namespace tolva::reports
