#include "platform/power/power.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

// The sleep request itself is never made: on a real machine it sleeps.
TEST(ContractPower, TheShutdownPrivilegeIsEnabledAndPutBack) {
  contract::Desktop desktop;
  auto token = open_process_token(kTokenAdjustPrivileges | kTokenQuery);
  ASSERT_THAT(token, IsOk());
  auto luid = lookup_privilege_value(kShutdownPrivilege);
  ASSERT_THAT(luid, IsOk());
  EXPECT_NE(luid->value, 0u);

  auto enabled = adjust_token_privilege(*token, *luid, kSePrivilegeEnabled);
  ASSERT_THAT(enabled, IsOk());
  if (enabled->not_all_assigned) {
    close_token(*token);
    GTEST_SKIP() << "the account does not hold the shutdown privilege";
  }
  // Enabling it again finds it enabled (Windows reports no change at all,
  // Wine the unchanged state), and putting that back changes nothing.
  auto again = adjust_token_privilege(*token, *luid, kSePrivilegeEnabled);
  ASSERT_THAT(again, IsOk());
  if (again->previous.count == 1) {
    EXPECT_NE(again->previous.attributes & kSePrivilegeEnabled, 0u);
  }
  EXPECT_THAT(restore_token_privileges(*token, again->previous), IsOk());
  if (enabled->previous.count == 1) {
    EXPECT_EQ(enabled->previous.luid, *luid);
    EXPECT_EQ(enabled->previous.attributes & kSePrivilegeEnabled, 0u);
  }
  EXPECT_THAT(restore_token_privileges(*token, enabled->previous), IsOk());
  close_token(*token);
}

TEST(ContractPower, AnUnknownPrivilegeAndNoTokenFail) {
  contract::Desktop desktop;
  EXPECT_THAT(lookup_privilege_value("SeNoSuchContractPrivilege"), HasCode(ErrorCode::kNotFound));
  auto luid = lookup_privilege_value(kShutdownPrivilege);
  ASSERT_THAT(luid, IsOk());
  EXPECT_THAT(adjust_token_privilege(Token{}, *luid, kSePrivilegeEnabled),
              HasCode(ErrorCode::kInvalidArgument));
}

}  // namespace
}  // namespace tw::platform
