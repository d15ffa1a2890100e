#include "core/os/location/environment.h"

#include <gtest/gtest.h>

#include "support/fake_env.h"

namespace tw::location {
namespace {

TEST(Environment, SwitchIsOnOnlyForExactlyOne) {
  struct Case {
    const char* value;  // nullptr: not set
    bool on;
  };
  const Case cases[] = {{"1", true},   {nullptr, false}, {"", false},   {"true", false},
                        {"01", false}, {"1 ", false},    {" 1", false}, {"0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    std::map<std::string, std::string> vars;
    if (c.value) vars["TRACEWHIRL_TRACE_LOG"] = c.value;
    EXPECT_EQ(switch_on(tw::testing::fake_env(vars), "TRACEWHIRL_TRACE_LOG"), c.on);
  }
}

}  // namespace
}  // namespace tw::location
