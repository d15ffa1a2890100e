#include "support/hermetic.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "core/os/log/log.h"
#include "engine/support/stats_exit.h"

namespace tw::win::testing {
namespace {

namespace fs = std::filesystem;

class PrivateFolders {
 public:
  PrivateFolders() : owner_(::getpid()) {
    std::string pattern = (fs::temp_directory_path() / "tw-win-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("tw-win private folder");
      std::abort();
    }
    root_ = pattern;
    for (const auto& [name, sub] : {std::pair{"HOME", "home"},
                                    {"APPDATA", "appdata"},
                                    {"LOCALAPPDATA", "local"},
                                    {"XDG_CONFIG_HOME", "config"},
                                    {"XDG_DATA_HOME", "data"},
                                    {"XDG_RUNTIME_DIR", "run"},
                                    {"TMPDIR", "tmp"}}) {
      const fs::path folder = root_ / sub;
      fs::create_directories(folder);
      fs::permissions(folder, fs::perms::owner_all);
      ::setenv(name, folder.c_str(), 1);
    }
    ::unsetenv("TRACEWHIRL_SIM_DIR");
  }
  PrivateFolders(const PrivateFolders&) = delete;
  PrivateFolders& operator=(const PrivateFolders&) = delete;
  ~PrivateFolders() {
    // A forked child that exits normally leaves the folder to its parent.
    if (::getpid() != owner_) return;
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  const fs::path& root() const { return root_; }

 private:
  pid_t owner_;
  fs::path root_;
};

PrivateFolders& folders() {
  static PrivateFolders instance;
  return instance;
}

class ProcessStateReset final : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { log::process_log().reset_for_testing(); }
};

// Made while the program loads, before main and any test: the configuration
// folder is fixed for the process on first use.
[[maybe_unused]] const bool g_made = [] {
  (void)folders();
  ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
  ::testing::AddGlobalTestEnvironment(new engine::testing::WaitForStatisticsThreads);
  return true;
}();

}  // namespace

const fs::path& private_root() {
  return folders().root();
}

}  // namespace tw::win::testing
