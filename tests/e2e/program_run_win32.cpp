/*
 * Runs the built program as a child process for the end-to-end tests on Windows. A run turns UTF-8
 * arguments into one quoted command line, adds an environment block whose APPDATA names the test's
 * temporary home, and hands the child inheritable standard handles. Short runs send both output
 * streams to files in the home and read them back after the exit. Long runs read stdout through a
 * pipe while the child lives and take stderr from its file at the end. The home must outlive the
 * child, which works in that folder and writes there.
 */
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

#include "core/os/windows_text.h"
#include "program_run.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;

// The C library writes the program's text streams with CR LF line ends;
// the tests compare text as the Linux build prints it.
std::string without_cr(std::string text) {
  // Drops each CR, also one that no LF follows, so the result doesn't depend on where the text was
  // cut.
  std::erase(text, '\r');
  return text;
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return without_cr({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

HANDLE handle_of(std::intptr_t native) {
  return reinterpret_cast<HANDLE>(native);
}

// A command-line argument as the C library of the program splits it again.
std::wstring quoted(const std::wstring& arg) {
  // An argument with no blank, tab or quote goes through as it is. An empty one still needs its
  // quotes, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only in front of a quote, so they are counted and written once the
    // next character is known. Before a quote, n of them become 2n + 1: the argument a\"b has one,
    // so three are written and the result is "a\\\"b". Before other characters the count stays the
    // same.
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  return out + L"\"";
}

std::wstring wide(std::string_view utf8) {
  auto w = os::wide_from_utf8(utf8);
  if (!w) throw std::runtime_error("argument is not UTF-8");
  return *w;
}

// This process's environment with APPDATA naming `home`, no browser for
// the settings page, and `overrides`.
std::wstring environment_block(const TempHome& home, const EnvOverrides& overrides = {}) {
  std::vector<std::pair<std::wstring, std::wstring>> set = {{L"APPDATA", home.path().native()},
                                                            {L"TRACEWHIRL_NO_BROWSER", L"1"}};
  for (const auto& [name, value] : overrides) {
    // An override takes the place of a default or of an earlier override with the same name, so
    // the last one counts. An empty value still yields an entry, NAME= with nothing after it.
    std::erase_if(set, [&](const auto& s) { return s.first == wide(name); });
    set.emplace_back(wide(name), wide(value));
  }
  std::wstring block;
  wchar_t* all = ::GetEnvironmentStringsW();
  for (const wchar_t* entry = all; entry != nullptr && *entry != L'\0';
       entry += std::wcslen(entry) + 1) {
    // The search for the equals sign starts at the second character because Windows keeps
    // per-drive folders in entries that begin with one: =C:=C:\dir gives the name =C: and not an
    // empty name.
    std::wstring name(entry, std::wcscspn(entry + 1, L"=") + 1);
    // Windows ignores case in variable names, so an inherited AppData has to match APPDATA in
    // `set`; otherwise the block would hold both.
    for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
    const bool replaced = std::ranges::any_of(set, [&](const auto& s) { return s.first == name; });
    if (replaced) continue;
    block += entry;
    block += L'\0';
  }
  if (all != nullptr) ::FreeEnvironmentStringsW(all);
  for (const auto& [name, value] : set) {
    block += name + L"=" + value;
    block += L'\0';
  }
  // Each entry brings its own terminating zero, and the zero that ends the block is the one
  // std::wstring keeps behind its last character. `set` is never empty here, so there is at least
  // one entry.
  return block;
}

// Opens a file that a child can inherit; writing creates it or empties an old one. The caller owns
// the handle.
HANDLE inheritable_file(const fs::path& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  const HANDLE h = ::CreateFileW(
      path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
      &inherit, write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) throw std::runtime_error("CreateFileW failed");
  return h;
}

// Starts the program with stdin from NUL, stderr into `err_file` and stdout
// into `out` (inheritable); the child's copies of the handles are closed.
PROCESS_INFORMATION spawn_program(const std::vector<std::string>& args, const TempHome& home,
                                  HANDLE out, const fs::path& err_file,
                                  const EnvOverrides& overrides = {}) {
  std::wstring command_line = quoted(program_path().native());
  for (const auto& arg : args) command_line += L" " + quoted(wide(arg));
  std::wstring environment = environment_block(home, overrides);
  const HANDLE in = inheritable_file(L"NUL", false);
  const HANDLE err = inheritable_file(err_file, true);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // The command line is passed through data() because CreateProcessW may write into that buffer.
  // Handle inheritance must be on for the three standard handles to reach the child, and the flag
  // tells Windows that the block is UTF-16.
  const BOOL made = ::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                     CREATE_UNICODE_ENVIRONMENT, environment.data(),
                                     home.path().c_str(), &startup, &process);
  ::CloseHandle(in);
  ::CloseHandle(err);
  ::CloseHandle(out);
  // Tested only after the handles are closed, so a failed start releases them too. On success the
  // caller owns the process handle.
  if (!made) throw std::runtime_error("CreateProcessW failed");
  ::CloseHandle(process.hThread);
  return process;
}

int wait_for_exit(HANDLE process) {
  ::WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  ::GetExitCodeProcess(process, &code);
  return static_cast<int>(code);
}

}  // namespace

// The program beside this test's build folder: the test runs under Wine,
// where the build's own (Unix) path of it names nothing.
fs::path program_path() {
  std::wstring self(MAX_PATH, L'\0');
  const DWORD n = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  // The call returns the length without the terminating zero; the rest of the buffer must go
  // before the path is taken apart.
  self.resize(n);
  return (fs::path(self).parent_path() / TW_APP_RELATIVE_PATH).lexically_normal();
}

fs::path sim_folder(const TempHome& home) {
  return home.path() / ".sim";
}

TempHome::TempHome() {
  std::random_device random;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("tw-e2e-" + std::to_string(random()));
    std::error_code ec;
    // create_directory returns true only when it made the folder. A name already in use gives
    // false, and the next attempt draws another number.
    if (fs::create_directory(candidate, ec)) path_ = std::move(candidate);
  }
  if (path_.empty()) throw std::runtime_error("no temporary folder");
}

