#include "ui/updates/updates.h"

#include <QCoreApplication>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "i18n/i18n.h"
#include "updater/install.h"

namespace tolva {

namespace {

// Shared by every request of the process; outlives the application object.
struct QuitState {
  std::atomic<bool> quitting{false};
  std::mutex swap;
  std::mutex mutex;
  std::condition_variable idle;
  int active = 0;  // workers running
};

std::shared_ptr<QuitState> quit_state() {
  static const auto state = std::make_shared<QuitState>();
  return state;
}

HttpOptions with_abort(HttpOptions http) {
  http.aborted = [state = quit_state()] { return state->quitting.load(); };
  return http;
}

// Runs `work` on a thread of its own that nobody joins; quitting waits a
// moment for aborted workers to unwind, never for a request.
template <class F>
void run_detached(F work) {
  auto state = quit_state();
  {
    std::lock_guard lock(state->mutex);
    ++state->active;
  }
  std::thread([state, work = std::move(work)]() mutable {
    work();
    std::lock_guard lock(state->mutex);
    --state->active;
    state->idle.notify_all();
  }).detach();
}

}  // namespace

// The worker's way back to the model: posting holds the lock, and the model
// clears `target` under it before it goes, so nothing is posted to a dead
// object; events already posted are dropped by Qt with their receiver.
struct Updates::Relay {
  std::mutex mutex;
  Updates* target = nullptr;

  template <class F>
  void post(F f) {
    std::lock_guard lock(mutex);
    if (!target) return;
    Updates* t = target;
    QMetaObject::invokeMethod(
        t, [t, f = std::move(f)]() mutable { f(*t); }, Qt::QueuedConnection);
  }
};

Updates::Updates(UpdatesConfig config, QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      restart_(&Updates::quit_and_restart),
      relay_(std::make_shared<Relay>()) {
  relay_->target = this;
  // Fix the program's own path now: after a swap it names the backup.
  (void)running_image_path();
  static std::once_flag hooked;
  if (auto* app = QCoreApplication::instance()) {
    std::call_once(hooked, [app] {
      QObject::connect(app, &QCoreApplication::aboutToQuit, app, &Updates::prepare_for_quit);
    });
  }
}

Updates::~Updates() {
  std::lock_guard lock(relay_->mutex);
  relay_->target = nullptr;
}

void Updates::start_periodic_checks() {
  if (timer_) return;
  timer_ = new QTimer(this);
  // A coarse timer may fire up to 5 % early; the first check waits its full 8 s.
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &Updates::on_timer);
  timer_->start(config_.first_check);
}

void Updates::on_timer() {
  // Later waits count from the start of each check.
  timer_->setSingleShot(false);
  timer_->setInterval(config_.check_interval);
  if (!timer_->isActive()) timer_->start();
  check(false);
}

void Updates::check(bool manual) {
  if (checking_ || installing_) return;
  checking_ = true;
  if (manual) message_.reset();
  emit changed();

  CheckRequest request;
  request.endpoint = config_.endpoint;
  request.public_key = config_.public_key;
  request.current_version = config_.current_version;
  request.http = with_abort(config_.http);
  request.time_limit = config_.check_time_limit;
  // Read on the UI thread, so the worker touches no shared state.
  Result<std::string> image = config_.executable_path.empty()
                                  ? running_image_path()
                                  : Result<std::string>(config_.executable_path);
  run_detached([relay = relay_, request = std::move(request), image, manual]() mutable {
    Result<std::optional<Update>> outcome = make_err(std::string());
    if (image.ok()) {
      request.executable_path = image.value();
      outcome = check_for_update(request);
    } else {
      outcome = make_err(image.error());
    }
    // Bounded here, off the window's thread: a hostile manifest can make the
    // reader's text as long as itself, which the card would lay out.
    if (!outcome.ok()) outcome = make_err(shown_error(outcome.error()));
    relay->post([outcome = std::move(outcome), manual](Updates& u) mutable {
      u.finish_check(std::move(outcome), manual);
    });
  });
}

void Updates::finish_check(Result<std::optional<Update>> outcome, bool manual) {
  if (!outcome.ok()) {
    std::string text = translate_key("update.check_failed", {{"error", outcome.error()}});
    apply_check_result(make_err(std::move(text)), manual);
    return;
  }
  apply_check_result(std::move(outcome), manual);
}

void Updates::apply_check_result(Result<std::optional<Update>> outcome, bool manual) {
  checking_ = false;
  if (outcome.ok()) {
    update_ = std::move(outcome).value();
    checked_ = true;
  } else if (manual) {
    message_ = outcome.error();
  }
  emit changed();
}

void Updates::install() {
  if (!update_ || installing_) return;
  Update copy = *update_;
  installing_ = true;
  message_.reset();
  emit changed();

  InstallOptions options;
  options.http = with_abort(config_.http);
  run_detached([relay = relay_, copy = std::move(copy), options, state = quit_state()]() mutable {
    options.swap_lock = &state->swap;
    auto result = install_update(copy, options);
    if (!result.ok() && state->quitting) {
      // Ended by quitting: no failure, nothing to say.
      relay->post([](Updates& u) { u.install_stopped(); });
      return;
    }
    if (!result.ok()) {
      std::string line = "update install failed: " + result.error() + "\n";
      std::fputs(line.c_str(), stderr);
      std::fflush(stderr);
      relay->post([](Updates& u) { u.install_failed(translate_key("update.install_failed")); });
      return;
    }
    relay->post([copy](Updates& u) { u.finish_install(copy); });
  });
}

void Updates::finish_install(const Update& installed) {
  std::string path = restart_path(installed);
  if (auto ok = check_restart_possible(path); !ok) {
    install_failed(shown_error(ok.error()));
    return;
  }
  // `installing` stays set: the program is about to end.
  restart_(path);
}

void Updates::install_stopped() {
  installing_ = false;
  emit changed();
}

void Updates::install_failed(std::string text) {
  installing_ = false;
  message_ = std::move(text);
  emit changed();
}

void Updates::set_restart_handler(RestartHandler handler) {
  restart_ = handler ? std::move(handler) : RestartHandler(&Updates::quit_and_restart);
}

void Updates::quit_and_restart(const std::string& path) {
  auto* app = QCoreApplication::instance();
  if (!app) return;
  // Connected last, so it runs after every other quit hook.
  QObject::connect(
      app, &QCoreApplication::aboutToQuit, app,
      [path] {
        if (auto started = spawn_restart(path); !started) {
          std::string line = "the restart couldn't be started: " + started.error() + "\n";
          std::fputs(line.c_str(), stderr);
        }
      },
      Qt::SingleShotConnection);
  QCoreApplication::quit();
}

void Updates::prepare_for_quit() {
  auto state = quit_state();
  state->quitting = true;
  // An image swap under way finishes first; none starts after this.
  { std::lock_guard wait(state->swap); }
  // Aborted transfers end within a second; a worker stuck elsewhere is left.
  std::unique_lock lock(state->mutex);
  state->idle.wait_for(lock, std::chrono::seconds(1), [&] { return state->active == 0; });
}

}  // namespace tolva
