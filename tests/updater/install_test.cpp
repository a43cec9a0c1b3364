#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>

#include "support/env.h"
#include "support/files.h"
#include "support/local_server.h"
#include "support/minisign_key.h"
#include "support/temp_dir.h"
#include "updater/install.h"

namespace tolva::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Install : public ::testing::Test {
 protected:
  TempDir dir;
  LocalServer server;
  MinisignKey key{dir.path(), "release"};
  MinisignKey other{dir.path(), "other"};
  fs::path image = dir.path() / "app" / "tolva.AppImage";
  fs::path tmp = dir.path() / "tmp";
  std::string old_image = "#!/bin/sh\necho old\n";
  std::string new_image = "#!/bin/sh\necho new\n" + std::string(4096, '#') + "\n";
  EnvGuard tmpdir{"TMPDIR"}, cache{"XDG_CACHE_HOME"}, appimage{"APPIMAGE"};

  void SetUp() override {
    fs::create_directories(image.parent_path());
    fs::create_directories(tmp);
    fs::create_directories(dir.path() / "cache");
    write_file(image, old_image);
    chmod(image.c_str(), 0751);
    set_env("TMPDIR", tmp.string());
    set_env("XDG_CACHE_HOME", (dir.path() / "cache").string());
    unsetenv("APPIMAGE");
    write_file(dir.path() / "new.AppImage", new_image);
    server.set("/tolva.AppImage", Answer{200, "OK", new_image});
  }

  Update update(bool legacy = false) {
    Update u;
    u.version = "1.2.0";
    u.download_url = server.url("/tolva.AppImage");
    u.signature = key.sign_b64(dir.path() / "new.AppImage", legacy);
    u.format = "appimage";
    u.executable_path = image.string();
    u.public_key = key.public_b64();
    return u;
  }
  InstallOptions options() {
    InstallOptions o;
    o.http.connect_timeout = 2s;
    o.http.low_speed_time = 1s;
    return o;
  }
  mode_t mode_of(const fs::path& p) {
    struct stat st {};
    stat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  // Nothing left behind in the temporary locations.
  bool no_temp_dirs() {
    for (const auto& d : {tmp, dir.path() / "cache", image.parent_path()}) {
      if (!fs::exists(d)) continue;
      for (const auto& e : fs::directory_iterator(d))
        if (e.path().filename().string().rfind("current_app", 0) == 0) return false;
    }
    return true;
  }
  void expect_untouched() {
    EXPECT_EQ(read_file(image), old_image);
    EXPECT_EQ(mode_of(image), 0751u);
    EXPECT_TRUE(no_temp_dirs());
  }
};

TEST_F(Install, SwapsTheImageKeepingItsPermissionsAndRemovesTheBackup) {
  for (bool legacy : {false, true}) {
    write_file(image, old_image);
    chmod(image.c_str(), legacy ? 0700 : 0755);
    auto r = install_update(update(legacy), options());
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(read_file(image), new_image);
    EXPECT_EQ(mode_of(image), legacy ? 0700u : 0755u);
    EXPECT_TRUE(no_temp_dirs());
  }
  auto seen = server.seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.back().head.find("\r\nAccept: application/octet-stream"), std::string::npos);
  EXPECT_NE(seen.back().head.find("\r\nUser-Agent: tolva-updater/"), std::string::npos);
}

TEST_F(Install, FailuresBeforeTheSwapLeaveTheImageAsItWas) {
  struct Case {
    const char* what;
    std::function<void(Update&)> change;
    std::string expected;
  } cases[] = {
      {"404", [&](Update& u) { u.download_url = server.url("/missing"); },
       "Download request failed with status: 404 Not Found"},
      {"unknown status",
       [&](Update& u) {
         server.set("/odd", Answer{599, "Whatever", "x"});
         u.download_url = server.url("/odd");
       },
       "Download request failed with status: 599 <unknown status code>"},
      {"other key", [&](Update& u) { u.public_key = other.public_b64(); },
       "The signature was created with a different key than the one provided"},
      {"changed body",
       [&](Update& u) {
         server.set("/changed", Answer{200, "OK", new_image + "evil"});
         u.download_url = server.url("/changed");
       },
       "The signature verification failed"},
      {"nsis", [&](Update& u) { u.format = "nsis"; },
       "Unsupported update format for the current target"},
      {"missing image",
       [&](Update& u) { u.executable_path = (dir.path() / "app" / "gone").string(); },
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    Update u = update();
    c.change(u);
    auto r = install_update(u, options());
    ASSERT_FALSE(r.ok()) << c.what;
    EXPECT_EQ(r.error(), c.expected) << c.what;
    expect_untouched();
  }
}

TEST_F(Install, AStalledDownloadFailsWithTheClientsText) {
  server.set("/slow", Answer{200, "OK", new_image, true, true});
  Update u = update();
  u.download_url = server.url("/slow");
  auto r = install_update(u, options());
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("too slow"), std::string::npos) << r.error();
  expect_untouched();
}

