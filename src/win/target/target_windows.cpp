#include "win/target/target_windows.h"

#include <algorithm>
#include <array>

#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"
#include "core/gesture/scopes/exe_match.h"
#include "platform/file_info/file_info.h"
#include "platform/message/message.h"
#include "platform/monitor/monitor.h"
#include "platform/process/process.h"
#include "platform/window/window.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::size_t kClassUnits = 256;
constexpr std::size_t kTitleUnits = 512;
constexpr std::size_t kPatternTitleUnits = 256;
constexpr std::size_t kPatternLimit = 32;

constexpr std::array<std::string_view, 3> kDesktopClasses = {"Progman", "WorkerW",
                                                             "SHELLDLL_DefView"};
constexpr std::array<std::string_view, 8> kShellClasses = {
    "#32768",
    "Shell_TrayWnd",
    "Shell_SecondaryTrayWnd",
    "Xaml_WindowedPopupClass",
    "NotifyIconOverflowWindow",
    "Windows.UI.Core.CoreWindow",
    "XamlExplorerHostIslandWindow",
    "TopLevelWindowForOverflowXamlIsland",
};

bool is_desktop_class(std::string_view c) {
  return std::ranges::find(kDesktopClasses, c) != kDesktopClasses.end();
}

std::uint32_t pid_of(p::Window w) {
  const auto tp = p::window_thread_process(w);
  return tp ? tp->pid : 0;
}

TargetWindow record_of_root(p::Window w) {
  const p::Window root = p::root_window(w) ? p::root_window(w) : w;
  TargetWindow t;
  t.window_class = p::class_name(root, kClassUnits).value_or("");
  t.desktop = root == p::desktop_window() || is_desktop_class(t.window_class);
  t.window = root.id;
  t.process_id = pid_of(root);
  if (!t.desktop) t.program_path = process_image_path(t.process_id);
  return t;
}

}  // namespace

TargetWindow window_at_point_record(std::int32_t x, std::int32_t y) {
  p::Window w = p::window_from_point({x, y});
  if (!w) w = p::desktop_window();
  return record_of_root(w);
}

std::optional<TargetWindow> foreground_record() {
  const p::Window w = p::foreground_window();
  if (!w) return std::nullopt;
  return record_of_root(w);
}

std::optional<TargetWindow> fullscreen_foreground_record() {
  const p::Window w = p::foreground_window();
  if (!is_fullscreen_window(w)) return std::nullopt;
  TargetWindow t;
  t.window_class = p::class_name(w, kClassUnits).value_or("");
  t.window = w.id;
  t.process_id = pid_of(w);
  t.program_path = process_image_path(t.process_id);
  return t;
}

bool is_fullscreen_window(p::Window w) {
  if (!w) return false;
  const auto cls = p::class_name(w, kClassUnits);
  if (!cls || *cls == "Progman" || *cls == "WorkerW" || is_shell_class(*cls)) return false;
  const auto style = p::window_style(w).value_or(0);
  if ((style & p::kWsCaption) == p::kWsCaption) return false;
  const auto rect = p::window_rect(w);
  if (!rect) return false;
  const auto monitor = p::monitor_info(p::monitor_from_window(w));
  if (!monitor) return false;
  const p::RectI& m = monitor->rect;
  return rect->left <= m.left && rect->top <= m.top && rect->right >= m.right &&
         rect->bottom >= m.bottom;
}

bool is_shell_class(std::string_view window_class) {
  return std::ranges::find(kShellClasses, window_class) != kShellClasses.end();
}

std::optional<std::string> process_image_path(std::uint32_t pid) {
  auto path = p::process_image_path(pid);
  if (!path) return std::nullopt;
  return std::move(*path);
}

std::optional<std::string> file_description(std::string_view path) {
  const auto stored = p::version_description(path);
  if (!stored) return std::nullopt;
  std::string_view text = *stored;
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  text = text::trim_white_space(text);
  if (text.empty()) return std::nullopt;
  return std::string(text);
}

std::vector<std::uint32_t> process_ids_by_name(std::string_view name) {
  std::vector<std::uint32_t> out;
  for (const auto& e : p::process_snapshot()) {
    if (text::ascii_iequals(e.exe_file, name)) out.push_back(e.pid);
  }
  return out;
}

std::optional<std::string> image_path_by_name(std::string_view name) {
  for (const std::uint32_t pid : process_ids_by_name(name)) {
    if (auto path = process_image_path(pid)) return path;
  }
  return std::nullopt;
}

