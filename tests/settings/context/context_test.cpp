// The settings window's context: the embedded files with their policy hash,
// the answers to the window's requests, the shell operations the grant
// admits and the application description.
#include <sodium.h>

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shell/png/png.h"
#include "core/version.h"
#include "settings/context/answer.h"
#include "settings/context/app_description.h"
#include "settings/context/embedded_files.h"
#include "settings/context/grant.h"
#include "settings/context/program_icon.h"

namespace tw::settings {
EmbeddedTable probe_table();  // tests/settings/probe_dist, generated
}  // namespace tw::settings

namespace tw::settings {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::string_view kScript = "/assets/probe-1.js";
constexpr std::string_view kStyle = "/assets/probe-1.css";

std::string expected_hash(const std::string& plain) {
  EXPECT_GE(sodium_init(), 0);
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  char text[64];
  sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return "'sha256-" + std::string(text) + "'";
}

TEST(EmbeddedFiles, HoldThePageAndWhatItNamesWithTheBundlesHash) {
  const EmbeddedFiles files(probe_table());
  EXPECT_THAT(files.keys(), ElementsAre(kStyle, kScript, "/index.html"));
  const auto page = files.get("/index.html");
  ASSERT_TRUE(page);
  EXPECT_THAT(*page, HasSubstr(std::string(kScript)));
  const auto script = files.get(kScript);
  ASSERT_TRUE(script);
  const std::string hash = expected_hash(*script);
  EXPECT_EQ(hash.size(), 53u);
  EXPECT_THAT(files.hash_sources("/index.html"), ElementsAre(hash));
  EXPECT_FALSE(files.get("/assets/other.js"));
  EXPECT_FALSE(files.get("index.html"));  // keys begin with "/"
}

TEST(EmbeddedFiles, DamagedBytesAreMissingOrBetrayedByTheHash) {
  const EmbeddedTable probe = probe_table();
  std::vector<EmbeddedEntry> entries(probe.entries.begin(), probe.entries.end());
  std::vector<std::string> stored;
  for (const auto& e : entries) stored.emplace_back(e.stored);
  const std::string hash(probe.script_hashes[0]);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key != kScript) continue;
    // Every byte flipped in turn: the file is missing or no longer the
    // bundle the policy admits.
    for (std::size_t at = 0; at < stored[i].size(); ++at) {
      std::string flipped = stored[i];
      flipped[at] = static_cast<char>(flipped[at] ^ 0x01);
      std::vector<EmbeddedEntry> copy = entries;
      copy[i].stored = flipped;
      const EmbeddedFiles files({copy, probe.script_hashes});
      const auto got = files.get(kScript);
      if (got) {
        EXPECT_NE(expected_hash(*got), hash) << "byte " << at;
      }
    }
    std::vector<EmbeddedEntry> sized = entries;
    sized[i].plain_size += 1;
    EXPECT_FALSE(EmbeddedFiles({sized, probe.script_hashes}).get(kScript));
    sized[i].plain_size -= 2;
    EXPECT_FALSE(EmbeddedFiles({sized, probe.script_hashes}).get(kScript));
  }
}

// The probe page with two labs pictures.
class Answers : public ::testing::Test {
 protected:
  std::string_view picture(std::string_view path) const {
    const auto found = pictures_.find(std::string(path));
    return found == pictures_.end() ? std::string_view() : std::string_view(found->second);
  }
  std::optional<PageAnswer> answer(std::string_view path) const {
    return answer_request(pets_, path, kContentSecurityPolicy);
  }
  std::map<std::string, std::string> pictures_ = {{"board/sky.svg", "<svg id='sky'/>"},
                                                  {"mouse/milk.png", "PNG"}};
  EmbeddedFiles files_{probe_table()};
  PetPictureFiles pets_{files_, [this](std::string_view p) { return picture(p); }};
};