TEST_F(Install, ADownloadOverTheBoundIsRefusedAndLeavesNothingBehind) {
  InstallOptions o = options();
  o.size_limit = 1000;  // the image is larger
  Answer unannounced{200, "OK", new_image};
  unannounced.no_length = true;
  server.set("/unannounced", unannounced);
  // Announced beyond the bound, then silence: refused at the announcement.
  Answer announced{200, "OK", std::string(100, 'x'), true, true};
  announced.announced_length = 2ull << 30;
  server.set("/announced", announced);
  for (const char* path : {"/tolva.AppImage", "/unannounced", "/announced"}) {
    SCOPED_TRACE(path);
    Update u = update();
    u.download_url = server.url(path);
    auto r = install_update(u, o);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "the download is larger than 1000 bytes");
    expect_untouched();
  }
  // The fixed bound holds without a shorter one.
  Answer beyond{200, "OK", "", true, true};  // headers only, then silence
  beyond.announced_length = image_size_limit + 1;
  server.set("/beyond", beyond);
  Update u = update();
  u.download_url = server.url("/beyond");
  auto r = install_update(u, options());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "the download is larger than 512 MiB");
  expect_untouched();
  // A status other than success is reported as such, whatever it announces.
  Answer missing{404, "Not Found", "", true, true};
  missing.announced_length = image_size_limit + 1;
  server.set("/missing-large", missing);
  u.download_url = server.url("/missing-large");
  auto status = install_update(u, options());
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "Download request failed with status: 404 Not Found");
  // An image of exactly the bound installs.
  o.size_limit = new_image.size();
  auto at_bound = install_update(update(), o);
  ASSERT_TRUE(at_bound.ok()) << at_bound.error();
  EXPECT_EQ(read_file(image), new_image);
  EXPECT_TRUE(no_temp_dirs());
}

TEST_F(Install, ATricklingDownloadEndsAtTheLowSpeedLimit) {
  Answer trickling{200, "OK", new_image};
  trickling.trickle = 10ms;  // about 100 bytes a second
  server.set("/trickle", trickling);
  Update u = update();
  u.download_url = server.url("/trickle");
  InstallOptions o = options();  // the lowest speed as given, over a shorter time
  ASSERT_EQ(o.http.low_speed_bytes, download_min_speed);
  auto start = std::chrono::steady_clock::now();
  auto r = install_update(u, o);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("too slow"), std::string::npos) << r.error();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
  expect_untouched();
}

// Whether this process holds `file` open.
bool open_here(const fs::path& file) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code link;
    if (fs::read_symlink(e.path(), link) == file) return true;
  }
  return false;
}

// Whether a temporary folder under `location` holds the whole download of
// `size` bytes, written and closed: its transfer has ended.
bool download_done(const fs::path& location, std::uintmax_t size) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(location, ec)) {
    if (e.path().filename() != "download" || !e.is_regular_file(ec) || e.file_size(ec) != size)
      continue;
    const fs::path file = fs::canonical(e.path(), ec);
    if (!ec && !open_here(file)) return true;
  }
  return false;
}

TEST_F(Install, NoSwapStartsOnceQuittingHasBegun) {
  std::mutex lock;
  InstallOptions o = options();
  o.swap_lock = &lock;
  std::atomic<bool> quitting{false};
  o.http.aborted = [&] { return quitting.load(); };
  // The download is done before quitting begins; the swap is refused after.
  std::unique_lock held(lock);
  Result<void> result;
  std::thread worker([&] { result = install_update(update(), o); });
  const auto until = std::chrono::steady_clock::now() + 20s;
  bool downloaded = false;
  while (!(downloaded = download_done(tmp, new_image.size())) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  quitting = true;
  held.unlock();
  worker.join();
  ASSERT_TRUE(downloaded);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "the program is quitting") << "refused at the swap";
  expect_untouched();
}

