#include "core/gesture/scopes/exe_match.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

TEST(ExeMatch, FileNameIsTextAfterLastSeparator) {
  struct Case {
    std::string_view path;
    std::string_view name;
  };
  const Case cases[] = {
      {R"(C:\Windows\explorer.exe)", "explorer.exe"},
      {"C:/Tools\\sub/app.exe", "app.exe"},
      {"app.exe", "app.exe"},
      {R"(C:\dir\)", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(exe_file_name(c.path), c.name);
  }
}

TEST(ExeMatch, ComparesFileNameOrWholePathIgnoringAsciiCase) {
  struct Case {
    std::string_view exe;
    std::string_view path;
    bool matches;
  };
  const Case cases[] = {
      {"explorer.exe", R"(C:\Windows\EXPLORER.EXE)", true},
      {"WINWORD.EXE", R"(C:\Program Files\Office\winword.exe)", true},
      {"WINWORD.EXE", "D:/x/WinWord.Exe", true},
      {"WINWORD", R"(C:\Program Files\Office\winword.exe)", false},
      {"chrome", R"(C:\chrome.exe)", false},
      {"rd.exe", R"(C:\winword.exe)", false},  // no suffix rule
      {R"(C:\Tools\app.exe)", R"(c:\tools\APP.exe)", true},
      {R"(C:\Tools\app.exe)", R"(D:\Tools\app.exe)", false},
      {R"(Tools\app.exe)", R"(C:\Tools\app.exe)", false},  // a separator means the whole path
      {"C:/Tools/App.EXE", R"(c:\tools\app.exe)", false},  // slashes are not normalised
      {"C:/Tools/App.EXE", "c:/tools/app.exe", true},
      {"", R"(C:\dir\)", false},
      {"", "", false},
      {"app.exe", "", false},
      // Bytes outside ASCII must be identical: "É" (C3 89) is not "é" (C3 A9).
      {"\xC3\x89t\xC3\xA9.exe", "C:\\\xC3\x89t\xC3\xA9.exe", true},
      {"\xC3\x89t\xC3\xA9.exe", "C:\\\xC3\xA9t\xC3\xA9.exe", false},
      {"\xFF.exe", "C:\\\xFF.EXE", true},  // invalid UTF-8 is still only bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.exe << " vs " << c.path);
    EXPECT_EQ(exe_matches(c.exe, c.path), c.matches);
  }
}

}  // namespace
}  // namespace tw
