// Runs the default restart of a finished install in an application of its
// own: argv[1] is the new image, argv[2] a file the quit hook writes to.
#include <QCoreApplication>
#include <QTimer>
#include <fstream>

#include "ui/updates/updates.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  QCoreApplication app(argc, argv);
  std::string image = argv[1], log = argv[2];
  // A quit hook of another part of the program, registered at start-up.
  QObject::connect(&app, &QCoreApplication::aboutToQuit,
                   [log] { std::ofstream(log, std::ios::app) << "quit hook\n"; });
  QTimer::singleShot(0, [image] { tolva::Updates::quit_and_restart(image); });
  int status = app.exec();
  std::ofstream(log, std::ios::app) << "exit " << status << "\n";
  return status;
}