TEST_F(Answers, PathsFindTheirFilesAndEverythingElseThePage) {
  const std::string page = *files_.get("/index.html");
  const std::string policy =
      "default-src 'self'; style-src 'self' 'unsafe-inline'; "
      "img-src 'self' data:; script-src 'self' " +
      std::string(probe_table().script_hashes[0]);
  struct Case {
    std::string_view path;
    std::string body;
    std::string_view type;
    bool policy;
  };
  const std::vector<Case> cases = {
      {"/", page, "text/html", true},
      {"", page, "text/html", true},
      {"/index.html", page, "text/html", true},
      {"/index", page, "text/html", true},
      {kStyle, *files_.get(kStyle), "text/css", false},
      {"/assets/probe-1.css/", *files_.get(kStyle), "text/css", false},
      {"/assets/probe%2D1.js", *files_.get(kScript), "text/javascript", false},
      {"/pet/board/sky.svg", "<svg id='sky'/>", "image/svg+xml", false},
      {"/pet/mouse/milk.png", "PNG", "image/png", false},
      // Misses: the page, never a file outside the table.
      {"/nothing", page, "text/html", true},
      {"/pet/nothing.svg", page, "text/html", true},
      {"/pet/", page, "text/html", true},
      {"/pet/../index.html", page, "text/html", true},
      {"/assets/..%2f..%2fetc%2fpasswd", page, "text/html", true},
      {"/%2e%2e/%2e%2e/index.html", page, "text/html", true},
      {"/index.html%00.css", page, "text/html", true},
      {"/C:/Windows/win.ini", page, "text/html", true},
      {"/%zz", page, "text/html", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto got = answer(c.path);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, c.body);
    EXPECT_EQ(got->content_type, c.type);
    EXPECT_EQ(got->content_security_policy, c.policy ? std::optional(policy) : std::nullopt);
  }
}

TEST_F(Answers, NothingAnswersWithoutThePage) {
  const std::vector<EmbeddedEntry> none;
  const EmbeddedFiles empty({none, {}});
  EXPECT_FALSE(answer_request(empty, "/", kContentSecurityPolicy));
}

TEST(Policy, HashesJoinTheScriptDirectiveAfterSelf) {
  const std::vector<std::string_view> hashes = {"'sha256-a'", "'sha256-b'"};
  EXPECT_EQ(policy_with_hashes("default-src 'self'", hashes),
            "default-src 'self'; script-src 'self' 'sha256-a' 'sha256-b'");
  EXPECT_EQ(policy_with_hashes(" default-src 'self' ;script-src 'self';", hashes),
            "default-src 'self'; script-src 'self' 'sha256-a' 'sha256-b'");
  EXPECT_EQ(policy_with_hashes("script-src https://cdn", hashes),
            "script-src https://cdn 'self' 'sha256-a' 'sha256-b'");
  EXPECT_EQ(policy_with_hashes("default-src 'self'", {}), "default-src 'self'");
}

