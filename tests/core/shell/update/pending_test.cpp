#include "core/shell/update/pending.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tw::update {
namespace {

TEST(PendingUpdateVersion, OffersOnlyReadableNewerNotIgnoredReleases) {
  struct Case {
    std::optional<std::string> latest;
    std::optional<std::string> ignored;
    const char* running;
    std::optional<std::string> want;
  };
  const Case cases[] = {
      {"0.4.9", std::nullopt, "0.4.8", "0.4.9"},
      {"v0.5.0", std::nullopt, "0.4.8", "v0.5.0"},  // published as stored
      {"0.4.10", std::nullopt, "0.4.8", "0.4.10"},  // numbers, not text, compare
      {"1.0.0", std::nullopt, "0.99.99", "1.0.0"},
      {"0.4.8", std::nullopt, "0.4.8", std::nullopt},
      {"v0.4.8", std::nullopt, "0.4.8", std::nullopt},
      {"0.4.7", std::nullopt, "0.4.8", std::nullopt},
      {"0.5", std::nullopt, "0.4.8", std::nullopt},
      {"0.5.0.1", std::nullopt, "0.4.8", std::nullopt},
      {"0.5.0-beta", std::nullopt, "0.4.8", std::nullopt},
      {"V0.5.0", std::nullopt, "0.4.8", std::nullopt},
      {std::nullopt, std::nullopt, "0.4.8", std::nullopt},
      // `ignored` is compared byte for byte.
      {"0.5.0", "0.5.0", "0.4.8", std::nullopt},
      {"0.5.0", "v0.5.0", "0.4.8", "0.5.0"},
      {"0.4.10", "0.4.10", "0.4.8", std::nullopt},
      {"0.5.0", "0.4.9", "0.4.8", "0.5.0"},
      // A build whose own version does not read offers any readable release.
      {"0.0.1", std::nullopt, "dev", "0.0.1"},
      {"x", std::nullopt, "dev", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latest.value_or("<none>") + " ignored " + c.ignored.value_or("<none>") +
                 " running " + c.running);
    EXPECT_EQ(pending_update_version({.latest = c.latest, .ignored = c.ignored}, c.running),
              c.want);
  }
}

TEST(PendingUpdateVersion, DefaultsToTheProgramVersion) {
  EXPECT_EQ(pending_update_version({.latest = std::string(kProgramVersion)}), std::nullopt);
  EXPECT_EQ(pending_update_version({.latest = "999.0.0"}), "999.0.0");
}

}  // namespace
}  // namespace tw::update
