// Entry of the tracewhirl executable: reads the command line, selects the
// message language and runs the chosen mode or one-shot command.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/core.h>

#include "core/base/text/utf8.h"
#include "core/config/i18n/setting.h"
#include "core/config/i18n/translate.h"
#include "core/config/legacy/legacy_import.h"
#include "core/config/store/store.h"
#include "core/os/files/file_system.h"
#include "core/os/files/path_text.h"
#include "core/os/location/locations.h"
#include "core/os/log/engine_log.h"
#include "core/shell/cli/command.h"
#include "core/shell/cli/replies.h"
#include "core/shell/cli/run_config.h"
#include "lua/runner/runner.h"
#include "platform/clock/desktop_clock.h"
#include "platform/console/console.h"
#include "platform/console/stop_requests.h"
#include "platform/process/process.h"
#include "platform/process/process_desktop.h"
#include "settings/app/settings_program.h"
#include "win/autostart/autostart.h"
#include "win/diag/diagnostics.h"
#include "win/engine/engine_thread.h"
#include "win/lua_host/lua_host.h"
#include "win/seams/program_search.h"
#include "win/seams/update.h"

namespace {

using tw::cli::Reply;

void print_line(std::FILE* stream, const std::string& text) {
  std::fputs(text.c_str(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

int emit(const Reply& reply) {
  std::fputs(reply.out.c_str(), stdout);
  std::fputs(reply.err.c_str(), stderr);
  return reply.exit_code;
}

// The file as UTF-8 text, or the reply reporting why it could not be read.
std::variant<std::string, Reply> read_text_file(const std::string& path) {
  auto file = tw::files::path_from_utf8(path);
  if (!file) return tw::cli::read_error_reply(path, file.error().message());
  auto bytes = tw::files::system_file_system().read_file(*file);
  if (!bytes) return tw::cli::read_error_reply(path, bytes.error().message());
  if (const auto valid = tw::text::validate_utf8(*bytes); !valid) {
    return tw::cli::read_error_reply(path, valid.error().text());
  }
  return std::move(*bytes);
}

int run_engine_mode(const tw::cli::RunEngine& c) {
  std::filesystem::path path = tw::location::config_path();
  if (c.config_path) {
    auto given = tw::files::path_from_utf8(*c.config_path);
    if (!given) {
      print_line(stderr,
                 tw::i18n::translate("cli.run.load_failed", {{"err", given.error().text()}}));
      return tw::cli::kExitFailure;
    }
    path = std::move(*given);
  }
  auto loaded = tw::cli::load_run_config(
      path, [](std::string_view program) { return tw::win::find_program(program).has_value(); });
  if (!loaded) {
    print_line(stderr,
               tw::i18n::translate("cli.run.load_failed", {{"err", loaded.error().text()}}));
    return tw::cli::kExitFailure;
  }
  if (loaded->warning) {
    print_line(stderr, tw::i18n::translate("cli.run.load_failed", {{"err", *loaded->warning}}));
  }
  const std::string scopes = std::to_string(loaded->config.scopes.size());
  const std::string bindings = std::to_string(tw::cli::binding_count(loaded->config));
  print_line(stdout, tw::i18n::translate("cli.run.loaded", {{"scopes", scopes},
                                                            {"bindings", bindings},
                                                            {"path", tw::files::path_text(path)}}));
  // Ctrl+C and termination stop the engine as the tray's Quit does; without
  // the watch they end the process at once.
  const auto stop_watch = tw::platform::watch_stop_requests(tw::win::request_engine_stop);
  auto outcome = tw::win::start_engine_thread(std::move(loaded->config), path);
  if (!outcome) {
    print_line(stderr, tw::i18n::translate("cli.run.failed", {{"err", outcome.error().text()}}));
    return tw::cli::kExitFailure;
  }
  return tw::cli::kExitOk;
}

struct Dispatch {
  const std::vector<std::string>& args;  // the process's, for the settings program

  int operator()(const tw::cli::RunEngine& c) const { return run_engine_mode(c); }
  int operator()(const tw::cli::OpenSettings& c) const {
    std::optional<std::filesystem::path> config;
    if (c.config_path) {
      auto given = tw::files::path_from_utf8(*c.config_path);
      if (!given) {
        print_line(stderr, fmt::format("tracewhirl: {}", given.error().text()));
        return tw::cli::kExitFailure;
      }
      config = std::move(*given);
    }
    return tw::settings::settings_main(std::move(config), args);
  }
  int operator()(const tw::cli::AfterUpdate& c) const {
    if (!tw::win::wait_for_processes_exit(c.process_ids, tw::platform::desktop_clock())) {
      // The old instance still runs: starting now would only meet its mutex.
      print_line(
          stderr,
          std::string(
              tw::i18n::lookup_text("update.error.restart").value_or("update.error.restart")));
      return tw::cli::kExitFailure;
    }
    return run_engine_mode(c.engine);
  }
  int operator()(const tw::cli::Autostart& c) const {
    using tw::cli::AutostartAction;
    if (c.action == AutostartAction::kStatus) {
      const std::string state(
          tw::i18n::translate(tw::win::autostart_enabled() ? "cli.state_on" : "cli.state_off"));
      print_line(stdout, tw::i18n::translate("cli.autostart.status", {{"state", state}}));
      return tw::cli::kExitOk;
    }
    const bool on = c.action == AutostartAction::kOn;
    if (auto changed = tw::win::set_autostart(on); !changed) {
      print_line(stderr, tw::i18n::translate("error.autostart", {{"err", changed.error().text()}}));
      return tw::cli::kExitFailure;
    }
    print_line(stdout, tw::i18n::translate(on ? "cli.autostart.on" : "cli.autostart.off"));
    return tw::cli::kExitOk;
  }
  int operator()(const tw::cli::Diagnose&) const {
    std::fputs(tw::win::diagnostics_report(tw::engine_log_path()).c_str(), stdout);
    return tw::cli::kExitOk;
  }
  int operator()(const tw::cli::Import& c) const {
    auto gestures = read_text_file(c.gestures_path);
    if (const auto* reply = std::get_if<Reply>(&gestures)) return emit(*reply);
    std::optional<std::string> prefs;
    if (c.prefs_path) {
      auto text = read_text_file(*c.prefs_path);
      if (const auto* reply = std::get_if<Reply>(&text)) return emit(*reply);
      prefs = std::move(std::get<std::string>(text));
    }
    auto config = tw::legacy::convert_legacy_import(std::get<std::string>(gestures), prefs);
    if (!config) {
      print_line(stderr,
                 tw::i18n::translate("cli.import.failed", {{"err", config.error().text()}}));
      return tw::cli::kExitFailure;
    }
    const std::filesystem::path output =
        c.output ? std::filesystem::path(*c.output) : tw::location::config_path();
    if (auto written = tw::store::write_config(output, *config); !written) {
      print_line(stderr, written.error().text());
      return tw::cli::kExitFailure;
    }
    const std::string scopes = std::to_string(config->scopes.size());
    const std::string bindings = std::to_string(tw::cli::binding_count(*config));
    print_line(stdout, tw::i18n::translate("cli.import.done", {{"scopes", scopes},
                                                               {"bindings", bindings},
                                                               {"path", output.string()}}));
    return tw::cli::kExitOk;
  }
  int operator()(const tw::cli::RunLua& c) const {
    const auto text = read_text_file(c.script_path);
    if (const auto* reply = std::get_if<Reply>(&text)) return emit(*reply);
    const tw::lua::ScriptContext context{"console", "lua-test", "UnderCursor", 0, 0, 0, 0};
    const bool clean =
        tw::lua::run_lua_script(std::get<std::string>(text), context, tw::win::make_lua_host());
    return clean ? tw::cli::kExitOk : tw::cli::kExitFailure;
  }
  // Help, usage errors and "do nothing" are decided by the arguments alone.
  int operator()(const auto& c) const {
    return emit(*tw::cli::immediate_reply(tw::cli::Command(c)));
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Every mode runs against the desktop this process sees.
  if (auto desktop = tw::platform::open_process_desktop(); !desktop) {
    std::fprintf(stderr, "tracewhirl: %s\n", desktop.error().text().c_str());
    return tw::cli::kExitFailure;
  }
  const std::vector<std::string> args = tw::platform::process_arguments(argc, argv);
  if (tw::cli::attaches_console(args)) (void)tw::platform::attach_parent_console();
  tw::i18n::init_language(tw::location::config_path(), tw::platform::preferred_ui_languages());
  return std::visit(Dispatch{args}, tw::cli::parse_command(args));
}
