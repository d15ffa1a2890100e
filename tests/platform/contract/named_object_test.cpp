/*
 * Checks that a named mutex exists for as long as some handle to it lives. The test creates a
 * unique name, tries to create and open it again while the first handle is held, moves that
 * handle, then leaves the block and finds the name free.
 */
#include "platform/named_object/named_mutex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsErr;
using tw::testing::IsOk;

TEST(ContractNamedMutex, ExistsWhileAHandleLivesAndASecondCreateIsTurnedAway) {
  contract::Desktop desktop;
  const std::string name = contract::unique_name("Tracewhirl::contract");
  EXPECT_THAT(open_named_mutex(name), IsErr(SystemError{kErrorFileNotFound}));
  {
    auto held = create_named_mutex(name);
    ASSERT_THAT(held, IsOk());
    EXPECT_THAT(create_named_mutex(name), IsErr(SystemError{kErrorAlreadyExists}));
    EXPECT_THAT(open_named_mutex(name), IsOk());
    // Opening it did not take it from its holder.
    EXPECT_THAT(create_named_mutex(name), IsErr(SystemError{kErrorAlreadyExists}));
    EXPECT_THAT(open_named_mutex(name + "-other"), IsErr(SystemError{kErrorFileNotFound}));
    // A moved handle keeps it.
    NamedMutex moved = std::move(*held);
    EXPECT_THAT(open_named_mutex(name), IsOk());
  }
  // The moved handle ended with the block and the handles from the opens were temporaries, so
  // nothing keeps the name.
  EXPECT_THAT(open_named_mutex(name), IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(create_named_mutex(name), IsOk());
}

}  // namespace
}  // namespace tw::platform
