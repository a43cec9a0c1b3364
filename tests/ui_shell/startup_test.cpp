// The program binary: the fatal start-up path and a first start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

#include "store/database.h"
#include "support/temp_dir.h"

namespace tolva {
namespace {

namespace fs = std::filesystem;

class Binary : public ::testing::Test {
 protected:
  QProcessEnvironment environment(const fs::path& data_home) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", QString::fromStdString(data_home.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANGUAGE", "de");
    // A start that fails would tell the desktop's notification service.
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    return env;
  }

  test::TempDir dir;
};

TEST_F(Binary, UnopenableDatabaseEndsWithTheEnglishMessageAndFailureStatus) {
  // The data directory is a regular file: the folder cannot be created.
  const fs::path blocker = dir / "not-a-folder";
  std::ofstream(blocker) << "x";
  QProcess process;
  process.setProcessEnvironment(environment(blocker));
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(process.exitCode(), 0);
  const std::string err = process.readAllStandardError().toStdString();
  const std::string prefix =
      "Cannot open the database " + (blocker / "tolva" / "tolva.db").string() + ": ";
  EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
  // English even though the environment prefers German.
  EXPECT_NE(err.find("Database error: "), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

TEST_F(Binary, AFailedFirstLoadEndsWithTheEnglishMessageThoughTheSettingIsGerman) {
  // A newer schema whose tables no longer fit: migrations are skipped, the
  // first load fails, and the German setting is not applied yet.
  const fs::path db_path = dir / "tolva" / "tolva.db";
  {
    auto db = open_database(db_path);
    ASSERT_TRUE(db.ok());
    db->exec("INSERT OR REPLACE INTO setting(key, value) VALUES ('language', 'de')");
    db->exec("DROP TABLE entry");
    db->exec("PRAGMA user_version = 9");
  }
  QProcess process;
  process.setProcessEnvironment(environment(dir.path()));
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForFinished(10000));
  EXPECT_NE(process.exitCode(), 0);
  const std::string err = process.readAllStandardError().toStdString();
  EXPECT_EQ(err.rfind("Cannot open the database " + db_path.string() + ": Database error: ", 0), 0u)
      << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(Binary, FirstStartCreatesTheDatabaseAndKeepsRunning) {
  QProcess process;
  process.setProcessEnvironment(environment(dir.path()));
  process.start(TOLVA_BINARY, {});
  ASSERT_TRUE(process.waitForStarted(5000));
  // A loaded machine may take a while to get there: wait for the file, not
  // for a fixed time.
  const fs::path db = dir / "tolva" / "tolva.db";
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::is_regular_file(db) && process.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(fs::is_regular_file(db));
  EXPECT_FALSE(process.waitForFinished(1000)) << process.readAllStandardError().toStdString();
  process.terminate();
  if (!process.waitForFinished(5000)) {
    process.kill();
    process.waitForFinished(5000);
  }
}

TEST_F(Binary, AFirstStartKeepsTheDataPrivateWhateverTheUmask) {
  auto mode_of = [](const fs::path& p) -> int {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  for (mode_t mask : {mode_t{022}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    test::TempDir home;
    ASSERT_EQ(chmod(home.path().c_str(), 0755), 0);
    const fs::path data = home / "missing" / "share";
    const fs::path db = data / "tolva" / "tolva.db";
    QProcess process;
    process.setProcessEnvironment(environment(data));
    process.setChildProcessModifier([mask] { ::umask(mask); });
    process.start(TOLVA_BINARY, {});
    ASSERT_TRUE(process.waitForStarted(5000));
    // The journal files appear once the first load is done.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(fs::exists(db.string() + "-wal") && fs::exists(db.string() + "-shm")) &&
           process.state() == QProcess::Running && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(mode_of(home.path()), 0755);  // it existed
    EXPECT_EQ(mode_of(home / "missing"), 0700);
    EXPECT_EQ(mode_of(data), 0700);
    EXPECT_EQ(mode_of(data / "tolva"), 0700);
    for (const char* file : {"tolva.db", "tolva.db-wal", "tolva.db-shm", "tolva.lock"})
      EXPECT_EQ(mode_of(data / "tolva" / file), 0600) << file;
    process.terminate();
    if (!process.waitForFinished(5000)) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
}

}  // namespace
}  // namespace tolva
