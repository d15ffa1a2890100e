// tools/embed_ui on interface folders: what it accepts and what fails the
// build, naming the file.
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;
using tw::testing::TempDir;
using tw::testing::write_bytes;

constexpr std::string_view kPage =
    R"(<html><head><script type="module" crossorigin src="/assets/a.js"></script>)"
    R"(<link rel="stylesheet" href="/assets/a.css"></head><body></body></html>)";

struct ToolRun {
  int status = -1;
  std::string err;
};

ToolRun embed(const TempDir& dir) {
  const std::string command = std::string(TW_EMBED_UI_TOOL) + " '" + (dir / "dist").string() +
                              "' '" + (dir / "out.cpp").string() + "' table 2>&1";
  ToolRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.err += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

void write_dist(const TempDir& dir, std::string_view page) {
  write_bytes(dir / "dist/index.html", page);
  write_bytes(dir / "dist/assets/a.js", "export {};\n");
  write_bytes(dir / "dist/assets/a.css", "p{}\n");
}

TEST(EmbedUi, WritesTheThreeFilesWithTheBundlesHash) {
  const TempDir dir;
  write_dist(dir, kPage);
  const ToolRun run = embed(dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string out = tw::testing::read_bytes(dir / "out.cpp");
  EXPECT_THAT(out, HasSubstr("{\"/assets/a.css\", std::string_view(kStored0,"));
  EXPECT_THAT(out, HasSubstr("{\"/assets/a.js\", std::string_view(kStored1,"));
  EXPECT_THAT(out, HasSubstr("{\"/index.html\", std::string_view(kStored2,"));
  EXPECT_THAT(out, HasSubstr("'sha256-"));
  EXPECT_THAT(out, HasSubstr("EmbeddedTable table()"));
}

TEST(EmbedUi, RefusesAFolderThatIsNotThePageAndItsTwoFiles) {
  struct Case {
    std::string_view name;
    std::string page;
    std::string_view extra;  // a further file of dist
    std::string_view names;  // in the message
    bool script_present = true;
  };
  const std::string page(kPage);
  const std::string inline_script = page + "<script>alert(1)</script>";
  const std::string two_sheets = page + R"(<link rel="stylesheet" href="/assets/b.css">)";
  const std::string missing = R"(<script type="module" src="/assets/gone.js"></script>)"
                              R"(<link rel="stylesheet" href="/assets/a.css">)";
  const std::vector<Case> cases = {
      {"an extra file", page, "assets/extra.png", "extra.png"},
      {"an inline script", inline_script, "", "index.html: an inline script"},
      {"two style sheets", two_sheets, "assets/b.css", "2 style sheets"},
      {"a named file missing", missing, "", "/assets/gone.js, which is missing", false},
      {"outside the origin",
       R"(<script src="../x.js"></script><link rel="stylesheet" href="/assets/a.css">)", "",
       "../x.js is not a path below the origin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir dir;
    write_dist(dir, c.page);
    if (!c.extra.empty()) write_bytes(dir / "dist" / c.extra, "x");
    if (!c.script_present) std::filesystem::remove(dir / "dist/assets/a.js");
    const ToolRun run = embed(dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(c.names));
    EXPECT_FALSE(std::filesystem::exists(dir / "out.cpp"));
  }
}

}  // namespace
