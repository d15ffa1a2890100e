#include "platform/registry/registry.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::Eq;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

SystemError code(std::uint32_t c) {
  return SystemError{c};
}

TEST(ContractRegistry, ValuesRoundTripAndDelete) {
  contract::ShellDesktop desktop;
  // The suite's own key under the user's hive (of the build's own Wine
  // prefix on Windows): every step below holds however often it has run.
  const std::string parent = R"(Software\TracewhirlContract\Values)";
  auto key =
      reg_create_key(RootKey::kCurrentUser, "\\" + parent + "\\Child\\", kKeyRead | kKeyWrite);
  ASSERT_THAT(key, IsOk());
  ASSERT_THAT(reg_set_value(*key, "Name", reg_sz("Trace — 轨迹")), IsOk());
  ASSERT_THAT(reg_set_value(*key, "Count", reg_dword(0xC0FFEE)), IsOk());
  ASSERT_THAT(reg_set_value(*key, "", reg_sz("default")), IsOk());

  // A fresh open reads what was written, names ignoring case.
  auto again = reg_open_key(RootKey::kCurrentUser, parent + R"(\child)", kKeyRead);
  ASSERT_THAT(again, IsOk());
  auto name = reg_query_value(*again, "NAME");
  ASSERT_THAT(name, IsOk());
  EXPECT_EQ(name->type, RegType::kSz);
  EXPECT_EQ(reg_text(*name), "Trace — 轨迹");
  EXPECT_EQ(name->data.size(), (10u + 1u) * 2u);
  EXPECT_THAT(reg_query_value(*again, "Count"), IsOkAnd(Eq(reg_dword(0xC0FFEE))));
  EXPECT_EQ(reg_dword_value(*reg_query_value(*again, "Count")), 0xC0FFEEu);
  EXPECT_EQ(reg_text(*reg_query_value(*again, "")), "default");
  // A value of another type reads as no number, and stays as it is.
  EXPECT_EQ(reg_dword_value(*name), std::nullopt);

  auto up = reg_open_key(RootKey::kCurrentUser, parent, kKeyRead);
  ASSERT_THAT(up, IsOk());
  EXPECT_THAT(reg_subkey_names(*up), IsOkAnd(::testing::ElementsAre("Child")));

  ASSERT_THAT(reg_delete_value(*key, "Name"), IsOk());
  EXPECT_EQ(reg_query_value(*again, "Name").error(), code(kErrorFileNotFound));
  EXPECT_EQ(reg_delete_value(*key, "Name").error(), code(kErrorFileNotFound));
  EXPECT_THAT(reg_query_value(*again, "Count"), IsOk());
}

TEST(ContractRegistry, MissingKeysAndMissingRights) {
  contract::ShellDesktop desktop;
  EXPECT_EQ(
      reg_open_key(RootKey::kCurrentUser, R"(Software\TracewhirlContract\none\at\all)", kKeyRead)
          .error(),
      code(kErrorFileNotFound));
  auto read_only = reg_create_key(RootKey::kCurrentUser, R"(Software\TracewhirlContract\Rights)",
                                  kKeyQueryValue);
  ASSERT_THAT(read_only, IsOk());
  EXPECT_EQ(reg_set_value(*read_only, "Value", reg_sz("x")).error(), code(kErrorAccessDenied));
  EXPECT_EQ(reg_delete_value(*read_only, "Value").error(), code(kErrorAccessDenied));
  EXPECT_EQ(reg_subkey_names(*read_only).error(), code(kErrorAccessDenied));
}

}  // namespace
}  // namespace tw::platform
