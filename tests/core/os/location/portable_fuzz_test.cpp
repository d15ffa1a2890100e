// Seeded random mutations of tracewhirl.ini: any text reads, a final line
// break changes nothing, and lines added after it override whatever it says.
#include <string>

#include <gtest/gtest.h>

#include "core/os/location/portable.h"
#include "support/fake_env.h"
#include "support/mutations.h"

namespace tw::location {
namespace {

TEST(PortableFuzz, AnyTextReadsAndLaterLinesOverrideIt) {
  const EnvLookup env =
      testing::fake_env({{"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"}, {"BAD", "\xff"}});
  testing::Mutator mutator(
      {"  edition = \"PORTABLE\"  ",
       "\xEF\xBB\xBF\xEF\xBB\xBF"
       "Edition=portable\r\ndata=\r\n",
       "edition=portable\ndata=\"\"my data\"\"",
       "[edition=portable]\n#edition=portable\n;edition=portable\nedition portable",
       "local=%LOCALAPPDATA%\\tracewhirl\nlocal=100%%\\x\nlocal=%BAD%"},
      {"=", "\"", "%", "%LOCALAPPDATA%", "%BAD%", "\n", "\r\n", "[", "#", ";", "edition", "data",
       "local", "portable", "\xEF\xBB\xBF"},
      20261231);
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_portable_settings(text + "\n", env), parse_portable_settings(text, env));
    const PortableSettings later =
        parse_portable_settings(text + "\nedition=portable\ndata=d\nlocal=x\n", env);
    EXPECT_EQ(later, (PortableSettings{true, "d", "x"}));
  }
}

}  // namespace
}  // namespace tw::location
