#include "win/launch/launch.h"

#include <fmt/format.h>
#include <re2/re2.h>

#include <memory>
#include <vector>

#include "core/base/argv/quote.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"
#include "platform/text/utf16.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/target/target_windows.h"

namespace tw::win {
namespace {

namespace lt = logtext::win;
namespace p = platform;

std::size_t utf8_chars(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// Case-sensitive, unanchored; none for no pattern or one that does not
// compile.
TextMatcher matcher_of(const std::optional<std::string>& pattern, bool regex) {
  if (!pattern) return {};
  RE2::Options options;
  options.set_log_errors(false);
  auto re = std::make_shared<const RE2>(regex ? *pattern : RE2::QuoteMeta(*pattern), options);
  if (!re->ok()) return {};
  return [re](std::string_view text) {
    return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *re);
  };
}

}  // namespace

std::string system_path(std::string_view relative) {
  auto root = p::environment_variable("SystemRoot");
  std::string base = root && !root->empty() ? *root : std::string("C:\\Windows");
  if (!base.ends_with('\\')) base += '\\';
  return base + std::string(relative);
}

bool launch_process(std::optional<std::string> application, std::string command_line,
                    StartupInfo startup) {
  p::ProcessStart start{.application = application.value_or(""),
                        .command_line = std::move(command_line),
                        .creation_flags = p::kCreateNoWindow,
                        .show_window = startup.hidden ? p::kShowHide : p::kShowNormal};
  if (p::own_process_elevated()) {
    // Started under the shell, the program gets the shell's plain token.
    const p::Window shell = p::shell_window();
    const auto owner = shell ? p::window_thread_process(shell) : std::nullopt;
    if (owner && owner->pid != 0) {
      start.parent_pid = owner->pid;
      return p::create_process(start).has_value();
    }
  }
  return p::create_process(start).has_value();
}

bool launch_program(std::string_view program, std::string_view arguments) {
  std::string line = fmt::format("\"{}\"", program);
  if (!arguments.empty()) line += fmt::format(" {}", arguments);
  return launch_process(std::nullopt, std::move(line));
}

std::string expand_environment(std::string_view text) {
  const std::u16string source = p::to_utf16(text);
  std::vector<char16_t> buffer;
  std::uint32_t need = p::expand_environment_strings(source, buffer);
  while (need > buffer.size()) {
    // Grown when the environment changed between the calls.
    buffer.assign(need, u'\0');
    need = p::expand_environment_strings(source, buffer);
    if (need == 0) break;
  }
  if (need == 0) return std::string(text);
  const std::u16string_view units(buffer.data(), need);
  return p::to_utf8(units.substr(0, units.find(u'\0')));
}

std::optional<p::Window> find_window_matching(const std::optional<std::string>& win_class,
                                              const std::optional<std::string>& win_title,
                                              bool regex) {
  return find_window_by_pattern(matcher_of(win_class, regex), matcher_of(win_title, regex));
}

void bring_forward(p::Window window) {
  if (p::is_iconic(window)) (void)p::show_window_command(window, p::kSwRestore);
  (void)p::set_foreground_window(window);
}

bool activate_program_window(std::string_view exe) {
  const auto window = find_program_window(list_titled_windows(), expand_environment(exe));
  if (!window) return false;
  bring_forward(*window);
  return true;
}

void launch_app(const config::LaunchApp& action) {
  if (action.if_running != config::IfRunning::kRunAgain) {
    if (const auto window =
            find_window_matching(action.win_class, action.win_title, action.regex)) {
      bring_forward(*window);
      return;
    }
  }
  const std::string path = expand_environment(action.exe);
  const std::string_view args = action.args ? std::string_view(*action.args) : "";
  // A quotation mark would end the quoted program name early and make the
  // rest of it arguments.
  const bool started =
      path.find('"') == std::string::npos &&
      (action.elevate ? shell_open("runas", path, args) : launch_program(path, args));
  if (!started) log_line(lt::kLaunchFailed, path);
}

bool shell_open(std::string_view verb, std::string_view file, std::string_view parameters) {
  if (verb != "runas" && p::own_process_elevated()) {
    if (!parameters.empty()) return launch_program(file, parameters);
    return launch_program(system_path("explorer.exe"), fmt::format("\"{}\"", file));
  }
  return p::shell_execute(verb, file, parameters, p::kShowNormal).has_value();
}

std::string url_for_log(std::string_view url) {
  const auto scheme_end = url.find("://");
  std::string_view rest = url;
  std::string scheme;
  if (scheme_end != std::string_view::npos) {
    scheme = std::string(url.substr(0, scheme_end + 3));
    rest = url.substr(scheme_end + 3);
  }
  rest = rest.substr(0, rest.find_first_of("?#"));
  const auto path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  const std::string_view path = path_start == std::string_view::npos ? "" : rest.substr(path_start);
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority = authority.substr(at + 1);
  }
  return scheme + std::string(authority) + std::string(path);
}

void open_url(std::string_view url, std::optional<std::string_view> browser) {
  if (browser && !browser->empty()) {
    // One argument whatever the URL holds: a blank or quote in it (from an
    // inserted selection, say) must not become a further browser argument.
    if (!shell_open("open", *browser, argv::quote_argument(url))) {
      log_line(lt::kBrowserFailed, *browser);
    }
    return;
  }
  // A URL can carry a password or a token: keep them out of the log.
  if (!shell_open("open", url, "")) log_line(lt::kOpenUrlFailed, url_for_log(url));
}

std::string shell_command_line(std::string_view text) {
  const bool one_quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"' &&
                          text.substr(1, text.size() - 2).find('"') == std::string_view::npos;
  if (one_quoted) return fmt::format("cmd.exe /C {}", text);
  return fmt::format("cmd.exe /S /C \"{}\"", text);
}

bool shell_delayed_expansion() {
  bool on = false;
  for (const p::RootKey root : {p::RootKey::kLocalMachine, p::RootKey::kCurrentUser}) {
    auto key = p::reg_open_key(root, "Software\\Microsoft\\Command Processor", p::kKeyQueryValue);
    if (!key) continue;
    auto value = p::reg_query_value(*key, "DelayedExpansion");
    if (!value) continue;
    if (auto number = p::reg_dword_value(*value); number && *number <= 1) on = *number == 1;
  }
  return on;
}

void run_shell_command(std::string_view text) {
  if (!launch_process(system_path("System32\\cmd.exe"), shell_command_line(text),
                      {.hidden = true})) {
    log_line(lt::kCommandFailed, utf8_chars(text));
  }
}

}  // namespace tw::win
