/*
 * Exercises the Updates model against a local HTTP server. Each test sets the manifest the server
 * answers, starts a check or an install, and spins the Qt event loop until the model's checking or
 * installing flag drops. It then inspects update(), message(), checked() and how often changed was
 * emitted. The UpdatesModel fixture points TMPDIR and XDG_CACHE_HOME at a temporary directory and
 * unsets APPIMAGE; UpdatesInstall adds a real signing key and a served image so an install can
 * finish. The last test runs the restart probe as a child process, and main builds the
 * QCoreApplication first so every test has an application for its event loop.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "i18n/i18n.h"
#include "support/env.h"
#include "support/files.h"
#include "support/local_server.h"
#include "support/minisign_key.h"
#include "support/temp_dir.h"
#include "ui/updates/updates.h"

namespace tolva::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the event loop until `done`, for at most `limit`.
bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 15s) {
  // qWaitFor keeps processing events while it polls `done`, so queued results from the model can
  // land; it returns false when the limit passes, which callers turn into an ASSERT failure (15s
  // becomes 15000 ms).
  return QTest::qWaitFor(done, static_cast<int>(limit.count()));
}

using Clock = std::chrono::steady_clock;

// When the model's first check began, taken as it says so.
struct FirstCheck {
  // The model is the connection's context, so the lambda is dropped with the model; only the first
  // emission that finds checking() true sets `at`, so later checks never move it.
  explicit FirstCheck(Updates& u) {
    QObject::connect(&u, &Updates::changed, &u, [this, &u] {
      if (u.checking() && !at) at = Clock::now();
    });
  }
  // Stays empty until a changed emission sees a running check.
  std::optional<Clock::time_point> at;
};

// Builds a manifest with one linux-x86_64 entry; the notes carry markup so a test can see they are
// kept as given, and the default address uses the reserved .invalid domain, which never resolves.
std::string manifest(const std::string& version, const std::string& url = "https://h.invalid/a",
                     const std::string& signature = "S") {
  return R"({"version":")" + version +
         R"(","notes":"<i>notes</i>","platforms":{"linux-x86_64":{"url":")" + url +
         R"(","signature":")" + signature + R"(","format":"appimage"}}})";
}

class UpdatesModel : public ::testing::Test {
 protected:
  LocalServer server;
  TempDir dir;
  EnvGuard appimage{"APPIMAGE"}, tmpdir{"TMPDIR"}, cache{"XDG_CACHE_HOME"};

  // With APPIMAGE unset, the restart targets the executable path rather than a launcher (see
  // RestartRunsAppImageWhenSet); TMPDIR and XDG_CACHE_HOME point into dir so any temporary or
  // cache file the model writes goes away with it.
  void SetUp() override {
    unsetenv("APPIMAGE");
    set_env("TMPDIR", dir.path().string());
    set_env("XDG_CACHE_HOME", dir.path().string());
  }

  // The 2 s connect timeout and the 1 s low-speed window let a stalled server end a check within a
  // couple of seconds; executable_path is the file UpdatesInstall writes as the running image.
  UpdatesConfig config() {
    UpdatesConfig c;
    c.endpoint = server.url("/latest.json");
    c.public_key = "KEY";
    c.executable_path = (dir.path() / "tolva.AppImage").string();
    c.http.connect_timeout = 2s;
    c.http.low_speed_time = 1s;
    return c;
  }
  void serve(int status, const std::string& body) {
    // Only the reason phrase depends on the status: 200 gets "OK" and anything else "Other".
    server.set("/latest.json", Answer{status, status == 200 ? "OK" : "Other", body});
  }
  // Runs one check to its end.
  void check(Updates& u, bool manual) {
    // checking() must already be true when check() returns, so the work runs asynchronously, and
    // its end is seen only by the flag dropping while the loop runs.
    u.check(manual);
    ASSERT_TRUE(u.checking());
    ASSERT_TRUE(wait_until([&] { return !u.checking(); }));
  }
};

TEST_F(UpdatesModel, StartsEmpty) {
  Updates u(config());
  EXPECT_FALSE(u.update());
  EXPECT_FALSE(u.message());
  EXPECT_FALSE(u.checking());
  EXPECT_FALSE(u.installing());
  EXPECT_FALSE(u.checked());
}

// Each check emits changed twice, once at its start and once at its end, so the spy reads 2 after
// one check and 4 after two; the observer tied to `context` is disconnected once `context` is
// deleted and stays at 2.
TEST_F(UpdatesModel, ACheckFindsANewerReleaseAndNotifiesAtStartAndEnd) {
  serve(200, manifest("1.2.0"));
  Updates u(config());
  QSignalSpy spy(&u, &Updates::changed);
  // An observer whose context goes hears no more.
  int observed = 0;
  auto* context = new QObject;
  QObject::connect(&u, &Updates::changed, context, [&] { ++observed; });
  check(u, true);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_EQ(observed, 2);
  ASSERT_TRUE(u.update());
  EXPECT_EQ(u.update()->version, "1.2.0");
  EXPECT_EQ(u.update()->notes, "<i>notes</i>");  // kept as text
  EXPECT_TRUE(u.checked());
  EXPECT_FALSE(u.message());
  delete context;
  check(u, false);
  EXPECT_EQ(spy.count(), 4);
  EXPECT_EQ(observed, 2);
}

// Each round first sets up a known 1.3.0 update, then answers with an older release, a pre-release
// or a 204; every one of them must drop the update while still counting as a successful check.
TEST_F(UpdatesModel, NoNewerReleaseClearsAKnownUpdate) {
  Updates u(config());
  serve(200, manifest("1.2.0"));
  check(u, false);
  ASSERT_TRUE(u.update());
  for (auto [status, body] :
       {std::pair{200, manifest("1.1.0")}, {200, manifest("1.1.0-beta.1")}, {204, std::string()}}) {
    serve(200, manifest("1.3.0"));
    check(u, false);
    ASSERT_TRUE(u.update());
    EXPECT_EQ(u.update()->version, "1.3.0");
    serve(status, body);
    check(u, false);
    EXPECT_FALSE(u.update()) << body;
    EXPECT_TRUE(u.checked());
  }
}

// Each piece arrives 20 ms apart, so a lowest speed of 1 byte per window is always met; only
// check_time_limit (300 ms here) can end the check, and the failure text carries "timed out".
TEST_F(UpdatesModel, ATricklingServerEndsTheCheckAtItsTimeLimit) {
  Answer trickling{200, "OK", manifest("1.2.0")};
  trickling.trickle = 20ms;
  server.set("/latest.json", trickling);
  UpdatesConfig c = config();
  c.http.low_speed_bytes = 1;  // fast enough for any lowest speed
  c.check_time_limit = 300ms;
  Updates u(c);
  check(u, true);
  ASSERT_TRUE(u.message());
  EXPECT_EQ(u.message()->rfind("Couldn't check for updates: ", 0), 0u) << *u.message();
  EXPECT_NE(u.message()->find("timed out"), std::string::npos) << *u.message();
  EXPECT_FALSE(u.update());
  EXPECT_FALSE(u.checked());
  // The default config takes its limit from the shared check_time_limit constant.
  EXPECT_EQ(UpdatesConfig().check_time_limit, check_time_limit);
}

// A manual failure shows update.check_failed with the client's text in its error slot. A scheduled
// success then sets checked() but leaves the old text, while a manual check clears it as soon as
// check(true) returns, before any answer arrives.
TEST_F(UpdatesModel, AManualFailureShowsTheTranslatedMessage) {
  serve(404, "");
  Updates u(config());
  check(u, true);
  ASSERT_TRUE(u.message());
  EXPECT_EQ(*u.message(),
            "Couldn't check for updates: Could not fetch a valid release JSON from the remote");
  EXPECT_EQ(*u.message(),
            translate_key("update.check_failed",
                          {{"error", "Could not fetch a valid release JSON from the remote"}}));
  EXPECT_FALSE(u.checked());
  // A scheduled success keeps the old text; a manual check clears it at its start.
  serve(200, manifest("1.0.0"));
  check(u, false);
  EXPECT_TRUE(u.message());
  EXPECT_TRUE(u.checked());
  u.check(true);
  EXPECT_FALSE(u.message());
  ASSERT_TRUE(wait_until([&] { return !u.checking(); }));
  EXPECT_FALSE(u.message());
}

// Each case fails only when parsed or validated after a successful fetch; the message must start
// with the translated prefix plus the reader's text and stay bounded, with up to three bytes per
// shown character because shown_error_chars counts characters.
TEST_F(UpdatesModel, AManifestThatFailsOnlyLaterOrAtLengthIsAManualFailureOfBoundedText) {
  // An empty error slot leaves just the translated prefix, so prefix plus c.error_starts is what
  // the message must begin with.
  const std::string check_failed = translate_key("update.check_failed", {{"error", ""}});
  struct Case {
    const char* what;
    std::string body;
    std::string error_starts;
  } cases[] = {
      // The install would never fetch it: refused now, not at the install.
      {"a file address", manifest("1.2.0", "file:///etc/passwd"), "invalid value for `url`: "},
      {"a number of 900,000 digits", R"({"x":)" + std::string(900'000, '9') + "}",
       "[json.exception.out_of_range.406] number overflow parsing '999"},
      // A quoted key does not turn the text around.
      {"a direction control", R"({"version":"2.0.0","platforms":{"\u202eevil":1}})",
       "invalid type: expected a JSON object for the platform `evil`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    serve(200, c.body);
    Updates u(config());
    check(u, true);
    EXPECT_FALSE(u.update());
    ASSERT_TRUE(u.message());
    const std::string& message = *u.message();
    EXPECT_EQ(message.rfind(check_failed + c.error_starts, 0), 0u) << message.substr(0, 400);
    EXPECT_LE(message.size(), check_failed.size() + 3 * shown_error_chars);
  }
}

// A failed scheduled check still emits at its start and end, but it sets no message and keeps both
// the known 1.2.0 update and checked().
TEST_F(UpdatesModel, AScheduledFailureShowsNothingAndChangesNothing) {
  Updates u(config());
  serve(200, manifest("1.2.0"));
  check(u, false);
  serve(200, "{broken");
  QSignalSpy spy(&u, &Updates::changed);
  check(u, false);
  EXPECT_EQ(spy.count(), 2);
  EXPECT_FALSE(u.message());
  ASSERT_TRUE(u.update());
  EXPECT_EQ(u.update()->version, "1.2.0");
  EXPECT_TRUE(u.checked());
}

TEST_F(UpdatesModel, ChecksAreExclusiveAndAStalledServerEndsTheCheck) {
  // Stalls after the head with no body, so the check ends only when the 1 s low-speed window runs
  // out.
  server.set("/latest.json", Answer{200, "OK", "", true, false});
  Updates u(config());
  u.check(false);
  ASSERT_TRUE(u.checking());
  QSignalSpy spy(&u, &Updates::changed);
  // While one check runs, further calls of either kind return without a signal, and the server
  // sees a single request.
  u.check(true);  // refused: the scheduled check runs
  u.check(false);
  EXPECT_EQ(spy.count(), 0);
  ASSERT_TRUE(wait_until([&] { return !u.checking(); }));
  EXPECT_FALSE(u.message());  // the failed check was the scheduled one
  EXPECT_FALSE(u.checked());
  EXPECT_EQ(server.seen().size(), 1u);
}

// install() without a known update does nothing and emits nothing.
TEST_F(UpdatesModel, InstallNeedsAnUpdateAndIsExclusive) {
  Updates u(config());
  QSignalSpy spy(&u, &Updates::changed);
  u.install();
  EXPECT_FALSE(u.installing());
  EXPECT_EQ(spy.count(), 0);

  // A download that stalls keeps the install under way until the low-speed
  // limit ends it (half of this arrives, well under the lowest speed).
  server.set("/image", Answer{200, "OK", std::string(2000, 'x'), true, true});
  // The manifest points at the stalling image, so once the check has run the install has an update
  // to fetch.
  serve(200, manifest("1.2.0", server.url("/image")));
  check(u, true);
  spy.clear();
  ::testing::internal::CaptureStderr();
  // Starting an install emits changed once; while it runs, further installs and both kinds of
  // check are refused silently, so the count stays at 1 and checking() stays false.
  u.install();
  EXPECT_TRUE(u.installing());
  EXPECT_EQ(spy.count(), 1);
  u.install();
  u.check(true);
  u.check(false);
  EXPECT_EQ(spy.count(), 1);
  EXPECT_FALSE(u.checking());
  // When the install fails, the details go to stderr with the "update install failed: " prefix,
  // the user sees only the translated install_failed text, and the update stays offered.
  ASSERT_TRUE(wait_until([&] { return !u.installing(); }));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.rfind("update install failed: ", 0), 0u) << err;
  ASSERT_TRUE(u.message());
  EXPECT_EQ(*u.message(), translate_key("update.install_failed"));
  EXPECT_EQ(*u.message(), "The update couldn't be installed. Try again in a moment.");
  ASSERT_TRUE(u.update());  // offered again
}

// The check that is running stalls, while the install's /missing address gets a 404; the install
// still starts, and stderr holds exactly its line, so the scheduled check's failure writes nothing
// there.
TEST_F(UpdatesModel, AnInstallMayStartWhileACheckRunsAndTheCheckStillLands) {
  Updates u(config());
  serve(200, manifest("1.2.0", server.url("/missing")));
  check(u, false);
  server.set("/latest.json", Answer{200, "OK", "", true, false});
  u.check(false);
  ::testing::internal::CaptureStderr();
  u.install();
  EXPECT_TRUE(u.installing());
  ASSERT_TRUE(wait_until([&] { return !u.installing() && !u.checking(); }));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "update install failed: Download request failed with status: 404 Not Found\n");
}

// Signs a file whose bytes equal the served image, so a real check followed by an install
// downloads, verifies and writes the new image.
class UpdatesInstall : public UpdatesModel {
 protected:
  MinisignKey key{dir.path(), "release"};
  fs::path image = dir.path() / "tolva.AppImage";
  std::string new_image = "#!/bin/sh\necho new\n";

  void SetUp() override {
    UpdatesModel::SetUp();
    // The old image is made executable, so replacing it keeps a file that can be started.
    write_file(image, "#!/bin/sh\necho old\n");
    chmod(image.c_str(), 0755);
    write_file(dir.path() / "new", new_image);
    server.set("/image", Answer{200, "OK", new_image});
    serve(200, manifest("1.2.0", server.url("/image"), key.sign_b64(dir.path() / "new", false)));
  }
  UpdatesConfig config() {
    UpdatesConfig c = UpdatesModel::config();
    // Swaps the fixture's placeholder key for the matching public key, so verification succeeds.
    c.public_key = key.public_b64();
    return c;
  }
};

// On success the restart handler gets the replaced image's path on the thread that created the
// model; the image holds the new bytes, no message is set, and installing() stays true because the
// program is expected to end next.
TEST_F(UpdatesInstall, SuccessHandsTheNewImageToTheRestartOnTheUiThread) {
  Updates u(config());
  check(u, true);
  ASSERT_TRUE(u.update());
  std::vector<std::string> restarts;
  Qt::HANDLE ui = QThread::currentThreadId();
  bool on_ui = false;
  u.set_restart_handler([&](const std::string& path) {
    restarts.push_back(path);
    on_ui = QThread::currentThreadId() == ui;
  });
  u.install();
  ASSERT_TRUE(wait_until([&] { return !restarts.empty(); }));
  EXPECT_TRUE(on_ui);
  EXPECT_EQ(restarts, std::vector<std::string>{image.string()});
  EXPECT_EQ(read_file(image), new_image);
  EXPECT_TRUE(u.installing());  // the program ends next
  EXPECT_FALSE(u.message());
}

TEST_F(UpdatesInstall, RestartRunsAppImageWhenSet) {
  fs::path launcher = dir.path() / "launcher.AppImage";
  write_file(launcher, "#!/bin/sh\n");
  chmod(launcher.c_str(), 0755);
  Updates u(config());
  check(u, true);
  // APPIMAGE is set only after the check and before install(), yet the restart goes to the
  // launcher, so the variable is read when the install restarts.
  set_env("APPIMAGE", launcher.string());
  std::string started;
  u.set_restart_handler([&](const std::string& path) { started = path; });
  u.install();
  ASSERT_TRUE(wait_until([&] { return !started.empty(); }));
  EXPECT_EQ(started, launcher.string());
}

// When the restart target does not exist, the handler is never called and nothing reaches stderr;
// the message is the system's own error text, and the image has already been replaced.
TEST_F(UpdatesInstall, ARestartThatCannotStartShowsTheSystemsText) {
  Updates u(config());
  check(u, true);
  set_env("APPIMAGE", (dir.path() / "nowhere").string());
  bool called = false;
  u.set_restart_handler([&](const std::string&) { called = true; });
  ::testing::internal::CaptureStderr();
  u.install();
  ASSERT_TRUE(wait_until([&] { return !u.installing(); }));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(called);
  EXPECT_EQ(u.message(), std::optional<std::string>("No such file or directory"));
  EXPECT_EQ(read_file(image), new_image);
}

// With 100 ms delays, at least three requests must arrive, the first no earlier than first_check.
// Deleting the model during a stalled check must let that check end at its 600 ms limit without
// touching the model, and no timer may outlive it.
TEST_F(UpdatesModel, PeriodicChecksRunUntilTheModelIsGone) {
  serve(200, manifest("1.0.0"));
  UpdatesConfig c = config();
  c.first_check = 100ms;
  c.check_interval = 100ms;
  c.check_time_limit = 600ms;  // ends the stalled check below
  auto* u = new Updates(c);
  FirstCheck first(*u);
  const auto start = Clock::now();
  u->start_periodic_checks();
  u->start_periodic_checks();  // once only
  // The timer is a child of the model; a second start adds no child.
  EXPECT_EQ(u->findChildren<QTimer*>().size(), 1u);
  ASSERT_TRUE(wait_until([&] { return server.seen().size() >= 3; }, 5s));
  ASSERT_TRUE(first.at);
  EXPECT_GE(*first.at - start, c.first_check) << "not before its time";
  EXPECT_TRUE(u->checked());
  EXPECT_FALSE(u->message());
  // A check still running when the model goes is dropped: every request
  // from here on stalls.
  server.set("/latest.json", Answer{200, "OK", "", true, false});
  const std::size_t answered = server.seen().size();
  ASSERT_TRUE(wait_until([&] { return server.seen().size() > answered; }, 5s));
  ASSERT_TRUE(u->checking());
  delete u;
  // The check ends at its time limit, and its outcome finds no model.
  ASSERT_TRUE(wait_until([&] { return server.hung_up() == server.seen().size(); }, 5s));
  const std::size_t seen = server.seen().size();
  // Three intervals more bring no check.
  QTest::qWait(static_cast<int>(3 * c.check_interval.count()));
  EXPECT_EQ(server.seen().size(), seen);
}

// Checks the default delays of 8 s and 6 h on the model's own timer. Then, in three fresh models,
// the first check must start no sooner than 300 ms and make exactly one request, after which the
// same timer repeats at check_interval.
TEST_F(UpdatesModel, TheScheduleWaitsEightSecondsThenSixHoursAndNeverFiresEarly) {
  // The program's own schedule, as the model's timer takes it.
  UpdatesConfig defaults;
  EXPECT_EQ(defaults.first_check, 8s);
  EXPECT_EQ(defaults.check_interval, 21600s);
  {
    Updates u(defaults);
    u.start_periodic_checks();
    QTimer* timer = u.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 8000);
    // A coarse timer may fire up to 5 % early.
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  }
  // A shorter one, seen to run: never before its time, then the interval.
  serve(200, manifest("1.0.0"));
  UpdatesConfig c = config();
  c.first_check = 300ms;
  c.check_interval = 1h;
  for (int round = 0; round < 3; ++round) {
    Updates u(c);
    FirstCheck first(u);
    std::size_t before = server.seen().size();
    const auto start = Clock::now();
    u.start_periodic_checks();
    ASSERT_TRUE(wait_until([&] { return first.at.has_value(); }, 5s));
    EXPECT_GE(*first.at - start, c.first_check) << round;
    ASSERT_TRUE(wait_until([&] { return !u.checking(); }));
    EXPECT_EQ(server.seen().size(), before + 1);
    QTimer* timer = u.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_FALSE(timer->isSingleShot());
    EXPECT_EQ(std::chrono::milliseconds(timer->interval()), c.check_interval);
  }
}

// The probe runs the default restart in its own process. The log must read the quit hook, then the
// probe's own exit 0, then the new image, so the image starts only after the program has ended
// with status 0.
TEST(Restart, QuitHooksRunThenTheNewImageStartsAndTheProgramEndsWithZero) {
  TempDir dir;
  fs::path log = dir.path() / "log";
  fs::path image = dir.path() / "new image";
  write_file(image, "#!/bin/sh\necho \"started $0\" >> '" + log.string() + "'\n");
  chmod(image.c_str(), 0755);
  // Every path is single-quoted because the image's name holds a space.
  std::string command =
      std::string("'") + RESTART_PROBE + "' '" + image.string() + "' '" + log.string() + "'";
  auto start = std::chrono::steady_clock::now();
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // system() returns when the probe exits, and the new image writes later, so the log is polled.
  ASSERT_TRUE(wait_until([&] { return read_file(log).find("started") != std::string::npos; }));
  // At least 900 ms must pass between launching the probe and the new image writing its line.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  EXPECT_EQ(read_file(log), "quit hook\nexit 0\nstarted " + image.string() + "\n");
}

}  // namespace
}  // namespace tolva::test

// The application must exist before any test runs, because wait_until and the model's timers need
// its event loop.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
