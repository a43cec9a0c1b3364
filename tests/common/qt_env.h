#pragma once
// One QApplication for the whole test binary, with the kit initialised.
#include <gtest/gtest.h>

#include <QApplication>

#include "ui/kit/kit.h"

namespace tolva::test {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tolva-test";
    static char* argv[] = {name, nullptr};
    // Never a real display, also when the runner does not pass the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QApplication(argc, argv);
    kit::init(*app_);
    kit::Theme::instance().apply(kit::ThemeChoice::Light);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

inline const bool qt_environment_registered =
    (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

}  // namespace tolva::test