TEST_F(Install, UsesTheImagesOwnFolderWhenTheOthersAreOnAnotherFileSystem) {
  struct stat shm {
  }, here{};
  if (stat("/dev/shm", &shm) != 0 || stat(dir.path().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system";
  TempDir other_fs("/dev/shm");
  set_env("TMPDIR", other_fs.path().string());
  set_env("XDG_CACHE_HOME", other_fs.path().string());
  auto r = install_update(update(), options());
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(read_file(image), new_image);
  EXPECT_TRUE(fs::is_empty(other_fs.path()));
  EXPECT_TRUE(no_temp_dirs());

  // The image's folder refuses the directory as well: nothing changes.
  if (geteuid() == 0) return;  // root writes anywhere
  write_file(image, old_image);
  chmod(image.c_str(), 0751);
  chmod(image.parent_path().c_str(), 0555);
  auto refused = install_update(update(), options());
  chmod(image.parent_path().c_str(), 0755);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Permission denied");
  expect_untouched();
}

TEST_F(Install, NoCandidateFolderOnTheImagesFileSystem) {
  // The image is a link into another file system; no candidate folder, not
  // even the link's own, lies there.
  struct stat shm {
  }, here{};
  if (stat("/dev/shm", &shm) != 0 || stat(dir.path().c_str(), &here) != 0 ||
      shm.st_dev == here.st_dev)
    GTEST_SKIP() << "no second file system";
  TempDir other_fs("/dev/shm");
  fs::path target = other_fs.path() / "tolva.AppImage";
  write_file(target, old_image);
  fs::remove(image);
  fs::create_symlink(target, image);
  auto r = install_update(update(), options());
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "temp directory is not on the same mount point as the AppImage");
  EXPECT_EQ(read_file(target), old_image);
  EXPECT_TRUE(fs::is_symlink(image));
  EXPECT_TRUE(no_temp_dirs());
}

// Whether a temporary folder holds a file of `size` bytes (the download).
bool holds_file_of_size(const fs::path& location, std::uintmax_t size) {
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(location, ec))
    if (e.is_regular_file(ec) && e.file_size(ec) == size) return true;
  return false;
}

TEST_F(Install, AFailedWriteOfTheNewImageLeavesTheOldOne) {
  // A file size limit below the new image makes a write fail mid-way: first
  // that of the download, then, set once the download is in, that of the image.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  auto r = install_update(update(), options());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "File too large");
  expect_untouched();

  std::mutex lock;
  InstallOptions o = options();
  o.swap_lock = &lock;
  std::unique_lock held(lock);
  Result<void> result;
  std::thread worker([&] { result = install_update(update(), o); });
  const auto until = std::chrono::steady_clock::now() + 20s;
  bool arrived = false;
  while (!(arrived = holds_file_of_size(tmp, new_image.size())) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(5ms);
  // Only once the whole download is in may the limit come: set earlier, it
  // would fail the download, not the write of the image.
  if (arrived) setrlimit(RLIMIT_FSIZE, &small);
  held.unlock();
  worker.join();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  ASSERT_TRUE(arrived) << "the download did not arrive within 20 s";
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "File too large");
  expect_untouched();
}

TEST_F(Install, AFailedBackupRenameRemovesTheTemporaryFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root renames anywhere";
  // The temporary folder can be made, but the image cannot leave its folder.
  chmod(image.parent_path().c_str(), 0555);
  auto r = install_update(update(), options());
  chmod(image.parent_path().c_str(), 0755);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), "Permission denied");
  expect_untouched();
  EXPECT_TRUE(fs::is_empty(tmp));
}

