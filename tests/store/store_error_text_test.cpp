/*
 * Tests that fmt_store_error renders a message-type StoreError through the current language's
 * translations, falls back to the key itself when the key has no translation, and prefixes
 * database errors with a label while inserting the engine's text unchanged. The fixture resets the
 * language to English after each test, so a switch to French or German cannot leak into later
 * tests.
 */
#include <gtest/gtest.h>

#include "i18n/i18n.h"
#include "store/store_error.h"

namespace tolva {
namespace {

class StoreErrorText : public ::testing::Test {
 protected:
  void TearDown() override { apply_language(Language::En); }
};

TEST_F(StoreErrorText, MessageShowsTheKeysTextInTheCurrentLanguage) {
  apply_language(Language::En);
  std::string english = fmt_store_error(StoreError::message("error.name_used"));
  EXPECT_NE(english, "error.name_used");
  apply_language(Language::Fr);
  std::string french = fmt_store_error(StoreError::message("error.name_used"));
  EXPECT_NE(french, "error.name_used");
  // Only unequal strings prove the lookup followed the language switch instead of returning one
  // fixed text.
  EXPECT_NE(french, english);
}

TEST_F(StoreErrorText, UnknownKeyShowsAsItself) {
  apply_language(Language::De);
  EXPECT_EQ(fmt_store_error(StoreError::message("no.such.key")), "no.such.key");
}

TEST_F(StoreErrorText, DatabaseErrorCarriesTheEngineMessage) {
  apply_language(Language::En);
  EXPECT_EQ(fmt_store_error(StoreError::database("CHECK constraint failed: x", 275)),
            "Database error: CHECK constraint failed: x");
  // The message is inserted as it is, never read as a placeholder itself.
  EXPECT_EQ(fmt_store_error(StoreError::database("%{error}")), "Database error: %{error}");
}

}  // namespace
}  // namespace tolva
