/*
 * Turns the argument vector into a Command value and runs nothing. parse_command looks the first
 * word up in kCommands and passes the whole vector, that word included, to the row's function,
 * which therefore finds its own arguments from index 1. The engine modes share parse_engine_args.
 * attaches_console consults kWindowedWords instead of kCommands, so a new mode with its own window
 * needs an entry in both.
 */
#include "core/shell/cli/command.h"

#include <algorithm>
#include <limits>

namespace tw::cli {
namespace {

using Args = std::span<const std::string>;

Command engine_after_run(Args args) {
  return parse_engine_args(args.subspan(1));
}
Command engine_with_config(Args args) {
  // The mode word is itself the option, so it stays in the span; without it parse_engine_args
  // would not see the path after it.
  return parse_engine_args(args);
}

// A second argument that looks like an option ("--config") is not a path.
Command settings(Args args) {
  if (args.size() < 2) return OpenSettings{};
  const std::string& second = args[1];
  if (second.size() >= 2 && second.starts_with("--")) return OpenSettings{};
  return OpenSettings{second};
}

Command after_update(Args args) {
  if (args.size() < 3) return DoNothing{};
  // The size check above makes both subspans valid, and a successful parse yields exactly two ids.
  // With "--after-update 12 0 --config a.json" the ids are 12 and 0, and the engine arguments
  // start at "--config".
  const auto ids = parse_process_ids(args.subspan(1, 2));
  if (!ids) return DoNothing{};
  return AfterUpdate{{(*ids)[0], (*ids)[1]}, parse_engine_args(args.subspan(3))};
}

Command autostart(Args args) {
  if (args.size() >= 2 && args[1] == "on") return Autostart{AutostartAction::kOn};
  if (args.size() >= 2 && args[1] == "off") return Autostart{AutostartAction::kOff};
  return Autostart{AutostartAction::kStatus};
}

Command diagnose(Args) {
  return Diagnose{};
}

bool is_prefs_argument(std::string_view arg) {
  constexpr std::string_view kSuffix = "prefs.json";
  return arg.size() >= kSuffix.size() && arg.ends_with(kSuffix);
}

Command import(Args args) {
  std::optional<std::string> gestures;
  Import cmd;
  // The last gestures path and the last prefs path win. "-o" is tested first and consumes the next
  // argument whatever it looks like, so "-o prefs.json" sets the output, not the prefs path.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "-o") {
      cmd.output = i + 1 < args.size() ? args[i + 1] : std::string();
      ++i;
    } else if (is_prefs_argument(args[i])) {
      cmd.prefs_path = args[i];
    } else {
      gestures = args[i];
    }
  }
  if (!gestures) return MissingArgument{"cli.import.missing_arg"};
  cmd.gestures_path = std::move(*gestures);
  return cmd;
}

Command lua(Args args) {
  if (args.size() < 2) return MissingArgument{"cli.lua.usage"};
  return RunLua{args[1]};
}

Command help(Args) {
  return ShowHelp{};
}

struct Row {
  std::string_view word;
  Command (*parse)(Args);
};

constexpr std::array kCommands = {
    Row{"run", engine_after_run},
    Row{"--config", engine_with_config},
    Row{"settings", settings},
    Row{"--settings", settings},
    Row{"--after-update", after_update},
    Row{"autostart", autostart},
    Row{"diag", diagnose},
    Row{"import", import},
    Row{"lua", lua},
    Row{"-h", help},
    Row{"--help", help},
};

// The modes that open windows of their own rather than report to a console.
constexpr std::array<std::string_view, 5> kWindowedWords = {"run", "--config", "settings",
                                                            "--settings", "--after-update"};

std::optional<std::uint32_t> parse_process_id(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint32_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. At value 429496729
    // a digit 5 passes and gives 4294967295, while a digit 6 lowers the limit to 429496728 and is
    // refused.
    if (value > (std::numeric_limits<std::uint32_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

Command parse_command(Args args) {
  if (args.empty()) return RunEngine{};
  const auto row = std::ranges::find(kCommands, std::string_view(args[0]), &Row::word);
  if (row == kCommands.end()) return UnknownCommand{args[0]};
  return row->parse(args);
}

RunEngine parse_engine_args(Args args) {
  RunEngine engine;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--config") continue;
    engine.config_path = i + 1 < args.size() ? args[i + 1] : std::string();
    // Steps over the value, so in "--config --config x" the path is the second "--config" and x is
    // ignored.
    ++i;
  }
  return engine;
}

std::optional<std::vector<std::uint32_t>> parse_process_ids(Args texts) {
  std::vector<std::uint32_t> ids;
  ids.reserve(texts.size());
  for (const std::string& text : texts) {
    const auto id = parse_process_id(text);
    if (!id) return std::nullopt;
    ids.push_back(*id);
  }
  return ids;
}

bool attaches_console(Args args) {
  return !args.empty() &&
         std::ranges::find(kWindowedWords, std::string_view(args[0])) == kWindowedWords.end();
}

}  // namespace tw::cli
