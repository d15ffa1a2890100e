#include "engine/stats/stats_file.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/clock/clock.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::engine {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::read_bytes;
using tw::testing::TempDir;
using tw::testing::write_bytes;

// 2025-03-07 12:34:56 UTC as a file time.
constexpr std::uint64_t kStamp = kFileTimeUnixEpoch + 1741350896ULL * 10'000'000ULL;

TEST(SaveStats, WritesTheCompactDocument) {
  TempDir dir;
  stats::Stats stats;
  stats::Day& day = stats.days["2025-03-07"];
  day.bindings["b1"] = 1;
  day.hours.assign(24, 0);
  stats.bindings["b1"] = stats::Seen{"n", std::nullopt, "global"};
  ASSERT_THAT(save_stats(files::system_file_system(), stats, dir / "sub" / "stats.json"), IsOk());
  EXPECT_EQ(read_bytes(dir / "sub" / "stats.json"),
            R"({"days":{"2025-03-07":{"bindings":{"b1":1},"apps":{},"hours":)"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]}},"
            R"("bindings":{"b1":{"name":"n","scope":"global"}}})");
  EXPECT_FALSE(std::filesystem::exists(dir / "sub" / "stats.json.tmp"));
}

TEST(SaveStats, FailsUnderARegularFile) {
  TempDir dir;
  write_bytes(dir / "file", "x");
  const auto saved = save_stats(files::system_file_system(), {}, dir / "file" / "stats.json");
  EXPECT_THAT(saved, HasCode(ErrorCode::kIo));
}

TEST(LoadStats, ReadsGoodFilesAndFlagsUnusableOnes) {
  const std::string good = R"({"days":{},"bindings":{"b":{"name":"n","scope":""}}})";
  struct Case {
    const char* what;
    std::optional<std::string> bytes;  // none: no file
    bool counted;
    bool unusable;
  };
  const Case cases[] = {
      {"plain", good, true, false},
      {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + good, true, false},
      {"trailing white space", good + " \r\n\t", true, false},
      {"missing", std::nullopt, false, false},
      {"text after the object", good + "x", false, true},
      {"not UTF-8", "{\"days\":{},\"bindings\":{\"\xFF\":{\"name\":\"n\",\"scope\":\"\"}}}", false,
       true},
      {"not JSON", "{", false, true},
      {"empty", "", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.bytes) write_bytes(dir / "stats.json", *c.bytes);
    const LoadedStats loaded = load_stats(files::system_file_system(), dir / "stats.json");
    EXPECT_EQ(loaded.stats.bindings.count("b"), c.counted ? 1u : 0u);
    EXPECT_EQ(loaded.unusable, c.unusable);
  }
}

TEST(SetAsideBrokenStats, RenamesToTheUtcStampAndKeepsAnEarlierOne) {
  TempDir dir;
  EXPECT_THAT(broken_stats_path(dir / "stats.json", kStamp),
              tw::testing::IsOkAnd(dir / "stats.broken-20250307-123456.json"));
  write_bytes(dir / "stats.json", "{bad");
  ASSERT_THAT(set_aside_broken_stats(files::system_file_system(), dir / "stats.json", kStamp),
              IsOk());
  EXPECT_EQ(tw::testing::list_names(dir.path()), "stats.broken-20250307-123456.json");
  EXPECT_EQ(read_bytes(dir / "stats.broken-20250307-123456.json"), "{bad");

  // A second bad file in the same second does not replace the first.
  write_bytes(dir / "stats.json", "{worse");
  EXPECT_FALSE(set_aside_broken_stats(files::system_file_system(), dir / "stats.json", kStamp));
  EXPECT_EQ(read_bytes(dir / "stats.broken-20250307-123456.json"), "{bad");
  EXPECT_EQ(read_bytes(dir / "stats.json"), "{worse");

  // Gone meanwhile: nothing to keep.
  std::filesystem::remove(dir / "stats.json");
  EXPECT_THAT(set_aside_broken_stats(files::system_file_system(), dir / "stats.json",
                                     kStamp + 10'000'000ULL),
              IsOk());
}

}  // namespace
}  // namespace tw::engine
