#include "win/autostart/autostart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "platform/registry/registry.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

using platform::RootKey;
using tw::testing::IsErr;
using tw::testing::IsOk;

constexpr std::string_view kRun = R"(Software\Microsoft\Windows\CurrentVersion\Run)";

// A refused registry call: kIo with the translated text.
auto RegistryFailure(const std::string& text) {
  return IsErr(::testing::AllOf(::testing::Property(&Error::code, ErrorCode::kIo),
                                ::testing::Property(&Error::text, text)));
}

struct AutostartTest : ::testing::Test {
  AutostartTest() {
    sim.set_simulation_folder(dir.path());
    i18n::set_active_language(i18n::Language::kEnUs);
  }
  ~AutostartTest() override { i18n::set_active_language(previous_language); }

  std::optional<platform::RegValue> run_value() {
    auto key = platform::reg_open_key(RootKey::kCurrentUser, kRun, platform::kKeyRead);
    if (!key) return std::nullopt;
    auto v = platform::reg_query_value(*key, "Tracewhirl");
    if (!v) return std::nullopt;
    return *v;
  }
  void write_run_value(const platform::RegValue& value) {
    auto key = platform::reg_open_key(RootKey::kCurrentUser, kRun, platform::kKeyWrite);
    ASSERT_THAT(key, IsOk());
    ASSERT_THAT(platform::reg_set_value(*key, "Tracewhirl", value), IsOk());
  }

  const i18n::Language previous_language = i18n::active_language();
  tw::testing::TempDir dir;
  platform::sim::Desktop sim;
};

TEST_F(AutostartTest, OnWritesTheQuotedPathAndRunAndOffRemovesIt) {
  sim.own_process(4242, R"(C:\Apps\tool.exe)");
  EXPECT_FALSE(autostart_enabled());
  // Off with no entry is no error.
  EXPECT_THAT(set_autostart(false), IsOk());
  ASSERT_THAT(set_autostart(true), IsOk());
  EXPECT_TRUE(autostart_enabled());
  const auto v = run_value();
  ASSERT_TRUE(v.has_value());
  EXPECT_EQ(v->type, platform::RegType::kSz);
  EXPECT_EQ(platform::reg_text(*v), R"("C:\Apps\tool.exe" run)");
  // UTF-16 with the terminator, counted in the size.
  EXPECT_EQ(v->data.size(), (std::string_view(R"("C:\Apps\tool.exe" run)").size() + 1) * 2);
  ASSERT_THAT(set_autostart(false), IsOk());
  EXPECT_FALSE(autostart_enabled());
  EXPECT_FALSE(run_value().has_value());
}

TEST_F(AutostartTest, AnyNonEmptyEntryIsOnAndIsReplacedByOurs) {
  write_run_value(platform::RegValue{platform::RegType::kSz, {}});
  EXPECT_FALSE(autostart_enabled());
  write_run_value(platform::reg_sz(R"("D:\Old\tracewhirl.exe" run)"));
  EXPECT_TRUE(autostart_enabled());
  ASSERT_THAT(set_autostart(true), IsOk());
  EXPECT_EQ(platform::reg_text(*run_value()),
            R"("C:\Program Files\Tracewhirl\tracewhirl.exe" run)");
}

TEST_F(AutostartTest, FailuresGiveTheTranslatedTextWithTheDecimalCode) {
  using platform::sim::Api;
  sim.fail_next_code(Api::kRegOpenKey, 5);
  EXPECT_FALSE(autostart_enabled());
  sim.fail_next_code(Api::kRegOpenKey, 5);
  EXPECT_THAT(set_autostart(true), RegistryFailure("Failed to open the registry Run key: 5"));
  sim.fail_next_code(Api::kRegSetValue, 1016);
  EXPECT_THAT(set_autostart(true), RegistryFailure("Failed to write the registry: 1016"));
  sim.fail_next_code(Api::kRegDeleteValue, 5);
  EXPECT_THAT(set_autostart(false), RegistryFailure("Failed to delete the registry value: 5"));
  // A registry file that does not parse stays as it is.
  tw::testing::write_bytes(dir / "registry.json", "{oops");
  EXPECT_FALSE(autostart_enabled());
  EXPECT_THAT(set_autostart(true), RegistryFailure("Failed to open the registry Run key: 1009"));
  EXPECT_EQ(tw::testing::read_bytes(dir / "registry.json"), "{oops");
}

}  // namespace
}  // namespace tw::win
