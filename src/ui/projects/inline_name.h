#pragma once
// The page's one name input ("name-input") and what it is naming. The input
// lives as long as the page and moves into the row that shows the name being
// edited; its focus changes during a move are not reported.
#include <optional>

#include <QObject>
#include <QPointer>

#include "ui/kit/text_input.h"
#include "ui/projects/list_row.h"
#include "ui/projects/projects_model.h"

namespace tolva::projects {

class InlineName : public QObject {
  Q_OBJECT
 public:
  // `home` keeps the input while no row shows it.
  explicit InlineName(QWidget* home);
  ~InlineName() override;

  kit::TextInput* input() const { return input_; }
  const std::optional<NameTarget>& target() const { return target_; }

  // Names the target: the placeholder and the text are set, the input takes
  // the focus as soon as it is placed in its row.
  void open(const NameTarget& target, const QString& text, const QString& placeholder);
  // Nothing named any more; the text stays as it is.
  void close() { target_.reset(); }

  // Puts the input into the row (null: back home, hidden). A focused input
  // keeps the focus across the move.
  void place(ListRow* row);
  ListRow* host() const { return host_; }

 signals:
  // Enter (`finish` false) or the focus leaving the input (`finish` true).
  void submit(bool finish);
  // Escape.
  void cancel();

 private:
  QWidget* home_;
  kit::TextInput* input_;
  std::optional<NameTarget> target_;
  QPointer<ListRow> host_;
  bool moving_ = false;
  bool focus_pending_ = false;
};

}  // namespace tolva::projects
