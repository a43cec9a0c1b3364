/*
 * Builds the Data card: a line saying where the database is, a reveal-files button with a backup
 * hint, and two import buttons with an import hint. The constructor lays these out and connects
 * each button's click to reveal_clicked, import_clicked or import_file_clicked. render recomputes
 * the texts from the page state on each call, setting the fixed labels again only when the
 * language changed.
 */
#include "ui/settings/data_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "store/file_status.h"
#include "tracker/import.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_model.h"

namespace tolva::settings {

namespace {

// Buttons start with no label; render supplies their text, and the object name `id` identifies
// each one.
kit::Button* outlined(const char* id, std::string_view icon, QWidget* parent) {
  auto* button = new kit::Button(icon, QString(), kit::Variant::Outline, parent);
  button->setObjectName(id);
  button->set_size(kit::ButtonSize::Small);
  return button;
}

// A nested column with 0.25 rem spacing keeps a button row close to its hint, while the card puts
// 0.75 rem between blocks.
QVBoxLayout* block(QVBoxLayout* column) {
  auto* inner = new QVBoxLayout;
  inner->setSpacing(kit::rem(0.25));
  column->addLayout(inner);
  return inner;
}

}  // namespace

DataCard::DataCard(QWidget* parent) : SettingsCard(parent) {
  QVBoxLayout* column = body_column(kit::rem(0.75));
  QWidget* body = this->body();

  where_ = hint_line(body, "data-where");
  column->addWidget(where_);

  QVBoxLayout* reveal_block = block(column);
  auto* reveal_row = new QHBoxLayout;
  reveal_ = outlined("reveal", "icons/folder-open.svg", body);
  reveal_row->addWidget(reveal_);
  reveal_row->addStretch(1);
  reveal_block->addLayout(reveal_row);
  backup_hint_ = hint_line(body, "backup-hint");
  reveal_block->addWidget(backup_hint_);

  QVBoxLayout* import_block = block(column);
  auto* import_row = new QHBoxLayout;
  import_row->setSpacing(kit::rem(0.5));
  import_ = outlined("import", "icons/plus.svg", body);
  // The file import button has no icon; its label depends on state, so render sets it.
  import_file_ = outlined("import-file", {}, body);
  import_row->addWidget(import_);
  import_row->addWidget(import_file_);
  import_row->addStretch(1);
  import_block->addLayout(import_row);
  import_hint_ = hint_line(body, "import-hint");
  import_block->addWidget(import_hint_);

  connect(reveal_, &QPushButton::clicked, this, &DataCard::reveal_clicked);
  connect(import_, &QPushButton::clicked, this, &DataCard::import_clicked);
  connect(import_file_, &QPushButton::clicked, this, &DataCard::import_file_clicked);
}

void DataCard::render(const PageState& state) {
  // The hinted path is the previous tracker from the state, or else the path from
  // previous_tracker_db_path(); it feeds both the computed texts and the import hint.
  const std::filesystem::path hinted =
      state.previous_tracker ? *state.previous_tracker : previous_tracker_db_path();
  const DataCardTexts texts = data_card_texts(state.database, database_files_size(state.database),
                                              state.previous_tracker, hinted);
  if (state.language_changed) {
    set_text_if_changed(title_label(), tr_key("settings.data"));
    reveal_->set_label(tr_key("settings.reveal_files"));
    set_text_if_changed(backup_hint_, tr_key("settings.backup_hint"));
    import_->set_label(tr_key("settings.import_previous"));
  }
  // A folder's name may be wider than the card: it breaks inside itself.
  kit::set_breakable_text(where_, qs(texts.where), qs(state.database.string()));
  // The previous-tracker import button appears only when the texts report it as found; the file
  // import button stays visible.
  import_->setVisible(texts.found);
  // Set on every render, not only on a language change, because its text comes from the computed
  // state.
  import_file_->set_label(qs(texts.import_file_label));
  kit::set_breakable_text(import_hint_, qs(texts.import_hint), qs(hinted.string()));
}

}  // namespace tolva::settings
