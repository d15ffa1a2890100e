// Runs the built tracewhirl executable as a subprocess with a private home
// folder and captures its exit code, standard output and standard error.
// One header; a file per system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw::e2e {

// The line the engine prints once its hooks, tray and hotkeys are in place.
inline constexpr std::string_view kEngineReady =
    "引擎已启动：钩子/托盘/热键就绪（托盘菜单或 Ctrl+C 退出）";

struct ProgramRun {
  int exit_code = -1;   // -1 when the process did not exit normally
  int term_signal = 0;  // Linux: the signal that ended it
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

// The built program's file.
std::filesystem::path program_path();

// The folder the simulated desktop of a program run in `home` shares
// between processes (TRACEWHIRL_SIM_DIR).
std::filesystem::path sim_folder(const TempHome& home);

// Runs the program with `args` in `home` (also its working folder). On Linux
// the environment holds only HOME, APPDATA, TRACEWHIRL_SIM_DIR, PATH and the
// sanitizer options; on Windows it is this process's with APPDATA = `home`.
// Both hold TRACEWHIRL_NO_BROWSER=1: no test opens a browser.
ProgramRun run_program(const std::vector<std::string>& args, const TempHome& home);

// Variables set over that environment (replacing one of the same name).
using EnvOverrides = std::vector<std::pair<std::string, std::string>>;

// A program that keeps running (the engine) with its standard output read
// through a pipe; killed when destroyed unless it has ended.
class RunningProgram {
 public:
  RunningProgram(const std::vector<std::string>& args, const TempHome& home,
                 const EnvOverrides& env = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // Reads standard output until it holds `text`; false when the output ends
  // first. Everything read so far is in out().
  bool wait_for_output(std::string_view text);
  // Reads until the output holds a whole line that begins with `start`.
  bool wait_for_line(std::string_view start);
  const std::string& out() const { return out_; }
  // Whether the process has not ended yet.
  bool running();
  // Ends the process (SIGKILL, TerminateProcess) and reaps it; its standard
  // error, read whole.
  std::string kill_and_collect();
  // Linux: sends `signal_number` and waits for the process to end; how it
  // ended, with its whole standard output and standard error.
  ProgramRun stop(int signal_number);
  std::uint32_t pid() const { return pid_; }

 private:
  // Reads until `done` holds for the output; false when it ends first.
  bool read_until(const std::function<bool(const std::string&)>& done);

  std::uint32_t pid_ = 0;
  // The system's: the child's pid and the pipe's descriptor on Linux, the
  // process's and the pipe's handles on Windows.
  std::intptr_t process_ = -1;
  std::intptr_t out_pipe_ = -1;
  bool reaped_ = false;
  std::filesystem::path err_file_;
  std::string out_;
};

}  // namespace tw::e2e
