/*
 * Checks the path from the bytes of a config file to the active language. read_language_setting
 * yields an empty string for whatever it cannot use, and init_language then falls back to the UI
 * languages and stores its choice as shared state, which the fixture sets back after a test.
 */
#include "core/config/i18n/setting.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "support/temp_dir.h"

namespace tw::i18n {
namespace {

namespace fs = std::filesystem;

class LanguageSetting : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a folder.
  void SetUp() override { ASSERT_FALSE(temp_.path().empty()); }
  // The active language outlives a test, so it is put back for tests that run later in the same
  // process.
  void TearDown() override { set_active_language(Language::kZhCn); }
  // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of its
  // statement, so the file is complete when the path is returned.
  fs::path write(std::string_view bytes) {
    const fs::path path = temp_ / "config.json";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A private folder per test, so parallel runs never share files.
  testing::TempDir temp_;
};

TEST_F(LanguageSetting, ReadsTheSettingBehindAnyNumberOfBoms) {
  struct Case {
    std::string_view file;
    std::string_view want;
  };
  const Case cases[] = {
      {"\xEF\xBB\xBF\xEF\xBB\xBF{\"settings\":{\"language\":\"fr-FR\"}}", "fr-FR"},
      {R"({"version":4,"settings":{"theme":"dark","language":" ja "}} )", " ja "},
      {R"({"settings":{"language":"de"},"settings":{"language":"ko"}})", "ko"},  // last wins
      {R"({"settings":[{"language":"fr-FR"}]})", ""},
      {R"({"settings":{"language":5}})", ""},
      {R"({"settings":{}})", ""},
      {R"({"language":"fr-FR"})", ""},
      {R"(["settings"])", ""},
      {R"({"settings":{"language":"fr-FR"})", ""},  // cut short
      {"{\"settings\":{\"language\":\"fr\xFF\"}}", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(read_language_setting(write(c.file)), c.want);
  }
  EXPECT_EQ(read_language_setting(temp_ / "missing.json"), "");
  EXPECT_EQ(read_language_setting(temp_.path()), "");  // a folder, not a file
}

TEST_F(LanguageSetting, InitLanguageSetsTheActiveLanguage) {
  const std::vector<std::string> ui = {"de-DE", "en-US"};
  EXPECT_EQ(
      init_language(write("\xEF\xBB\xBF\xEF\xBB\xBF{\"settings\":{\"language\":\"zh-TW\"}}"), ui),
      Language::kZhTw);
  EXPECT_EQ(active_language(), Language::kZhTw);

  // Unusable files leave the choice to the UI languages, then English.
  const fs::path array_settings = write(R"({"settings":[]})");
  // Every write goes to the same config.json, so this file has to be read before the next write
  // replaces it.
  EXPECT_EQ(init_language(array_settings, ui), Language::kDeDe);
  EXPECT_EQ(active_language(), Language::kDeDe);
  EXPECT_EQ(init_language(temp_ / "missing.json", {}), Language::kEnUs);
  // "\xC3" opens a two-byte UTF-8 sequence that never ends, so the setting is unusable and German
  // is taken from the UI list.
  EXPECT_EQ(init_language(write("{\"settings\":{\"language\":\"\xC3\"}}"), ui), Language::kDeDe);
  EXPECT_EQ(init_language(write(R"({"settings":{"language":"auto"}})"), ui), Language::kDeDe);
}

}  // namespace
}  // namespace tw::i18n
