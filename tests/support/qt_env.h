#pragma once
// The one Qt environment of the UI test programs: a QApplication on the
// offscreen platform for the whole program, with the kit set up, the light
// theme, Berlin time and English texts. Linking tolva_test_support_qt brings
// the main() that starts it around every test; no test makes its own.
#include <gtest/gtest.h>

class QApplication;

namespace tolva::test {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;

 private:
  QApplication* app_ = nullptr;
};

}  // namespace tolva::test
