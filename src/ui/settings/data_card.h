#pragma once
// The last card: where the data lives and how large it is, the button that
// shows the database in the file manager, and the import.
#include "ui/kit/button.h"
#include "ui/settings/settings_card.h"

namespace tolva::settings {

class DataCard : public SettingsCard {
  Q_OBJECT
 public:
  explicit DataCard(QWidget* parent = nullptr);
  // Reads the size of the Tracker's file from disk each time.
  void render(const PageState& state) override;

 signals:
  void reveal_clicked();
  void import_clicked();
  void import_file_clicked();

 private:
  QLabel* where_;
  kit::Button* reveal_;
  QLabel* backup_hint_;
  kit::Button* import_;
  kit::Button* import_file_;
  QLabel* import_hint_;
};

}  // namespace tolva::settings