// What the image prints when it runs.
std::string run_output(const fs::path& image) {
  std::string out;
  if (FILE* p = popen(("'" + image.string() + "' 2>&1").c_str(), "r")) {
    char buffer[256];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

TEST_F(Install, AWholeImageIsAtThePathWhereverTheInstallIsCutOff) {
  // Once through, so that the HTTP client and libsodium are loaded before
  // the processes that are cut off are forked.
  ASSERT_TRUE(install_update(update(), options()).ok());
  struct stat shm {
  }, here{};
  const bool second_fs = stat("/dev/shm", &shm) == 0 && stat(dir.path().c_str(), &here) == 0 &&
                         shm.st_dev != here.st_dev;
  std::optional<TempDir> other_fs;
  if (second_fs) other_fs.emplace("/dev/shm");
  // Before each step a kill or a power cut ends the process; only the swap
  // puts the new image there.
  struct Case {
    InstallStep before;
    bool new_one;
  } cases[] = {
      {InstallStep::DownloadFolder, false}, {InstallStep::Download, false},
      {InstallStep::SwapFolder, false},     {InstallStep::NewImage, false},
      {InstallStep::Swap, false},           {InstallStep::Removal, true},
  };
  constexpr int kCutOff = 42;
  for (bool elsewhere : {false, true}) {
    // A download on another file system needs a folder of its own for the
    // swap. It goes there when the image was not found as the install began
    // (it comes back as the download starts).
    if (elsewhere && !second_fs) continue;
    set_env("TMPDIR", elsewhere ? other_fs->path().string() : tmp.string());
    for (const Case& c : cases) {
      if (c.before == InstallStep::SwapFolder && !elsewhere) continue;
      SCOPED_TRACE(testing::Message() << "before step " << static_cast<int>(c.before)
                                      << (elsewhere ? ", download elsewhere" : ""));
      const Update u = update();
      fs::remove(image);
      auto put_old_image = [&] {
        write_file(image, old_image);
        chmod(image.c_str(), 0751);
      };
      if (!elsewhere) put_old_image();
      InstallOptions o = options();
      o.before_step = [&](InstallStep step) {
        if (step == InstallStep::DownloadFolder && !fs::exists(image)) put_old_image();
        if (step == c.before) _exit(kCutOff);
      };
      const pid_t child = fork();
      ASSERT_NE(child, -1);
      if (child == 0) {
        auto r = install_update(u, o);
        if (!r.ok()) std::fprintf(stderr, "%s\n", r.error().c_str());
        _exit(r.ok() ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), kCutOff) << "the step was not reached";
      EXPECT_EQ(read_file(image), c.new_one ? new_image : old_image);
      EXPECT_EQ(mode_of(image), 0751u);
      EXPECT_EQ(run_output(image), c.new_one ? "new\n" : "old\n");
      // What the cut-off install left behind goes before the next one.
      for (const fs::path& d :
           {tmp, dir.path() / "cache", image.parent_path(), elsewhere ? other_fs->path() : tmp})
        for (const auto& e : fs::directory_iterator(d))
          if (e.path().filename().string().rfind("current_app", 0) == 0) fs::remove_all(e.path());
    }
  }
}

TEST_F(Install, ARestrictiveUmaskNeitherBlocksTheSwapNorChangesTheBits) {
  // The folder is set to 0700 and the file to the old bits whatever the umask.
  Update u = update();
  mode_t old_mask = umask(0777);
  auto r = install_update(u, options());
  umask(old_mask);
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(read_file(image), new_image);
  EXPECT_EQ(mode_of(image), 0751u);
  EXPECT_TRUE(no_temp_dirs());
}

TEST(Restart, RunsAppImageWhenSetElseTheWrittenPath) {
  EnvGuard guard("APPIMAGE");
  Update u;
  u.executable_path = "/opt/tolva.AppImage";
  unsetenv("APPIMAGE");
  EXPECT_EQ(restart_path(u), "/opt/tolva.AppImage");
  setenv("APPIMAGE", "/home/me/Apps/tolva.AppImage", 1);
  EXPECT_EQ(restart_path(u), "/home/me/Apps/tolva.AppImage");
}

TEST(Restart, StartsTheNewImageThroughShAfterASecond) {
  TempDir dir;
  fs::path marker = dir.path() / "started";
  fs::path script = dir.path() / "new image";  // a blank in the path
  write_file(script, "#!/bin/sh\necho \"$0\" > '" + marker.string() + "'\n");
  chmod(script.c_str(), 0755);
  ASSERT_TRUE(check_restart_possible(script.string()).ok());
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(spawn_restart(script.string()).ok());
  while (!fs::exists(marker) && std::chrono::steady_clock::now() - start < 10s)
    std::this_thread::sleep_for(20ms);
  ASSERT_TRUE(fs::exists(marker));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
  // The script writes its line a moment after it made the file.
  const std::string line = script.string() + "\n";
  while (read_file(marker) != line && std::chrono::steady_clock::now() - start < 10s)
    std::this_thread::sleep_for(5ms);
  EXPECT_EQ(read_file(marker), line);

  auto missing = check_restart_possible((dir.path() / "nothing").string());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace tolva::test
