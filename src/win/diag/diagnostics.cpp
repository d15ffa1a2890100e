#include "win/diag/diagnostics.h"

#include <fmt/format.h>

#include "core/config/i18n/translate.h"
#include "platform/input/input.h"
#include "platform/window/window.h"
#include "win/engine/engine_thread.h"
#include "win/target/target_windows.h"

namespace tw::win {
namespace {

namespace p = platform;

// Window texts are read as the system would hand them to a fixed buffer.
constexpr std::size_t kClassUnits = 256;
constexpr std::size_t kTitleUnits = 512;

std::string yes_no(bool yes) {
  return i18n::translate(yes ? "cli.diag.yes" : "cli.diag.no");
}

std::string tools_text() {
  const std::vector<std::string> tools = running_conflicting_tools(kConflictingTools);
  if (tools.empty()) return i18n::translate("cli.diag.none");
  return fmt::format("{}", fmt::join(tools, i18n::translate("cli.diag.tools_sep")));
}

void add_line(std::string& out, std::string_view key, std::initializer_list<i18n::TextArg> args) {
  out += i18n::translate(key, args);
  out += '\n';
}

}  // namespace

std::vector<std::string> running_conflicting_tools(std::span<const std::string_view> names) {
  std::vector<std::string> running;
  for (const std::string_view name : names) {
    if (!process_ids_by_name(name).empty()) running.emplace_back(name);
  }
  return running;
}

std::string diagnostics_report(const std::filesystem::path& log_path) {
  std::string out;
  add_line(out, "cli.diag.engine_running", {{"state", yes_no(engine_running())}});
  add_line(out, "cli.diag.tools", {{"tools", tools_text()}});
  add_line(out, "cli.diag.log", {{"path", log_path.string()}});

  const p::PointI cursor = p::cursor_pos();
  const TargetWindow under = window_at_point_record(cursor.x, cursor.y);
  add_line(out, "cli.diag.under_cursor",
           {{"x", std::to_string(cursor.x)},
            {"y", std::to_string(cursor.y)},
            {"class", under.window_class},
            {"exe", under.program_path.value_or("-")},
            {"desktop", yes_no(under.desktop)},
            {"shell", yes_no(is_shell_class(under.window_class))}});
  add_line(out, "cli.diag.fullscreen",
           {{"state", yes_no(is_fullscreen_window(p::foreground_window()))}});

  out += i18n::translate("cli.diag.fullscreen_windows");
  out += '\n';
  for (const p::Window w : p::top_level_windows()) {
    if (!p::is_window_visible(w) || !is_fullscreen_window(w)) continue;
    out += fmt::format("  [{}] {}\n", p::class_name(w, kClassUnits).value_or(""),
                       p::window_text(w, kTitleUnits).value_or(""));
  }
  return out;
}

}  // namespace tw::win
