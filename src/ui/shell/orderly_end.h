#pragma once
// The end of a run in order, whatever ends it. SIGTERM, SIGHUP and SIGINT
// quit the application as closing its window does: the handler only writes
// a byte to a pipe, which the event loop reads. A library that ends the
// process with exit() while the event loop runs (Qt's X11 platform does when
// the display connection breaks) still gets the run's end from the exit
// handlers, as far as it can go there: Qt has begun to take its own objects
// down, so the window stays, but what waits is saved and the data closed.
#include <functional>

#include <QObject>

class QSocketNotifier;

namespace tolva {

class OrderlyEnd : public QObject {
  Q_OBJECT
 public:
  // `finish` releases what the run holds once the event loop has returned;
  // `at_exit` what can still be released when the process ends inside it.
  // One at a time, on the UI thread, once the application exists.
  OrderlyEnd(std::function<void()> finish, std::function<void()> at_exit,
             QObject* parent = nullptr);
  // Runs `finish` when it has not run; the signals get their default action.
  ~OrderlyEnd() override;

  // Runs `finish` once; after it, an exit runs nothing more.
  void finish();
  // Runs `at_exit` once, unless `finish` ran; only on the UI thread.
  void end_at_exit();

 private:
  void on_signal();

  std::function<void()> finish_;
  std::function<void()> at_exit_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tolva
