#pragma once
// The application-wide update state: scheduled and requested checks against
// the update server, the install of a newer release and the restart.
//
// All fields are read and written on the UI thread; `changed` tells of every
// change. A check and an install each run on a thread of its own, not on the
// global QThreadPool: quitting waits for that pool's tasks, so one hung
// request would hang quitting. The outcome comes back with a queued call;
// a worker holds only a weak link to the model, so a late outcome after the
// model is gone is dropped.
//
// `Update::version` and `Update::notes` come from the network: show them as
// plain text only (Qt::PlainText on labels), never as rich text.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "updater/check.h"
#include "updater/http.h"
#include "util/result.h"

namespace tolva {

struct UpdatesConfig {
  std::string endpoint = default_update_endpoint();
  std::string public_key = default_update_public_key();
  std::string current_version{app_version};
  // The image a check names for the install; empty: APPIMAGE, else the
  // program's own executable.
  std::string executable_path;
  // Time-outs of checks and downloads; `aborted` is set by the model.
  HttpOptions http;
  // The whole of one check, request and manifest.
  std::chrono::milliseconds check_time_limit{tolva::check_time_limit};
  std::chrono::milliseconds first_check{8'000};
  std::chrono::milliseconds check_interval{21'600'000};
};

// The start-up creates the one model of the application (a child of the
// application object) and hands it to the window; tools and tests make
// their own.
class Updates : public QObject {
  Q_OBJECT

 public:
  // Called on the UI thread with the new image once it is in place; the
  // default quits the application and starts it when the quit hooks have run.
  using RestartHandler = std::function<void(const std::string& path)>;

  explicit Updates(UpdatesConfig config = {}, QObject* parent = nullptr);
  ~Updates() override;

  // --- state ---
  // The newer release found by the last successful check.
  const std::optional<Update>& update() const { return update_; }
  // The failure of the last manual check or install, for the update card; a
  // failure text of the checker or the system is shown bounded (shown_error).
  const std::optional<std::string>& message() const { return message_; }
  bool checking() const { return checking_; }
  bool installing() const { return installing_; }
  // At least one check succeeded.
  bool checked() const { return checked_; }
  // The version that runs, which the checks compare against.
  const std::string& current_version() const { return config_.current_version; }

  // --- operations ---
  // First check after config.first_check, then every config.check_interval.
  void start_periodic_checks();
  // Starts a check unless one or an install is under way; manual clears the
  // message and shows a failure, a scheduled failure is silent.
  void check(bool manual);
  // Takes a finished check's outcome (the error already as the message text).
  void apply_check_result(Result<std::optional<Update>> outcome, bool manual);
  // Installs a copy of `update` unless there is none or an install runs.
  void install();
  void install_failed(std::string text);

  void set_restart_handler(RestartHandler handler);
  // The default restart: quit, and once the application's quit hooks have
  // run, start the restart command; the event loop then ends with status 0.
  static void quit_and_restart(const std::string& path);
  // Aborts running requests and waits for an image swap under way; run when
  // the application is about to quit.
  static void prepare_for_quit();

 signals:
  // After every change of the state.
  void changed();

 private:
  struct Relay;
  void finish_check(Result<std::optional<Update>> outcome, bool manual);
  void finish_install(const Update& installed);
  // An install that quitting ended: no failure, so no message.
  void install_stopped();
  void on_timer();

  UpdatesConfig config_;
  std::optional<Update> update_;
  std::optional<std::string> message_;
  bool checking_ = false;
  bool installing_ = false;
  bool checked_ = false;
  QTimer* timer_ = nullptr;
  RestartHandler restart_;
  std::shared_ptr<Relay> relay_;
};

}  // namespace tolva
