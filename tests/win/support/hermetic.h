// Keeps every win test hermetic, for the whole test process: the folders a
// test could share with the user or with another test run live in one
// private folder, made while the program loads and removed when it exits —
// the configuration folder (APPDATA, HOME and the XDG folders), the
// message-channel folder (XDG_RUNTIME_DIR) and the temporary folder
// (TMPDIR); TRACEWHIRL_SIM_DIR is cleared, so a simulated desktop keeps its
// registry and lock files in a private folder of its own unless the test
// names one. After each test the process log, which an engine stops for
// good, is put back to not started.
#pragma once

#include <filesystem>

namespace tw::win::testing {

// The process's private folder.
const std::filesystem::path& private_root();

}  // namespace tw::win::testing
