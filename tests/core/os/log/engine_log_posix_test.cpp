#include <gtest/gtest.h>

#include "core/os/log/engine_log.h"
#include "support/temp_dir.h"

namespace tw {
namespace {

// Lines carry window titles and program paths: only the user may read them.
// (On Windows the file takes the private access list of the user's folder.)
TEST(EngineLog, DirectAppendMakesAFileOnlyTheOwnerReads) {
  testing::TempDir dir;
  const auto path = dir / "tracewhirl.log";
  append_stamped_line(path, "S", "x");
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
}  // namespace tw
