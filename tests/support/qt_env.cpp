#include "support/qt_env.h"

#include <stdlib.h>

#include <QApplication>

#include "i18n/i18n.h"
#include "ui/kit/kit.h"
#include "ui/kit/theme.h"

namespace tolva::test {

void QtEnvironment::SetUp() {
  // Never a real display, whatever the runner passes on; the fixed zone also
  // when run by hand.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("TZ", "Europe/Berlin", 0);
  static int argc = 1;
  static char name[] = "tolva-test";
  static char* argv[] = {name, nullptr};
  app_ = new QApplication(argc, argv);
  kit::init(*app_);
  kit::Theme::instance().apply(kit::ThemeChoice::Light);
  apply_language(Language::En);
}

void QtEnvironment::TearDown() {
  delete app_;
  app_ = nullptr;
}

}  // namespace tolva::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new tolva::test::QtEnvironment);
  return RUN_ALL_TESTS();
}
