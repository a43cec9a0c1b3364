#pragma once
// The install of a newer release: the download of the application image,
// its verification, the swap of the image, and the restart. Plain blocking
// code for a worker thread.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "updater/check.h"
#include "updater/http.h"
#include "util/result.h"

namespace tolva {

// The largest application image that is read.
inline constexpr std::uint64_t image_size_limit = std::uint64_t{512} << 20;  // 512 MiB

// The steps of an install that change files, in their order.
enum class InstallStep {
  DownloadFolder,  // the temporary folder is made
  Download,        // the image is downloaded into it
  SwapFolder,      // a second one on the image's file system, when the first is not
  NewImage,        // the new image is written there whole, with the old one's bits
  Swap,            // it takes the old image's place in one rename
  Removal,         // the temporary folders go, the old image with them
};

struct InstallOptions {
  HttpOptions http;
  // A larger image is refused while it downloads.
  std::uint64_t size_limit = image_size_limit;
  // Held while the image is swapped, so that quitting can wait for a swap to
  // end and no swap starts once http.aborted() is true.
  std::mutex* swap_lock = nullptr;
  // Called before each step; tests end the process there, as a power cut would.
  std::function<void(InstallStep)> before_step;
};

// Downloads the new image into a temporary folder (never whole into
// memory), verifies it from there, writes it whole and synced beside the
// backup's place on the image's file system and puts it in the place of the
// old one in one rename, so that a whole image is at the path at every
// moment. On failure the running image is as it was, and the temporary
// folders are gone.
Result<void> install_update(const Update& update, const InstallOptions& options);

// The new image to start: APPIMAGE when set, else where it was written.
std::string restart_path(const Update& update);
// Whether `path` can be started by the restart command (checked before the
// program begins to quit); the error is the system's text.
Result<void> check_restart_possible(const std::string& path);
// Starts sh -c 'sleep 1; exec "$0"' <path> without waiting for it.
Result<void> spawn_restart(const std::string& path);

}  // namespace tolva
