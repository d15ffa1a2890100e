// The action a binding or menu item runs (`Action`), its field enumerations
// and `MenuItem`, through which menus nest. An action of a type this program
// does not know, or a preset the catalog does not know, is kept whole as
// `Unrecognized`. Reading and writing are in action_json.h; walks over an
// action tree in action_walks.h; carrying actions out lives elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/base/json/value.h"

namespace tw::config {

// ---- Enumerations of action fields (declaration order = JSON name order) ---

enum class KeySequenceMode : std::uint8_t { kDownUp, kMapping, kToggle, kDown, kUp };
enum class IfRunning : std::uint8_t { kActivate, kSendKeys, kRunAgain };
enum class WindowOpKind : std::uint8_t { kToggleMaximize, kMinimize, kClose, kToggleTopmost };

// ---- The kinds, in the order of their tags -------------------------------

// "key_sequence": keystrokes in the key sequence sender's text syntax.
struct KeySequence {
  std::string keys;
  KeySequenceMode mode = KeySequenceMode::kDownUp;
  bool secured = false;  // carried for the executor; no meaning here
  friend bool operator==(const KeySequence&, const KeySequence&) = default;
};

// "shell": a command line, variables such as %TW_SELECTED_TEXT% allowed.
struct Shell {
  std::string script;
  friend bool operator==(const Shell&, const Shell&) = default;
};

// "lua": a Lua source whose entry function the Lua runner calls.
struct Lua {
  std::string code;
  friend bool operator==(const Lua&, const Lua&) = default;
};

// "open_url": an address with variables; no browser means the default one.
struct OpenUrl {
  std::string url_template;
  std::optional<std::string> browser = std::nullopt;
  friend bool operator==(const OpenUrl&, const OpenUrl&) = default;
};

struct MenuItem;

// "menu": a pop-up menu; its items own their actions, so an action is a tree.
struct Menu {
  std::uint32_t columns = 0;  // kept and written; the shown menu ignores it
  std::vector<MenuItem> items;
  friend bool operator==(const Menu&, const Menu&);
};

// "launch_app": start a program, or deal with its running instance.
struct LaunchApp {
  std::string exe;
  std::optional<std::string> args = std::nullopt;
  bool elevate = false;
  std::optional<std::string> win_class = std::nullopt;
  std::optional<std::string> win_title = std::nullopt;
  bool regex = false;  // win_class and win_title are regular expressions
  IfRunning if_running = IfRunning::kActivate;
  bool activate_by_identity = false;
  friend bool operator==(const LaunchApp&, const LaunchApp&) = default;
};

// "window_op": an operation on the window under the gesture's start.
struct WindowOp {
  WindowOpKind op = WindowOpKind::kToggleMaximize;
  bool allow_child = false;
  friend bool operator==(const WindowOp&, const WindowOp&) = default;
};

// "system_key": a media or system key; `step` sizes level changes.
struct SystemKey {
  std::string key;
  std::optional<std::uint32_t> step = std::nullopt;
  friend bool operator==(const SystemKey&, const SystemKey&) = default;
};

// "preset": an entry of the preset catalog with its parameters by name.
struct Preset {
  std::string id;
  std::map<std::string, json::Value, std::less<>>
      params;  // which names a preset reads is the catalog's
  friend bool operator==(const Preset&, const Preset&) = default;
};

// An action object kept whole because its type, or its preset id, is unknown.
// Never run; written back as held.
struct Unrecognized {
  json::Value value;  // canonical: one member per key, keys in byte order, at every depth
  friend bool operator==(const Unrecognized&, const Unrecognized&) = default;
};

using Action = std::variant<KeySequence, Shell, Lua, OpenUrl, Menu, LaunchApp, WindowOp, SystemKey,
                            Preset, Unrecognized>;

// One entry of a menu; a `Menu` action makes it a submenu.
struct MenuItem {
  std::string label;
  Action action;
  friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

inline bool operator==(const Menu& a, const Menu& b) {
  return a.columns == b.columns && a.items == b.items;
}

}  // namespace tw::config
