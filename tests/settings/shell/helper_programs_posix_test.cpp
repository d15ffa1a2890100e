/*
 * Checks how helper programs are found, how their command lines are built and how their answers
 * are read. find_on_path and page_browser run against a made-up environment and real files in
 * temporary folders, so the file modes count; the argument, URL, page and answer functions are
 * called on plain values, without starting any program. The address goes into the redirect page,
 * and only that page's file URL goes to the browser.
 */
#include "settings/shell/helper_programs.h"

#include <sys/stat.h>

#include <fstream>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_env.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::fake_env;

void make_file(const fs::path& file, bool executable) {
  std::ofstream(file) << "#!/bin/sh\n";
  ::chmod(file.c_str(), executable ? 0755 : 0644);
}

class HelperPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    make_file(dir_ / "tool", true);
    make_file(dir_ / "plain", false);
    make_file(dir_ / "chromium", true);
    // A folder with its execute bit set, so a test of the mode alone would take it for a program.
    fs::create_directory(dir_ / "folder");
    ::chmod((dir_ / "folder").c_str(), 0755);
    // Not truly empty: it holds a program, but none that is looked for.
    make_file(empty_ / "other", true);
  }
  tw::testing::TempDir dir_;
  tw::testing::TempDir empty_;
};

TEST_F(HelperPrograms, FindsOnlyExecutableFilesOnPath) {
  // A missing folder and an empty entry come first, and the search must go on past both.
  const auto env = fake_env({{"PATH", "/no/such::" + dir_.path().string()}});
  EXPECT_EQ(find_on_path("tool", env), dir_ / "tool");
  EXPECT_EQ(find_on_path("plain", env), std::nullopt);
  EXPECT_EQ(find_on_path("folder", env), std::nullopt);
  EXPECT_EQ(find_on_path("", env), std::nullopt);
  // A name with a slash is taken as a path, so no PATH is needed, but the file must still be
  // executable.
  EXPECT_EQ(find_on_path((dir_ / "tool").string(), fake_env({})), dir_ / "tool");
  EXPECT_EQ(find_on_path((dir_ / "plain").string(), env), std::nullopt);
  // An empty PATH entry is not the working folder.
  EXPECT_EQ(find_on_path("tool", fake_env({{"PATH", ":"}})), std::nullopt);
}

TEST_F(HelperPrograms, ChoosesTheBrowserByTheEnvironment) {
  const std::string with = dir_.path().string();
  const std::string without = empty_.path().string();
  struct Case {
    std::map<std::string, std::string> env;
    std::optional<fs::path> browser;
  };
  // DISPLAY or WAYLAND_DISPLAY must be set and not empty, even when TRACEWHIRL_BROWSER names a
  // program. That name, a path or a program on PATH, then comes before chromium.
  // TRACEWHIRL_NO_BROWSER turns the browser off at "1" but not at "true".
  const std::vector<Case> cases = {
      {{{"DISPLAY", ":1"}, {"PATH", with}}, dir_ / "chromium"},
      {{{"WAYLAND_DISPLAY", "wayland-0"}, {"PATH", with}}, dir_ / "chromium"},
      {{{"DISPLAY", ":1"}, {"PATH", without}}, std::nullopt},
      {{{"DISPLAY", ":1"}, {"PATH", without}, {"TRACEWHIRL_BROWSER", (dir_ / "tool").string()}},
       dir_ / "tool"},
      {{{"DISPLAY", ":1"}, {"PATH", with}, {"TRACEWHIRL_BROWSER", "tool"}}, dir_ / "tool"},
      // A named browser that is missing is not replaced by another.
      {{{"DISPLAY", ":1"}, {"PATH", with}, {"TRACEWHIRL_BROWSER", "missing"}}, std::nullopt},
      {{{"DISPLAY", ""}, {"PATH", with}}, std::nullopt},
      {{{"PATH", with}, {"TRACEWHIRL_BROWSER", "tool"}}, std::nullopt},
      {{{"DISPLAY", ":1"}, {"PATH", with}, {"TRACEWHIRL_NO_BROWSER", "1"}}, std::nullopt},
      {{{"DISPLAY", ":1"}, {"PATH", with}, {"TRACEWHIRL_NO_BROWSER", "true"}}, dir_ / "chromium"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    // Linux has no default browser to fall back on: always a program or none.
    EXPECT_EQ(page_browser(fake_env(c.env)),
              c.browser.transform([](fs::path p) { return PageBrowser{std::move(p)}; }));
  }
}

TEST(HelperProgramArguments, KeepTheAddressOffTheBrowsersCommandLine) {
  EXPECT_THAT(browser_arguments("/run/u/settings-1.html", "/data/settings-browser", 1180, 760),
              ElementsAre("--app=file:///run/u/settings-1.html", "--window-size=1180,760",
                          "--user-data-dir=/data/settings-browser", "--no-first-run",
                          "--no-default-browser-check"));
  // The space and the percent sign are escaped, the slashes kept; a bare % would be read as the
  // start of an escape.
  EXPECT_EQ(file_url("/tmp/a b/%/x.html"), "file:///tmp/a%20b/%25/x.html");
  // The address holds a quote and angle brackets, which would end the attribute and open a tag if
  // they went in as they are.
  const std::string page = redirect_page("http://127.0.0.1:5/#t=ab\"><script>");
  EXPECT_THAT(page,
              HasSubstr("content=\"0;url=http://127.0.0.1:5/#t=ab&quot;&gt;&lt;script&gt;\""));
  EXPECT_THAT(page, Not(HasSubstr("<script>")));
}

TEST(HelperProgramArguments, AskZenityForEachKindOfDialog) {
  struct Case {
    DialogRequest request;
    std::vector<std::string> args;
  };
  // Empty fields add no argument, and a kind left out asks for a file to open.
  const std::vector<Case> cases = {
      {{.kind = DialogKind::kOpenFile,
        .title = "Import",
        .filters = {{"JSON", {"json", "bak"}}, {"All", {"*"}}}},
       {"--file-selection", "--title=Import", "--file-filter=JSON | *.json *.bak",
        "--file-filter=All | *"}},
      {{.kind = DialogKind::kSaveFile}, {"--file-selection", "--save", "--confirm-overwrite"}},
      {{.kind = DialogKind::kSaveFile, .file_name = "tracewhirl-config.json"},
       {"--file-selection", "--save", "--confirm-overwrite", "--filename=tracewhirl-config.json"}},
      {{.kind = DialogKind::kFolder, .title = "Where"},
       {"--file-selection", "--title=Where", "--directory"}},
      // A bar would split the filter; a space would make two patterns.
      {{.filters = {{"a|b", {"x y", "png"}}}}, {"--file-selection", "--file-filter=a/b | *.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.title);
    EXPECT_EQ(zenity_arguments(c.request), c.args);
  }
}

TEST(HelperProgramArguments, ReadZenitysAnswer) {
  // Only exit status 0 with exactly one non-empty line is a choice; the newline goes, the space in
  // the path stays.
  EXPECT_EQ(zenity_answer(0, "/home/a b/c.json\n"), fs::path("/home/a b/c.json"));
  EXPECT_EQ(zenity_answer(1, ""), std::nullopt);  // cancelled
  EXPECT_EQ(zenity_answer(0, "\n"), std::nullopt);
  EXPECT_EQ(zenity_answer(5, "/x\n"), std::nullopt);
  EXPECT_EQ(zenity_answer(0, "/a\n/b\n"), std::nullopt);
}

}  // namespace
}  // namespace tw::settings
