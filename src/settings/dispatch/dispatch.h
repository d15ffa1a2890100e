// The dispatch of settings commands: the name looked up in the command
// table, the arguments taken in the table's order with the shell's exact
// rejection texts, and the body run on the event loop (sync) or as a task
// of the runtime (async), inside the current-command record.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/json/value.h"
#include "settings/dispatch/command_table.h"
#include "settings/log/settings_log.h"
#include "settings/shell/shell.h"

namespace tw::settings {

struct ProgramState;

// The arguments of one invoke as the table declared them.
class TakenArgs {
 public:
  // The JSON argument `key` (null when an optional one is absent).
  const json::Value& json(std::string_view key) const;
  const AppPaths* paths = nullptr;
  ShellWindow* window = nullptr;
  Shell* app = nullptr;

 private:
  friend class Dispatcher;
  std::vector<std::pair<std::string_view, json::Value>> values_;
};

// What a body gets: the invoke to answer exactly once, its arguments, and
// the program around it.
struct CommandCall {
  Invoke& invoke;
  const TakenArgs& args;
  Shell& shell;
  ProgramState& state;
};
using CommandBody = std::function<void(CommandCall&)>;

// The texts the page sees when an invoke is refused before its body.
inline constexpr std::string_view kNotFoundText = "Command {} not found";
inline constexpr std::string_view kNotAllowedText = "Command {} not allowed by ACL";
inline constexpr std::string_view kNotBuiltText = "Command {} is not built yet";

class Dispatcher {
 public:
  Dispatcher(Shell& shell, ProgramState& state, CurrentCommand& current);

  // The body of `name` from now on (a test's stub); false for an unknown name.
  bool replace_body(std::string_view name, CommandBody body);

  // The shell's invoke handler: records the command as current around the
  // dispatch. False for an unknown name (the shell rejects it).
  bool handle(Invoke& invoke);

 private:
  bool dispatch(Invoke& invoke);
  // Takes the arguments of row `index`; the rejection text on failure.
  std::expected<TakenArgs, std::string> take(std::size_t index, const Invoke& invoke);
  void run(std::size_t index, Invoke& invoke);

  Shell& shell_;
  ProgramState& state_;
  CurrentCommand& current_;
  std::array<CommandBody, kCommandCount> bodies_;
};

}  // namespace tw::settings
