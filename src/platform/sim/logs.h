// What the simulated desktop records for tests to read back: injected input,
// launches, posts, window deliveries and layered presents; the API names that fail_next takes
// and the behaviour switches. Plain values, no desktop access.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/types/types.h"

namespace tw::platform::sim {

// Platform calls that a test can make fail once with fail_next.
enum class Api : std::uint8_t {
  kSetHook,
  kSendInput,
  kPostMessage,
  kSendMessageTimeout,
  kSetTimer,
  kCreateWindow,
  kCreateProcess,
  kShellExecute,
  kLastInputInfo,
  kProcessImagePath,
  // These fail with a system error code (fail_next_code).
  kRegOpenKey,
  kRegQueryValue,
  kRegSetValue,
  kRegDeleteValue,
  kCreateNamedObject,
  kAttachConsole,
};

// One send_input call; `call` numbers the calls from 1.
struct InjectedRecord {
  std::uint64_t call = 0;
  std::uint32_t tid = 0;  // the sending thread
  std::variant<KeyInput, MouseInput> input;
};

// A program start, recorded instead of run.
struct LaunchRecord {
  std::string application{};  // empty when the command line names it
  std::string command_line{};
  std::uint32_t creation_flags = 0;
  std::uint32_t show_window = 0;
  std::uint32_t parent_pid = 0;  // 0: this process
  bool elevated = false;         // the new process inherits elevation
};

// A ShellExecute request, recorded instead of run.
struct ShellRecord {
  std::string verb{};
  std::string file{};
  std::string parameters{};
  std::uint32_t show = 0;
};

struct PostRecord {
  Window window{};
  std::uint32_t message = 0;
  WParam wparam = 0;
  LParam lparam = 0;
};

// Input that passed the hooks and reached a window (or the foreground).
struct DeliveryRecord {
  Window window{};
  std::uint32_t message = 0;
  PointI pt{};
  std::uint32_t vk = 0;
  bool injected = false;
};

// One present of a layered window.
struct PresentRecord {
  Window window;
  RectI rect;  // where the window stands now
  bool partial = false;
  std::uint32_t time = 0;  // tick count
};

struct Logs {
  std::vector<InjectedRecord> injected{};
  std::vector<LaunchRecord> launches{};
  std::vector<ShellRecord> shell{};
  std::vector<PostRecord> posts{};
  std::vector<DeliveryRecord> deliveries{};
  std::vector<PresentRecord> presents{};
  // attach_parent_console calls, successful or not.
  std::uint32_t console_attaches = 0;
};

struct Switches {
  // Another tool re-sends every marked injected event without the marker.
  bool foreign_resend_unmarked = false;
  // The system stops calling the hooks; input still stamps the tick.
  bool drop_hooks = false;
};

}  // namespace tw::platform::sim
