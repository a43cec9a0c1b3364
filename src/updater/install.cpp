// Download, verification and swap of the application image, and the restart.
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "updater/install.h"
#include "updater/minisign.h"
#include "updater/sodium_library.h"

extern char** environ;

namespace tolva {

namespace {

namespace fs = std::filesystem;

std::string system_error(int err) { return std::error_code(err, std::system_category()).message(); }

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

std::string home_directory() {
  if (const char* home = env("HOME")) return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::string buf(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
      *found->pw_dir)
    return found->pw_dir;
  return {};
}

// Where the temporary directory may go, in order of preference.
std::vector<std::string> temp_locations(const std::string& image) {
  std::vector<std::string> out;
  const char* tmp = env("TMPDIR");
  out.emplace_back(tmp ? tmp : "/tmp");
  const char* xdg = env("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') {
    out.emplace_back(xdg);
  } else if (std::string home = home_directory(); !home.empty()) {
    out.push_back(home + "/.cache");
  }
  fs::path parent = fs::path(image).parent_path();
  out.push_back(parent.empty() ? std::string(".") : parent.string());
  return out;
}

std::string random_suffix(const SodiumLibrary& sodium) {
  static constexpr char alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string s(6, 'a');
  for (char& c : s) c = alphabet[sodium.random_uniform(sizeof alphabet - 1)];
  return s;
}

// A new 0700 directory in the first temporary location, or with `device`
// in the first on the image's file system.
Result<std::string> make_temp_dir(const SodiumLibrary& sodium, const std::string& image,
                                  std::optional<dev_t> device) {
  for (const std::string& location : temp_locations(image)) {
    std::string dir;
    for (int attempt = 0;; ++attempt) {
      if (attempt == 65536) return make_err(std::string("too many temporary files exist"));
      std::string candidate = location + "/current_app" + random_suffix(sodium);
      if (mkdir(candidate.c_str(), 0700) == 0) {
        dir = std::move(candidate);
        break;
      }
      if (errno != EEXIST) return make_err(system_error(errno));
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0) {
      int err = errno;
      rmdir(dir.c_str());
      return make_err(system_error(err));
    }
    if (!device || st.st_dev == *device) {
      if (chmod(dir.c_str(), 0700) != 0) {
        int err = errno;
        rmdir(dir.c_str());
        return make_err(system_error(err));
      }
      return dir;
    }
    rmdir(dir.c_str());
  }
  return make_err(std::string("temp directory is not on the same mount point as the AppImage"));
}

Result<void> write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return make_err(system_error(errno));
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

// Closes the descriptor on every path.
struct FileDescriptor {
  int fd;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
  Result<void> close_now() {
    int rc = close(std::exchange(fd, -1));
    if (rc != 0) return make_err(system_error(errno));
    return {};
  }
};

// Removes the temporary directory at the end of the install.
// Not copied: a copy that ends would take the folder with it.
struct TempDirRemoval {
  explicit TempDirRemoval(std::string folder) : dir(std::move(folder)) {}
  TempDirRemoval(const TempDirRemoval&) = delete;
  TempDirRemoval& operator=(const TempDirRemoval&) = delete;
  ~TempDirRemoval() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string dir;
};

// Streams the image into `path`, a new file, never holding it whole.
Result<void> download_image(const Update& update, const InstallOptions& options,
                            const std::string& path) {
  FileDescriptor file{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (file.fd < 0) return make_err(system_error(errno));
  TOLVA_TRY(status,
            http_get_to(update.download_url, update.headers, "application/octet-stream",
                        update.timeout, options.http, BodyLimit{options.size_limit, "the download"},
                        [&](std::string_view piece) { return write_all(file.fd, piece); }));
  if (status < 200 || status > 299)
    return make_err("Download request failed with status: " + std::to_string(status) + " " +
                    std::string(http_reason_phrase(status)));
  return file.close_now();
}

// Writes the downloaded image to `path` (a new file) whole: with `mode`
// given before the sync, so that what reaches the disk is runnable.
Result<void> write_image(const std::string& path, const std::string& downloaded, mode_t mode) {
  FileDescriptor from{open(downloaded.c_str(), O_RDONLY | O_CLOEXEC)};
  if (from.fd < 0) return make_err(system_error(errno));
  FileDescriptor to{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)};
  if (to.fd < 0) return make_err(system_error(errno));
  std::vector<char> buffer(1 << 16);
  while (true) {
    ssize_t n = read(from.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return make_err(system_error(errno));
    if (n == 0) break;
    if (auto w = write_all(to.fd, std::string_view(buffer.data(), static_cast<std::size_t>(n))); !w)
      return w;
  }
  if (fchmod(to.fd, mode) != 0 || fsync(to.fd) != 0) return make_err(system_error(errno));
  return to.close_now();
}

// Puts `next` in the place of `image` in one step. The exchange leaves the
// old image at `next`; where the file system cannot exchange, a rename over
// the image replaces it as whole, and the old one is gone at once.
Result<void> swap_into_place(const std::string& next, const std::string& image) {
  if (renameat2(AT_FDCWD, next.c_str(), AT_FDCWD, image.c_str(), RENAME_EXCHANGE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
    return make_err(system_error(errno));
  if (rename(next.c_str(), image.c_str()) != 0) return make_err(system_error(errno));
  return {};
}

// Makes the folder's new entries last; the swap is done whatever this says.
void sync_folder(const std::string& path) {
  fs::path parent = fs::path(path).parent_path();
  FileDescriptor dir{
      open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) (void)fsync(dir.fd);
}

}  // namespace

Result<void> install_update(const Update& update, const InstallOptions& options) {
  TOLVA_TRY(sodium, sodium_library());
  auto step = [&](InstallStep s) {
    if (options.before_step) options.before_step(s);
  };
  const std::string& image = update.executable_path;
  // The download goes to a file, never whole into memory, and is verified
  // from there. Its folder also takes the new image when it lies on the
  // image's file system, which a memory-backed /tmp does not.
  struct stat st {};
  std::optional<dev_t> image_device;
  if (stat(image.c_str(), &st) == 0) image_device = st.st_dev;
  step(InstallStep::DownloadFolder);
  TOLVA_TRY(download_dir, make_temp_dir(*sodium, image, image_device));
  TempDirRemoval download_removal{download_dir};
  const std::string downloaded = download_dir + "/download";
  step(InstallStep::Download);
  TOLVA_RETURN_IF_ERROR(download_image(update, options, downloaded));
  TOLVA_RETURN_IF_ERROR(
      verify_minisign_base64_file(update.public_key, update.signature, downloaded));
  if (update.format != "appimage")
    return make_err(std::string("Unsupported update format for the current target"));

  std::unique_lock<std::mutex> guard;
  if (options.swap_lock) guard = std::unique_lock<std::mutex>(*options.swap_lock);
  if (options.http.aborted && options.http.aborted())
    return make_err(std::string("the program is quitting"));

  if (stat(image.c_str(), &st) != 0) return make_err(system_error(errno));
  std::string dir = download_dir;
  std::optional<TempDirRemoval> swap_removal;
  if (image_device != st.st_dev) {
    step(InstallStep::SwapFolder);
    TOLVA_TRY(made, make_temp_dir(*sodium, image, st.st_dev));
    dir = made;
    swap_removal.emplace(made);
  }

  if (stat(image.c_str(), &st) != 0) return make_err(system_error(errno));
  const mode_t mode = st.st_mode & 07777;
  // Written where the backup belongs: the exchange leaves the old image there.
  const std::string backup = dir + "/current_app.AppImage";
  step(InstallStep::NewImage);
  TOLVA_RETURN_IF_ERROR(write_image(backup, downloaded, mode));
  step(InstallStep::Swap);
  TOLVA_RETURN_IF_ERROR(swap_into_place(backup, image));
  sync_folder(image);
  step(InstallStep::Removal);
  return {};
}

std::string restart_path(const Update& update) {
  if (const char* appimage = env("APPIMAGE")) return appimage;
  return update.executable_path;
}

Result<void> check_restart_possible(const std::string& path) {
  if (access(path.c_str(), X_OK) != 0) return make_err(system_error(errno));
  const char* search = env("PATH");
  std::string_view dirs = search ? search : "/bin:/usr/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t colon = dirs.find(':', start);
    std::string_view d =
        dirs.substr(start, colon == std::string_view::npos ? dirs.npos : colon - start);
    std::string sh = (d.empty() ? std::string(".") : std::string(d)) + "/sh";
    if (access(sh.c_str(), X_OK) == 0) return {};
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return make_err(system_error(ENOENT));
}

Result<void> spawn_restart(const std::string& path) {
  std::string sh = "sh", opt = "-c", script = "sleep 1; exec \"$0\"", arg = path;
  char* argv[] = {sh.data(), opt.data(), script.data(), arg.data(), nullptr};
  posix_spawnattr_t attr;
  if (int rc = posix_spawnattr_init(&attr); rc != 0) return make_err(system_error(rc));
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "sh", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return make_err(system_error(rc));
  return {};
}

}  // namespace tolva