TempHome::~TempHome() {
  std::error_code ignored;
  // The error_code overload reports failures instead of throwing, which a destructor must not do.
  fs::remove_all(path_, ignored);
}

ProgramRun run_program(const std::vector<std::string>& args, const TempHome& home) {
  const fs::path out_file = home.path() / ".stdout";
  const fs::path err_file = home.path() / ".stderr";
  // Both streams go to files, so the child can write any amount while this process just waits; a
  // pipe that nobody reads would fill up and block it.
  const PROCESS_INFORMATION process =
      spawn_program(args, home, inheritable_file(out_file, true), err_file);
  ProgramRun run;
  run.exit_code = wait_for_exit(process.hProcess);
  ::CloseHandle(process.hProcess);
  run.out = read_all(out_file);
  run.err = read_all(err_file);
  return run;
}

RunningProgram::RunningProgram(const std::vector<std::string>& args, const TempHome& home,
                               const EnvOverrides& env)
    : err_file_(home.path() / ".stderr-running") {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  // Both ends start out inheritable, then the read end is taken back, so that the child gets the
  // write end only.
  if (!::CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("no pipe");
  ::SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  // The destructor doesn't run for an object whose constructor throws, so the read end has to be
  // closed here.
  try {
    const PROCESS_INFORMATION process = spawn_program(args, home, write_end, err_file_, env);
    process_ = reinterpret_cast<std::intptr_t>(process.hProcess);
    pid_ = process.dwProcessId;
  } catch (...) {
    ::CloseHandle(read_end);
    throw;
  }
  out_pipe_ = reinterpret_cast<std::intptr_t>(read_end);
}

RunningProgram::~RunningProgram() {
  if (!reaped_) (void)kill_and_collect();
  ::CloseHandle(handle_of(process_));
  ::CloseHandle(handle_of(out_pipe_));
}

// Tests `done` before the first read, so text collected earlier can satisfy it without blocking.
// ReadFile fails once the last write end is closed, which works as an end of output only because
// spawn_program closes this process's copy.
bool RunningProgram::read_until(const std::function<bool(const std::string&)>& done) {
  char buffer[4096];
  while (!done(out_)) {
    DWORD got = 0;
    if (!::ReadFile(handle_of(out_pipe_), buffer, sizeof buffer, &got, nullptr) || got == 0) {
      return false;
    }
    out_ += without_cr(std::string(buffer, got));
  }
  return true;
}

bool RunningProgram::running() {
  if (reaped_) return false;
  // A zero timeout only polls. Once the exit is seen, `reaped_` keeps kill_and_collect from
  // terminating the process again.
  if (::WaitForSingleObject(handle_of(process_), 0) == WAIT_OBJECT_0) reaped_ = true;
  return !reaped_;
}

// TerminateProcess returns before the process is gone, so the wait must come before the stderr
// file is read. A second call only reads the file again.
std::string RunningProgram::kill_and_collect() {
  if (!reaped_) {
    ::TerminateProcess(handle_of(process_), 1);
    (void)wait_for_exit(handle_of(process_));
    reaped_ = true;
  }
  return read_all(err_file_);
}

}  // namespace tw::e2e