std::string own_exe_name() {
  const std::string path = p::current_exe_path();
  const std::string_view name = exe_file_name(path);
  return name.empty() ? std::string("tracewhirl.exe") : std::string(name);
}

std::size_t close_windows_by_name(std::string_view name) {
  const std::vector<p::Window> windows = p::top_level_windows();
  const std::uint32_t self = p::current_process_id();
  std::size_t posted = 0;
  for (const p::Window w : windows) {
    if (p::window_owner(w)) continue;
    const std::uint32_t pid = pid_of(w);
    if (pid == 0 || pid == self) continue;
    const auto path = process_image_path(pid);
    if (!path || !text::ascii_iequals(exe_file_name(*path), name)) continue;
    if (p::window_text(w, kTitleUnits).value_or("").empty()) continue;
    if (p::post_message(w, p::kWmClose, 0, 0)) ++posted;
  }
  return posted;
}

std::vector<TitledWindow> list_titled_windows() {
  std::vector<TitledWindow> out;
  for (const p::Window w : p::top_level_windows()) {
    if (!p::is_window_visible(w)) continue;
    out.push_back({w, p::window_text(w, kTitleUnits).value_or("")});
  }
  return out;
}

std::optional<p::Window> find_program_window(const std::vector<TitledWindow>& list,
                                             std::string_view exe) {
  for (const auto& entry : list) {
    const auto cls = p::class_name(entry.window, kClassUnits).value_or("");
    if (is_desktop_class(cls) || is_shell_class(cls)) continue;
    const auto path = process_image_path(pid_of(entry.window));
    if (path && exe_matches_path(exe, *path)) return entry.window;
  }
  return std::nullopt;
}

bool exe_matches_path(std::string_view exe, std::string_view program_path) {
  if (exe.find_first_of("/\\") != std::string_view::npos) {
    auto backslashed = [](std::string_view s) {
      std::string out(s);
      std::ranges::replace(out, '/', '\\');
      return out;
    };
    return text::ascii_iequals(backslashed(exe), backslashed(program_path));
  }
  return text::ascii_iequals(exe, exe_file_name(program_path));
}

std::vector<ProgramWindow> list_program_windows() {
  std::vector<ProgramWindow> out;
  const std::uint32_t self = p::current_process_id();
  for (const p::Window w : p::top_level_windows()) {
    if (!p::is_window_visible(w) || p::window_owner(w)) continue;
    if (p::window_ex_style(w).value_or(0) & p::kWsExToolWindow) continue;
    const std::string title = p::window_text(w, kTitleUnits).value_or("");
    if (text::trim_white_space(title).empty()) continue;
    const std::uint32_t pid = pid_of(w);
    if (pid == self) continue;
    auto path = process_image_path(pid);
    if (!path) continue;
    const bool listed = std::ranges::any_of(
        out, [&](const ProgramWindow& e) { return text::ascii_iequals(e.program_path, *path); });
    if (!listed) out.push_back({std::move(*path), title});
  }
  return out;
}

std::vector<std::pair<std::string, p::Window>> list_windows_by_pattern(
    const TextMatcher& window_class, const TextMatcher& title) {
  std::vector<std::pair<std::string, p::Window>> out;
  if (!window_class && !title) return out;
  for (const p::Window w : p::top_level_windows()) {
    if (out.size() >= kPatternLimit) break;
    if (!p::is_window_visible(w)) continue;
    if (window_class && !window_class(p::class_name(w, kClassUnits).value_or(""))) continue;
    std::string text = p::window_text(w, kPatternTitleUnits).value_or("");
    if (title && !title(text)) continue;
    out.emplace_back(std::move(text), w);
  }
  return out;
}

std::optional<p::Window> find_window_by_pattern(const TextMatcher& window_class,
                                                const TextMatcher& title) {
  auto found = list_windows_by_pattern(window_class, title);
  if (found.empty()) return std::nullopt;
  return found.front().second;
}

std::vector<zones::Rect> monitor_rects() {
  std::vector<zones::Rect> out;
  for (const p::Monitor m : p::monitors()) {
    if (const auto info = p::monitor_info(m)) {
      out.push_back({info->rect.left, info->rect.top, info->rect.width(), info->rect.height()});
    }
  }
  return out;
}

}  // namespace tw::win
