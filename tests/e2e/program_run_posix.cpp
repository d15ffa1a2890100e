/*
 * Starts the built program with posix_spawn and collects what it leaves behind. run_program sends
 * both output streams to files in the home folder and reads them after the exit. RunningProgram
 * takes standard output through a pipe instead, so a test can wait for a line while the process
 * lives. Its reaped_ flag records that the child has been waited for; from then on its pid must
 * not be signalled or waited for again.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened reads as empty text, not as an error.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> program_environment(const TempHome& home, const EnvOverrides& overrides) {
  std::vector<std::pair<std::string, std::string>> vars = {
      {"HOME", home.path().string()},
      {"APPDATA", home.path().string()},
      {"TRACEWHIRL_SIM_DIR", sim_folder(home).string()},
      // The settings page is served, never shown in a browser.
      {"TRACEWHIRL_NO_BROWSER", "1"}};
  // Passed on only when set here, so an absent variable stays absent instead of becoming empty.
  for (const char* name : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) vars.emplace_back(name, value);
  }
  std::vector<std::string> env;
  for (const auto& [name, value] : vars) {
    // An overridden name is left out of the base list, so an override of PATH gives one PATH entry
    // and not two.
    const bool replaced =
        std::ranges::any_of(overrides, [&](const auto& o) { return o.first == name; });
    if (!replaced) env.push_back(name + "=" + value);
  }
  for (const auto& [name, value] : overrides) env.push_back(name + "=" + value);
  return env;
}

// The pointers borrow the strings' own buffers: texts must outlive the result and stay unchanged.
// The null at the end is the terminator that argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> p;
  for (std::string& t : texts) p.push_back(t.data());
  p.push_back(nullptr);
  return p;
}

// Starts the program with stdin from /dev/null, stderr into `err_file` and
// stdout into `out_file`, or into the pipe's write end when `out_fd` >= 0.
pid_t spawn_program(const std::vector<std::string>& args, const TempHome& home,
                    const fs::path& out_file, int out_fd, const fs::path& err_file,
                    const EnvOverrides& overrides = {}) {
  std::vector<std::string> env = program_environment(home, overrides);
  std::vector<std::string> argv_text = {program_path().string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers(argv_text);
  std::vector<char*> envp = pointers(env);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (out_fd >= 0) {
    // The copy made by dup2 does not inherit close-on-exec, so descriptor 1 stays open in the
    // program while the pipe's original ends close.
    posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
  }
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  // File actions run in the order they were added. With the folder change last, relative output
  // paths are still opened from this process's folder, but a relative program path would be looked
  // up in the home folder.
  posix_spawn_file_actions_addchdir_np(&actions, home.path().c_str());
  pid_t pid = 0;
  // The error number is the return value, so the actions can be destroyed before it is checked.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("posix_spawn failed");
  return pid;
}

// Returns the raw wait status, to be taken apart with the W macros, and retries when a signal
// interrupts the wait.
int wait_for_exit(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return status;
}

}  // namespace

fs::path program_path() {
  return TW_APP_PATH;
}

// Only names the folder; a test that puts a fixture there creates it first.
fs::path sim_folder(const TempHome& home) {
  return home.path() / ".sim";
}

TempHome::TempHome() {
  std::string pattern = (fs::temp_directory_path() / "tw-e2e-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so pattern holds the real name only after the
  // call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempHome::~TempHome() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

ProgramRun run_program(const std::vector<std::string>& args, const TempHome& home) {
  const fs::path out_file = home.path() / ".stdout";
  const fs::path err_file = home.path() / ".stderr";
  // Output goes to files, so the program can't block on a full pipe while this process only waits.
  // Each run truncates them, which lets one home serve many runs.
  const int status = wait_for_exit(spawn_program(args, home, out_file, -1, err_file));
  ProgramRun run;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.term_signal = WTERMSIG(status);
  run.out = read_all(out_file);
  run.err = read_all(err_file);
  return run;
}

RunningProgram::RunningProgram(const std::vector<std::string>& args, const TempHome& home,
                               const EnvOverrides& env)
    : err_file_(home.path() / ".stderr-running") {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  try {
    process_ = spawn_program(args, home, {}, fds[1], err_file_, env);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // While this process held a write end, reading would never see the end of the output.
  close(fds[1]);
  out_pipe_ = fds[0];
  pid_ = static_cast<std::uint32_t>(process_);
}

RunningProgram::~RunningProgram() {
  if (!reaped_) (void)kill_and_collect();
  if (out_pipe_ >= 0) close(static_cast<int>(out_pipe_));
}

bool RunningProgram::read_until(const std::function<bool(const std::string&)>& done) {
  char buffer[4096];
  // The test comes before the read, so text that arrived earlier counts without blocking for more.
  while (!done(out_)) {
    const ssize_t got = read(static_cast<int>(out_pipe_), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out_.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

bool RunningProgram::running() {
  if (reaped_) return false;
  int status = 0;
  const auto pid = static_cast<pid_t>(process_);
  // WNOHANG returns 0 while the child runs. A child that has ended is reaped by this call and its
  // status is not kept.
  const pid_t done = waitpid(pid, &status, WNOHANG);
  if (done == pid) reaped_ = true;
  return done == 0;
}

std::string RunningProgram::kill_and_collect() {
  if (!reaped_) {
    ::kill(static_cast<pid_t>(process_), SIGKILL);
    (void)wait_for_exit(static_cast<pid_t>(process_));
    reaped_ = true;
  }
  return read_all(err_file_);
}

ProgramRun RunningProgram::stop(int signal_number) {
  ProgramRun run;
  // A process that was already reaped gives the default result: exit code -1 and empty texts.
  if (reaped_) return run;
  ::kill(static_cast<pid_t>(process_), signal_number);
  const int status = wait_for_exit(static_cast<pid_t>(process_));
  reaped_ = true;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.term_signal = WTERMSIG(status);
  char buffer[4096];
  // What the program wrote before it ended is still in the pipe; it is added to what earlier waits
  // had read.
  for (;;) {
    const ssize_t got = read(static_cast<int>(out_pipe_), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out_.append(buffer, static_cast<std::size_t>(got));
  }
  run.out = out_;
  run.err = read_all(err_file_);
  return run;
}

}  // namespace tw::e2e