TEST(Grant, AdmitsExactlyItsOperationsFromTheLocalMainPage) {
  struct Case {
    std::string_view op;
    std::string_view window;
    PageOrigin origin;
    CallCheck want;
  };
  const auto local = PageOrigin::kLocal;
  const std::vector<Case> cases = {
      {"window.show", "main", local, CallCheck::kAllowed},
      {"window.set_title", "main", local, CallCheck::kAllowed},
      {"window.set_focus", "main", local, CallCheck::kAllowed},
      {"window.set_theme", "main", local, CallCheck::kAllowed},
      {"window.destroy", "main", local, CallCheck::kAllowed},
      {"event.listen", "main", local, CallCheck::kAllowed},
      {"event.unlisten", "main", local, CallCheck::kAllowed},
      {"event.emit", "main", local, CallCheck::kAllowed},
      {"window.hide", "main", local, CallCheck::kNotAllowed},
      {"window.set_size", "main", local, CallCheck::kNotAllowed},
      {"window.close", "main", local, CallCheck::kNotAllowed},
      {"window.minimize", "main", local, CallCheck::kNotAllowed},
      {"app.exit", "main", local, CallCheck::kNotAllowed},
      {"window.show", "other", local, CallCheck::kNotAllowed},
      {"window.show", "main", PageOrigin::kOther, CallCheck::kNotAllowed},
      {"init_state", "main", local, CallCheck::kNotFound},
      {"window.", "main", local, CallCheck::kNotFound},
      {"windows.show", "main", local, CallCheck::kNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    EXPECT_EQ(check_call(c.op, c.window, c.window, c.origin), c.want);
  }
}

TEST(Grant, HoldsOneLocalMainEntryPerOperationByArea) {
  std::map<std::string, int> by_area;
  for (const GrantedOperation& g : kCommandGrant) {
    by_area[std::string(g.name.substr(0, g.name.find('.')))] += 1;
    EXPECT_EQ(g.entry.origin, PageOrigin::kLocal);
    EXPECT_EQ(g.entry.window, "main");
    EXPECT_EQ(check_call(g.name, "main", "main", PageOrigin::kLocal), CallCheck::kAllowed);
  }
  const std::map<std::string, int> want = {{"app", 8},   {"event", 4},   {"image", 5},
                                           {"menu", 22}, {"path", 9},    {"resources", 1},
                                           {"tray", 16}, {"webview", 4}, {"window", 33}};
  EXPECT_EQ(by_area, want);
}

TEST(AppDescription, DescribesTheHiddenMainWindowAndTheProgram) {
  const EmbeddedFiles files(probe_table());
  const AppDescription d = build_app_description(files, {});
  EXPECT_EQ(d.identity.product_name, "Tracewhirl Settings");
  EXPECT_EQ(d.identity.version, kProgramVersion);
  EXPECT_EQ(d.identity.identifier, "dev.tracewhirl.settings");
  EXPECT_EQ(d.package.version, version::parse_version_text(kProgramVersion));
  EXPECT_EQ(d.package.package_name, "tracewhirl-settings");
  ASSERT_EQ(d.windows.size(), 1u);
  const WindowOptions& w = d.windows[0];
  EXPECT_EQ(w.label, "main");
  EXPECT_EQ(w.title, "Tracewhirl 设置");
  EXPECT_EQ(std::pair(w.width, w.height), std::pair(1180, 760));
  EXPECT_EQ(std::pair(w.min_width, w.min_height), std::pair(900, 580));
  EXPECT_FALSE(w.visible);
  EXPECT_FALSE(w.zoom_hotkeys);
  EXPECT_TRUE(w.shell_takes_drops);
  EXPECT_EQ(d.security.content_security_policy, kContentSecurityPolicy);
  EXPECT_EQ(d.files, &files);
  EXPECT_EQ(d.grant.size(), 102u);
  EXPECT_FALSE(d.icon);  // no picture: a warning, no icon
}

TEST(AppDescription, TakesTheIconAsStraightRgba) {
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  const auto png = png::encode_png(2, 1, rgba);
  ASSERT_TRUE(png);
  const EmbeddedFiles files(probe_table());
  const AppDescription d = build_app_description(files, *png);
  ASSERT_TRUE(d.icon);
  EXPECT_EQ(std::pair(d.icon->width, d.icon->height), std::pair(2, 1));
  ASSERT_EQ(d.icon->rgba.size(), 8u);
  EXPECT_EQ(d.icon->rgba[0], 255);
  EXPECT_EQ(d.icon->rgba[3], 255);
  EXPECT_EQ(d.icon->rgba[7], 128);
}

TEST(AppDescription, CarriesTheProgramsOwnIconAtWindowSize) {
  const EmbeddedFiles files(probe_table());
  const AppDescription d = build_app_description(files, program_icon_png());
  ASSERT_TRUE(d.icon);
  EXPECT_EQ(std::pair(d.icon->width, d.icon->height), std::pair(kWindowIconSide, kWindowIconSide));
  // Transparent corners around an opaque tile.
  const auto alpha = [&](int x, int y) { return d.icon->rgba[(y * kWindowIconSide + x) * 4 + 3]; };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(kWindowIconSide / 2, kWindowIconSide / 2), 255);
}

}  // namespace
}  // namespace tw::settings
