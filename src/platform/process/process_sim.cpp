#include "platform/process/process.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/os/files/unique_fd.h"

#include "core/base/text/ascii.h"
#include "core/gesture/scopes/exe_match.h"
#include "platform/detail/state.h"
#include "platform/text/utf16.h"

namespace tw::platform {

std::uint32_t current_process_id() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.own_pid;
}

std::vector<std::string> process_arguments(int argc, char** argv) {
  if (argc < 1) return {};
  return std::vector<std::string>(argv + 1, argv + argc);
}

std::string current_exe_path() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto it = s.processes.find(s.own_pid);
  return it == s.processes.end() ? std::string{} : it->second.image_path;
}

Result<std::string> process_image_path(std::uint32_t pid) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kProcessImagePath)) {
    return std::unexpected(std::move(*e));
  }
  auto it = s.processes.find(pid);
  if (it == s.processes.end() || it->second.image_path.empty()) {
    return fail(ErrorCode::kNotFound, "no such process");
  }
  if (it->second.protected_) return fail(ErrorCode::kIo, "access is denied");
  return it->second.image_path;
}

Result<bool> process_elevated(std::uint32_t pid) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto it = s.processes.find(pid);
  if (it == s.processes.end()) return fail(ErrorCode::kNotFound, "no such process");
  if (it->second.protected_) return fail(ErrorCode::kIo, "access is denied");
  return it->second.elevated;
}

namespace {

// A live process of the system. An ended child not yet reaped counts as
// ended: its process descriptor is readable.
bool system_process_running(std::uint32_t pid) {
  // Larger ids would read as negative: a process group, not a process.
  if (pid == 0 || pid > static_cast<std::uint32_t>(std::numeric_limits<pid_t>::max())) {
    return false;
  }
  const files::UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  if (!process.ok()) {
    if (errno != ENOSYS) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
  }
  pollfd p{process.get(), POLLIN, 0};
  while (::poll(&p, 1, 0) < 0) {
    if (errno != EINTR) return true;
  }
  return (p.revents & POLLIN) == 0;
}

}  // namespace

bool process_running(std::uint32_t pid) {
  if (pid == 0) return false;
  {
    auto& s = detail::state();
    std::lock_guard lock(s.mutex);
    if (s.processes.contains(pid)) return true;
  }
  return system_process_running(pid);
}

bool own_process_elevated() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (!s.own_elevated) {
    auto it = s.processes.find(s.own_pid);
    s.own_elevated = it != s.processes.end() && !it->second.protected_ && it->second.elevated;
  }
  return *s.own_elevated;
}

std::vector<ProcessEntry> process_snapshot() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  std::vector<ProcessEntry> out;
  for (const auto& [pid, p] : s.processes) {
    out.push_back({pid, to_utf8(to_utf16(exe_file_name(p.image_path)), 260)});
  }
  return out;
}

std::uint32_t expand_environment_strings(const std::u16string& text, std::span<char16_t> buffer) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto value_of = [&](std::u16string_view name) -> std::optional<std::u16string> {
    const std::string wanted = to_utf8(name);
    for (const auto& [key, value] : s.environment) {
      if (text::ascii_iequals(key, wanted)) return to_utf16(value);
    }
    return std::nullopt;
  };
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find(u'%', i);
    const std::size_t close = open == std::u16string::npos ? open : text.find(u'%', open + 1);
    if (close == std::u16string::npos) {
      out.append(text, i);
      break;
    }
    out.append(text, i, open - i);
    const auto value = close > open + 1
                           ? value_of(std::u16string_view(text).substr(open + 1, close - open - 1))
                           : std::nullopt;
    if (value) {
      out += *value;
      i = close + 1;
    } else {
      // Kept as written; its closing mark may open the next reference.
      out.append(text, open, close - open);
      i = close;
    }
  }
  out.push_back(u'\0');
  if (out.size() <= buffer.size()) std::ranges::copy(out, buffer.begin());
  return static_cast<std::uint32_t>(out.size());
}

std::optional<std::string> environment_variable(std::string_view name) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto it = s.environment.find(name);
  if (it == s.environment.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> preferred_ui_languages() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.ui_languages;
}

Result<std::uint32_t> create_process(const ProcessStart& start) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kCreateProcess)) {
    return std::unexpected(std::move(*e));
  }
  bool elevated = false;
  if (start.parent_pid != 0) {
    auto parent = s.processes.find(start.parent_pid);
    if (parent == s.processes.end()) {
      return fail(ErrorCode::kNotFound, "no such parent process");
    }
    elevated = parent->second.elevated;
  } else {
    elevated = s.processes[s.own_pid].elevated;
  }
  s.logs.launches.push_back({start.application, start.command_line, start.creation_flags,
                             start.show_window, start.parent_pid, elevated});
  // Started programs get fresh ids but no model of their own.
  return 50000u + static_cast<std::uint32_t>(s.logs.launches.size());
}

Result<void> shell_execute(std::string_view verb, std::string_view file,
                           std::string_view parameters, std::uint32_t show) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kShellExecute)) {
    return std::unexpected(std::move(*e));
  }
  s.logs.shell.push_back({std::string(verb), std::string(file), std::string(parameters), show});
  return {};
}

}  // namespace tw::platform
