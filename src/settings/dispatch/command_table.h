// The settings commands: the 57 names the page invokes, each with its
// arguments in the order they are taken and whether it runs on the event
// loop or as a task. Bodies plug in by name (dispatch.cpp); a name without
// one answers "Command {} is not built yet".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::settings {

enum class CommandMode : std::uint8_t { kSync, kAsync };

// How an argument is taken: a JSON key converted to a type, or what the
// invoke carries beside its arguments.
enum class ArgKind : std::uint8_t {
  kBool,
  kU32,
  kF64,
  kString,
  kStrings,     // array of texts
  kArray,       // array of anything
  kValue,       // any JSON value; its body reads it
  kOptString,   // missing or null: absent
  kOptValue,    // missing or null: absent
  kOptCssRect,  // missing or null: absent
  kState,       // AppPaths, named `paths`
  kWindow,      // the invoking window
  kApp,         // the application
};

struct ArgSpec {
  std::string_view key;  // the JSON key, or the field name of state/window/app
  ArgKind kind = ArgKind::kValue;
};

inline constexpr std::size_t kMaxArgs = 4;

struct CommandSpec {
  std::string_view name;
  CommandMode mode = CommandMode::kSync;
  std::array<ArgSpec, kMaxArgs> args{};
  std::size_t arg_count = 0;
};

inline constexpr std::size_t kCommandCount = 57;

// The table, in the order of the page's documentation.
const std::array<CommandSpec, kCommandCount>& command_table();
// The row of `name`, compared byte for byte; none for an unknown name.
std::optional<std::size_t> find_command(std::string_view name);

}  // namespace tw::settings
