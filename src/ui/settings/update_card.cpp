#include "ui/settings/update_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/announce.h"
#include "ui/kit/qt_glue.h"
#include "ui/kit/text_style.h"
#include "ui/kit/theme.h"
#include "ui/settings/settings_model.h"
#include "ui/updates/updates.h"

namespace tolva::settings {

namespace {

UpdateState state_of(const Updates& updates) {
  UpdateState state;
  state.installing = updates.installing();
  state.checking = updates.checking();
  state.checked = updates.checked();
  if (const std::optional<Update>& update = updates.update()) {
    state.version = update->version;
    state.notes = update->notes;
  }
  state.message = updates.message();
  return state;
}

kit::Button* small_button(const char* id, kit::Variant variant, QWidget* parent) {
  auto* button = new kit::Button(QString(), parent);
  button->setObjectName(id);
  button->set_variant(variant);
  button->set_size(kit::ButtonSize::Small);
  return button;
}

}  // namespace

UpdateCard::UpdateCard(Updates& updates, QWidget* parent) : SettingsCard(parent) {
  QVBoxLayout* column = body_column(kit::rem(0.5));
  QWidget* body = this->body();

  auto* version_row = new QHBoxLayout;
  version_row->setSpacing(kit::rem(0.5));
  version_ = label_line(body);
  version_->setObjectName("update-version");
  status_ = new QLabel(body);
  // Before anything reads it: a screen reader keeps the first interface.
  kit::make_announced(status_, kit::Speech::OnChange);
  kit::make_caption(status_);
  status_->setObjectName("update-status");
  // It names the release's version: it wraps beside the running one.
  status_->setWordWrap(true);
  // Both on their text's baseline: the smaller caption sits lower by its descent.
  version_row->addWidget(version_, 0, Qt::AlignBaseline);
  version_row->addWidget(status_, 1, Qt::AlignBaseline);
  column->addLayout(version_row);

  // Texts from the network or from errors: plain text only.
  message_ = new QLabel(body);
  kit::make_announced(message_, kit::Speech::OnChange);
  kit::make_caption(message_);
  message_->setObjectName("update-message");
  message_->setWordWrap(true);
  kit::set_style_tone(message_, kit::StyleTone::Danger);
  column->addWidget(message_);
  notes_ = hint_line(body, "update-notes");
  column->addWidget(notes_);

  auto* button_row = new QHBoxLayout;
  check_ = small_button("check-update", kit::Variant::Outline, body);
  install_ = small_button("install-update", kit::Variant::Primary, body);
  // Its label names the release's version: too wide for the card, the
  // button shrinks to it and the label ends in "…".
  install_->setMinimumWidth(kit::rem(6));
  button_row->addWidget(check_);
  button_row->addWidget(install_);
  button_row->addStretch(1);
  column->addLayout(button_row);

  about_ = hint_line(body);
  column->addWidget(about_);

  connect(check_, &QPushButton::clicked, this, [&updates] { updates.check(true); });
  connect(install_, &QPushButton::clicked, this, [&updates] { updates.install(); });
}

void UpdateCard::render(const PageState& state) {
  const UpdateCardTexts texts =
      update_card_texts(state_of(state.updates), state.updates.current_version());
  if (state.language_changed) {
    set_text_if_changed(title_label(), tr_key("update.card"));
    set_text_if_changed(about_, tr_key("update.about"));
  }
  set_text_if_changed(version_, qs(texts.version_line));
  // Spoken when the state changes them, not when the page or the language does.
  const bool speak = !state.language_changed;
  const QString status = qs(texts.status);
  const bool new_status = status_->accessibleName() != status;
  kit::set_breakable_text(status_, status);
  const QString message = qs(texts.message.value_or(std::string()));
  // A failure is news as it appears, and as it changes while it stays.
  const bool new_message =
      texts.message && (message_->isHidden() || message_->accessibleName() != message);
  // A failure may quote a word of the manifest wider than the card.
  kit::set_breakable_text(message_, message);
  message_->setVisible(texts.message.has_value());
  kit::set_breakable_text(notes_, qs(texts.notes.value_or(std::string())));
  notes_->setVisible(texts.notes.has_value());

  const bool install = texts.button == UpdateButton::Install;
  kit::Button* shown = install ? install_ : check_;
  kit::Button* hidden = install ? check_ : install_;
  hidden->setVisible(false);
  hidden->set_busy(false);
  shown->set_label(qs(texts.button_label));
  if (shown->busy() != texts.busy) shown->set_busy(texts.busy);
  shown->setVisible(true);

  if (speak && new_status) kit::announce(status_);
  if (speak && new_message) kit::announce(message_);
}

}  // namespace tolva::settings
