#include "platform/com/com.h"

#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"

namespace tw::platform {
namespace {

using ::testing::EndsWith;
using ::testing::Not;
using ::testing::StartsWith;

TEST(ContractCom, AScopeJoinsTheApartmentAndANestedOneFindsItJoined) {
  contract::Desktop desktop;
  std::thread([] {
    const ComScope outer(ComApartment::kMultithreaded);
    EXPECT_EQ(outer.result(), kHresultOk);
    {
      const ComScope inner(ComApartment::kMultithreaded);
      EXPECT_EQ(inner.result(), kHresultFalse);
      EXPECT_TRUE(inner.joined());
    }
    // Leaving the inner scope kept the thread in.
    const ComScope again(ComApartment::kMultithreaded);
    EXPECT_EQ(again.result(), kHresultFalse);
  }).join();
  std::thread([] {
    const ComScope fresh(ComApartment::kSingleThreaded);
    EXPECT_EQ(fresh.result(), kHresultOk);
  }).join();
}

TEST(ContractCom, AThreadInOneApartmentCannotJoinTheOtherUntilItLeaves) {
  contract::Desktop desktop;
  std::thread([] {
    {
      const ComScope single(ComApartment::kSingleThreaded);
      ASSERT_TRUE(single.joined());
      const ComScope multi(ComApartment::kMultithreaded);
      EXPECT_EQ(multi.result(), kHresultChangedMode);
      EXPECT_FALSE(multi.joined());
    }
    // The refused scope left nothing behind to undo.
    const ComScope after(ComApartment::kMultithreaded);
    EXPECT_EQ(after.result(), kHresultOk);
  }).join();
}

TEST(ContractCom, AnHresultReadsWithTheSystemsMessageWhereItHasOne) {
  contract::Desktop desktop;
  const std::string known = hresult_text(kHresultElementNotFound);
  EXPECT_THAT(known, EndsWith(" (HRESULT 0x80070490)"));
  EXPECT_THAT(known, Not(StartsWith(" ")));
  EXPECT_EQ(hresult_text(0x8889FFFF), "HRESULT 0x8889FFFF");
}

}  // namespace
}  // namespace tw::platform
