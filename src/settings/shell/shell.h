// The application shell the settings program runs in: the window "main"
// and its operations and events, invokes from the page with a one-shot
// answer, tasks run on the event loop, events emitted to the page, native
// dialogs, the program state and the asynchronous runtime. The in-process
// implementation is in_process_shell.h; the page's front plugs into it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/base/json/value.h"
#include "platform/types/types.h"
#include "settings/shell/runtime.h"

namespace tw::settings {

inline constexpr std::string_view kMainWindowLabel = "main";

// The program state registered with the shell: the configuration file the
// settings program edits (the command line's, else config_path()).
struct AppPaths {
  std::filesystem::path config;
};

enum class WindowEvent : std::uint8_t { kMoved, kResized, kScaleChanged, kFocused };

struct ShellMonitor {
  platform::RectI rect{};  // physical pixels
  double scale = 1.0;
  friend bool operator==(const ShellMonitor&, const ShellMonitor&) = default;
};

// A window of the shell. Operations run on the event loop's thread.
class ShellWindow {
 public:
  virtual ~ShellWindow() = default;
  virtual const std::string& label() const = 0;
  [[nodiscard]] virtual Result<void> set_title(std::string_view title) = 0;
  [[nodiscard]] virtual Result<void> show() = 0;
  [[nodiscard]] virtual Result<void> unminimize() = 0;
  [[nodiscard]] virtual Result<void> minimize() = 0;
  [[nodiscard]] virtual Result<void> focus() = 0;
  // The client area's top-left corner, physical screen pixels.
  [[nodiscard]] virtual Result<platform::PointI> inner_position() = 0;
  // Physical pixels per CSS pixel.
  [[nodiscard]] virtual Result<double> scale_factor() = 0;
  virtual std::vector<ShellMonitor> monitors() = 0;
  // Adds a listener called on the loop for each move, resize and scale
  // change of this window.
  virtual void listen(std::function<void(WindowEvent)> listener) = 0;
};

// What an invoke is answered with: a JSON result, or a rejection whose JSON
// is a UiMessage object or a plain text as a JSON string.
struct Answer {
  bool ok = false;
  std::string json;
  friend bool operator==(const Answer&, const Answer&) = default;
};

// Takes the one answer of an invoke; copies share it, and every answer
// after the first is dropped (false).
class Resolver {
 public:
  explicit Resolver(std::function<void(Answer)> sink);
  bool resolve(std::string json);
  bool reject(std::string json);
  // Rejects with `text` written as a JSON string.
  bool reject_text(std::string_view text);
  bool answered() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

struct Invoke {
  std::string command;  // as the page sent it
  json::Value args;     // the argument object (anything else counts as empty)
  std::string window = std::string(kMainWindowLabel);  // the invoking window's label
  Resolver resolver;
};

enum class DialogKind : std::uint8_t { kOpenFile, kSaveFile, kFolder };

struct DialogRequest {
  DialogKind kind = DialogKind::kOpenFile;
  std::string title{};
  std::vector<std::pair<std::string, std::vector<std::string>>> filters{};  // name, extensions
  std::string file_name{};  // the name a save dialog proposes
  std::string owner = std::string(kMainWindowLabel);
  friend bool operator==(const DialogRequest&, const DialogRequest&) = default;
};

// Handles one invoke on the loop; false when the command is unknown (the
// shell then rejects it with "Command {} not found").
using InvokeHandler = std::function<bool(Invoke&)>;

class Shell {
 public:
  virtual ~Shell() = default;
  // The window of `label`; nullptr when there is none.
  virtual ShellWindow* window(std::string_view label) = 0;
  // Queues `task` for the event loop's thread; false (and dropped) once the
  // loop has ended.
  virtual bool run_on_loop(std::function<void()> task) = 0;
  // Sends the page the event `name` with a JSON payload.
  virtual void emit(std::string_view name, std::string payload_json) = 0;
  // Shows a native dialog owned by its window and waits for it; none when
  // the person cancels it.
  virtual std::optional<std::filesystem::path> show_dialog(const DialogRequest& request) = 0;
  // The registered program state; nullptr before it is registered.
  virtual const AppPaths* paths() const = 0;
  virtual Runtime& runtime() = 0;
};

// What the program tells the shell before it runs.
struct ShellSetup {
  // Called on the loop with a second start's arguments and working folder.
  std::function<void(Shell&, std::vector<std::string>, std::string)> on_second_instance{};
  std::optional<AppPaths> paths{};
  InvokeHandler invoke{};
  // Runs once on the loop before it takes messages; an error ends the run.
  std::function<Result<void>(Shell&)> setup{};
  // What this start hands over when another settings program runs.
  std::vector<std::string> args{};
  std::string working_folder{};
};

}  // namespace tw::settings
