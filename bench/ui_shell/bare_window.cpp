// The yardstick for the program's start-up: a bare Qt window of the same
// size that opens an SQLite file and reads one value from it, and nothing
// else.
//
//   bench_bare_window DB
#include <sqlite3.h>

#include <cstdio>

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DB\n", argv[0]);
    return 2;
  }
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return 1;
  sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);

  static char arg0[] = "bare";
  static char* args[] = {arg0, nullptr};
  static int count = 1;
  QApplication app(count, args);
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.resize(1180, 760);
  window.show();
  const int status = app.exec();
  sqlite3_close(db);
  return status;
}
