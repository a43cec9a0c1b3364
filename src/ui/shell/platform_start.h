#pragma once
// The start of the application's window system, with its failure caught.
// Where the window system cannot be reached (no X server at DISPLAY, no
// Wayland compositor), Qt writes lines of its own and aborts inside the
// application's constructor. While a PlatformStart waits for the
// application, Qt's messages and whatever its libraries write to standard
// error are held back: started() lets them out as they came, and a fatal
// message hands the reason the platform gave to `failed` instead.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QtGlobal>

namespace tolva {

struct PlatformMessage {
  QtMsgType type;
  std::string text;
};

// Why the platform failed: the first lines of its warnings and critical
// messages before the fatal one, in order and each once, joined by "; ";
// without any, the first line of the fatal message.
std::string platform_failure_reason(const std::vector<PlatformMessage>& before,
                                    std::string_view fatal);

// One at a time, on the thread that builds the application.
class PlatformStart {
 public:
  // Holds back from here on. `failed` runs with standard error back in place
  // and ends the process; should it return, the process ends with status 1.
  explicit PlatformStart(std::function<void(const std::string& reason)> failed);
  // As started().
  ~PlatformStart();
  PlatformStart(const PlatformStart&) = delete;
  PlatformStart& operator=(const PlatformStart&) = delete;

  // The application exists: what was held back is written, and messages
  // take their own way again.
  void started();
};

}  // namespace tolva
