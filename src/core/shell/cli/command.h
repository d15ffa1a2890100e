// The command line of the tracewhirl executable as data: which mode or
// command the argument vector asks for, with its own arguments. Pure; running
// a command and the texts it prints are elsewhere (replies.h, src/app).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Engine mode. `config_path` replaces the default configuration path when a
// "--config" was given (empty when it had no value).
struct RunEngine {
  std::optional<std::string> config_path;
  friend bool operator==(const RunEngine&, const RunEngine&) = default;
};

// The settings program with an optional configuration path.
struct OpenSettings {
  std::optional<std::string> config_path;
  friend bool operator==(const OpenSettings&, const OpenSettings&) = default;
};

// Restart after a self-update: wait for both processes (0 = none), then run
// the engine with `engine`.
struct AfterUpdate {
  std::array<std::uint32_t, 2> process_ids{};
  RunEngine engine;
  friend bool operator==(const AfterUpdate&, const AfterUpdate&) = default;
};

// A command that ends at once with exit 0 and prints nothing ("--after-update"
// without two usable process ids).
struct DoNothing {
  friend bool operator==(const DoNothing&, const DoNothing&) = default;
};

enum class AutostartAction : std::uint8_t { kOn, kOff, kStatus };
struct Autostart {
  AutostartAction action = AutostartAction::kStatus;
  friend bool operator==(const Autostart&, const Autostart&) = default;
};

struct Diagnose {
  friend bool operator==(const Diagnose&, const Diagnose&) = default;
};

// "import": the gestures path is always set (its absence is a usage error);
// `output` replaces the default configuration path when "-o" was given.
struct Import {
  std::string gestures_path;
  std::optional<std::string> prefs_path;
  std::optional<std::string> output;
  friend bool operator==(const Import&, const Import&) = default;
};

struct RunLua {
  std::string script_path;
  friend bool operator==(const RunLua&, const RunLua&) = default;
};

struct ShowHelp {
  friend bool operator==(const ShowHelp&, const ShowHelp&) = default;
};

// A first argument that names no mode: reported, then help, exit 2.
struct UnknownCommand {
  std::string word;
  friend bool operator==(const UnknownCommand&, const UnknownCommand&) = default;
};

// A known command without a required argument: `key` is the message
// printed on stderr before exit 2.
struct MissingArgument {
  std::string_view key;
  friend bool operator==(const MissingArgument&, const MissingArgument&) = default;
};

using Command = std::variant<RunEngine, OpenSettings, AfterUpdate, DoNothing, Autostart, Diagnose,
                             Import, RunLua, ShowHelp, UnknownCommand, MissingArgument>;

// Decides the command of `args` (the process arguments without the program
// path). Words compare byte for byte, case-sensitively.
Command parse_command(std::span<const std::string> args);

// The engine-mode arguments: the value of the last "--config" (empty when it
// is last or its value is empty); every other argument is ignored.
RunEngine parse_engine_args(std::span<const std::string> args);

// Each text an unsigned 32-bit decimal number with an optional leading "+";
// nothing when any text is empty, a lone sign, holds another character or overflows.
std::optional<std::vector<std::uint32_t>> parse_process_ids(std::span<const std::string> texts);

// Whether this command line reports to the parent's console: any first
// argument except the windowed modes "run", "--config", "settings",
// "--settings" and "--after-update"; never with no arguments.
bool attaches_console(std::span<const std::string> args);

}  // namespace tw::cli
