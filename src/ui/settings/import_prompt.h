#pragma once
// The import started from the Settings page: from the previous tracker's
// usual place, or from a file the user picks in the desktop's file prompt.
#include <filesystem>

class QString;
class QWidget;

namespace tolva {

class SettingsView;
class Tracker;

// Imports the database at `path` and shows the outcome as exactly one
// notification in `window`: the summary, or the error.
void run_import_in_window(Tracker& tracker, const std::filesystem::path& path,
                          const QWidget* window);

// Opens the file prompt for one existing file and returns at once; the chosen
// file is imported through import_chosen_file. A cancelled or failed prompt,
// or a view or window gone by the answer, does nothing.
void prompt_import_file(SettingsView& view, QWidget* window);

// The prompt's answer, taken in the view's window.
void import_chosen_file(SettingsView& view, const QString& path, QWidget* window);

}  // namespace tolva
