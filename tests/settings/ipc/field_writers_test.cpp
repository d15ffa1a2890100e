/*
 * Pins the exact JSON text that the field writers put out, comparing whole compact objects so that
 * a lost comma, quote or null shows up. Both tests drive one writer between begin_object and
 * end_object, and text grows as the fields are written. Path lists are the one kind here whose
 * writer can refuse a value.
 */
#include "settings/ipc/field_writers.h"

#include <cmath>
#include <map>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/config/labs_settings_json.h"
#include "core/config/config/scope_json.h"
#include "support/expected_matchers.h"

namespace tw::settings {
namespace {

TEST(FieldWriters, WriteEachMemberWithItsCommaAndForm) {
  std::string text;
  json::Writer out(text, json::Layout::kCompact);
  out.begin_object();
  write_field(out, "name", std::string("a\"b"));
  write_field(out, "win_class", std::optional<std::string>());
  // A std::uint8_t is a character type to C++ streams, so 255 shows that it goes out as a number.
  write_field(out, "size", std::uint8_t{255});
  write_field(out, "width", 3.0);
  // JSON has no NaN, so it becomes null, as an empty optional does.
  write_field(out, "score", std::optional<double>(NAN));
  write_field(out, "added_at", std::optional<std::uint64_t>(18446744073709551615u));
  write_field(out, "offset", config::ScreenOffset{-1, 2});
  write_field(out, "kind", config::ScopeKind::kGroup);
  write_field(out, "names", std::map<std::string, bool>{{"b", true}, {"a", false}});
  out.end_object();
  EXPECT_EQ(text, R"({"name":"a\"b","win_class":null,"size":255,"width":3.0,"score":null,)"
                  R"("added_at":18446744073709551615,"offset":[-1,2],"kind":"group",)"
                  R"("names":{"a":false,"b":true}})");
}

TEST(FieldWriters, WritePathsAsTextsOrRefuseOnesWithoutAUtf8Name) {
  std::string text;
  json::Writer out(text, json::Layout::kCompact);
  out.begin_object();
  EXPECT_THAT(write_paths_field(out, "none", std::nullopt), testing::IsOk());
  EXPECT_THAT(write_paths_field(
                  out, "paths",
                  std::vector<std::filesystem::path>{std::filesystem::path(u8"C:/Users/é/a.json")}),
              testing::IsOk());
#ifdef _WIN32
  const std::filesystem::path bad(std::wstring(L"a\xD800"));
#else
  const std::filesystem::path bad(std::string("a\xFF"));
#endif
  // The good first path is not written either: the final text has no "bad" key, so a refusal
  // leaves the object well formed.
  EXPECT_THAT(write_paths_field(out, "bad", std::vector<std::filesystem::path>{"ok", bad}),
              testing::ErrText("path contains invalid UTF-8 characters"));
  out.end_object();
  EXPECT_EQ(text, R"({"none":null,"paths":["C:/Users/é/a.json"]})");
}

}  // namespace
}  // namespace tw::settings
