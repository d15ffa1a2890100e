// Runs the built tracewhirl executable as a subprocess with a private home
// folder and captures its exit code, standard output and standard error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tw::e2e {

struct ProgramRun {
  int exit_code = -1;  // -1 when the process did not exit normally
  int term_signal = 0;
  std::string out;
  std::string err;
};

// A temporary folder used as HOME and APPDATA, removed when destroyed.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Runs the program with `args` in `home` (also its working folder); the
// environment holds only HOME, APPDATA, PATH and the sanitizer options.
ProgramRun run_program(const std::vector<std::string>& args, const TempHome& home);

}  // namespace tw::e2e
