/*
 * Checks how program names are reduced to a key by app_key() and how is_excluded_app() compares
 * such keys, so that entries and programs may be written as bare names or full paths, in any case.
 */
#include "labs/runtime/exclusion.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace tw::labs {
namespace {

// Surrounding blanks, trailing slashes and folders go first. Endings are then removed in a fixed
// order, .exe repeatedly and .app after it: my.app.exe becomes my, but x.exe.app stops at x.exe.
// Lower-casing follows Unicode, so one letter may become two code points and a final sigma gets
// its own form.
TEST(AppKey, NormalisesNamesAndPaths) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"/", ""},
      {"   ", ""},
      {"\\", ""},
      {"\u3000Code.exe\t", "code"},
      {"C:\\Tools\\Editor\\Code.exe", "code"},
      {"C:/tools/code.exe//", "code"},
      {"a.exe.exe", "a"},
      {"my.app.exe", "my"},
      {"Foo.APP", "foo"},
      {"x.exe.app", "x.exe"},
      {"İNSTALL.EXE", "i\u0307nstall"},
      {"ΟΔΟΣ", "οδος"},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(app_key(name), key) << name;
}

// An entry matches the whole key or a tail that starts right after a dot. An entry whose key is
// empty matches nothing, not even an empty program name.
TEST(IsExcludedApp, EntriesMatchWholeNamesOrTheLastDottedPart) {
  struct Case {
    std::string entry;
    std::string_view program;
    bool excluded;
  };
  const Case cases[] = {
      {"Code.exe", "C:\\Tools\\Editor\\Code.exe", true},
      {"code", "C:\\Tools\\Editor\\Code.exe", true},
      {"  CODE  ", "C:\\Tools\\Editor\\Code.exe", true},
      {"C:/tools/code.exe", "C:\\Tools\\Editor\\Code.exe", true},
      {"notepad", "C:\\Windows\\notepad++.exe", false},
      {"keepass", "D:\\KeePass\\KeePass.exe", true},
      {"keepass", "D:\\KeePassXC\\keepassxc.exe", false},
      {"app", "my.app.exe", false},
      {"my", "my.app.exe", true},
      {"chrome", "org.example.chrome", true},
      {"chrome", "xchrome", false},
      {"example.chrome", "org.example.chrome", true},
      {"/", "anything.exe", false},
      {"   ", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_excluded_app(std::vector<std::string>{c.entry}, c.program), c.excluded)
        << '"' << c.entry << "\" for " << c.program;
  }
}

TEST(IsExcludedApp, AnyEntryOfTheListMaySkipEmptyOnes) {
  const std::vector<std::string> entries = {"", "/", "1Password", "Bitwarden"};
  EXPECT_TRUE(is_excluded_app(entries, "C:\\Program Files\\Bitwarden\\Bitwarden.exe"));
  EXPECT_FALSE(is_excluded_app(entries, "C:\\Windows\\explorer.exe"));
  EXPECT_FALSE(is_excluded_app({}, "Bitwarden.exe"));
}

}  // namespace
}  // namespace tw::labs
