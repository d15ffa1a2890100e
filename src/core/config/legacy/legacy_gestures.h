// The records of a legacy gestures.json as an import reads them: the root,
// its targets, intents and menu entries, and the "$type" unions inside them
// (gesture elements, commands, special targets). Read once, converted
// (legacy_import.h) and dropped; this format is never written.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/base/json/error.h"
#include "core/base/json/value.h"

namespace tw::legacy {

// ---- Gesture elements: "$type" KeyDown, Stroke, MoveToEdgeCorner, Scroll --

// "Key": "KEYBOARD:<vk>", "MOUSE:<button digit>" or "VSCROLL:<signed amount>",
// kept as written; the conversion reads it.
struct KeyDown {
  std::string key;
  friend bool operator==(const KeyDown&, const KeyDown&) = default;
};

// "P": flat x, y pairs, as a trace step holds them.
struct Stroke {
  std::vector<std::int32_t> p;
  friend bool operator==(const Stroke&, const Stroke&) = default;
};

// The edge or corner number, in the edge step's numbering.
struct LegacyEdgeCorner {
  std::uint32_t value = 0;  // "Value"
  friend bool operator==(const LegacyEdgeCorner&, const LegacyEdgeCorner&) = default;
};

struct MoveToEdgeCorner {
  LegacyEdgeCorner edge_corner;  // "EdgeCorner"
  friend bool operator==(const MoveToEdgeCorner&, const MoveToEdgeCorner&) = default;
};

struct Scroll {
  bool is_horizontal = false;  // "IsHorizontal"
  friend bool operator==(const Scroll&, const Scroll&) = default;
};

// The alternative index is the tag's number, which a value inside a command
// or special target may give instead of the tag's text.
using LegacyGestureElement = std::variant<KeyDown, Stroke, MoveToEdgeCorner, Scroll>;

// ---- Commands: "$type" SendKeys … SystemFunctionKey ------------------------

struct SendKeys {
  std::string keys;                 // "Keys"
  std::optional<std::string> mode;  // "Mode": "Up", "Down", "Toggle", "Mapping", or anything
  std::optional<bool> secured;      // "Secured"
  friend bool operator==(const SendKeys&, const SendKeys&) = default;
};

// "Code": a shell command line.
struct Cmd {
  std::string code;
  friend bool operator==(const Cmd&, const Cmd&) = default;
};

// "Code": Lua source.
struct Script {
  std::string code;
  friend bool operator==(const Script&, const Script&) = default;
};

struct WebSearch {
  std::string browser;  // "Browser"; "default" is the default browser
  std::string engine;   // "Engine": the search address template
  friend bool operator==(const WebSearch&, const WebSearch&) = default;
};

struct LegacyMenuItem;

struct Menu {
  std::uint32_t columns = 0;             // "Columns"
  std::vector<LegacyMenuItem> commands;  // "Commands"
  friend bool operator==(const Menu&, const Menu&);
};

// The members of an object that declares no fields, "$type" left out: by
// name in byte order, a repeated name keeping its last value; object values
// in canonical form.
using LegacyMembers = std::map<std::string, json::Value, std::less<>>;

// The conversion reads "Path", "Args", "MatchWinClass", "MatchWinTitle",
// "RunAsAdmin" and "IsRegex"; other members are kept and ignored.
struct RunApp {
  LegacyMembers members;
  friend bool operator==(const RunApp&, const RunApp&) = default;
};

struct WindowControl {
  std::string command;                     // "Command": "WINDOW_CLOSE", … or anything
  std::optional<bool> allow_child_window;  // "AllowChildWindow"
  friend bool operator==(const WindowControl&, const WindowControl&) = default;
};

// The first member names the system key.
struct SystemFunctionKey {
  LegacyMembers members;
  friend bool operator==(const SystemFunctionKey&, const SystemFunctionKey&) = default;
};

// Alternative index = tag number, as for gesture elements.
using LegacyCommand =
    std::variant<SendKeys, Cmd, Script, WebSearch, Menu, RunApp, WindowControl, SystemFunctionKey>;

// One entry of a Menu command.
struct LegacyMenuItem {
  std::string name;  // "Name": the label
  LegacyCommand command;
  friend bool operator==(const LegacyMenuItem&, const LegacyMenuItem&) = default;
};

inline bool operator==(const Menu& a, const Menu& b) {
  return a.columns == b.columns && a.commands == b.commands;
}

// ---- Intents and targets ---------------------------------------------------

// One gesture and the command it runs.
struct LegacyIntent {
  std::string name;                           // "Name"
  bool execute_on_recognize = false;          // "ExecuteOnRecognize"
  std::optional<bool> dont_show_name;         // "DontShowName"; null reads as absent
  std::vector<LegacyGestureElement> gesture;  // "Gesture"
  LegacyCommand command;                      // "Command"
  friend bool operator==(const LegacyIntent&, const LegacyIntent&) = default;
};

// "General": the target that applies everywhere.
struct LegacyGeneralTarget {
  std::string id;
  std::string name;
  std::vector<LegacyIntent> intents;
  friend bool operator==(const LegacyGeneralTarget&, const LegacyGeneralTarget&) = default;
};

// A program's target, in "Groups" or "Apps".
struct LegacyAppTarget {
  std::string path;  // the program's executable
  std::string id;
  std::string name;
  std::vector<LegacyIntent> intents;
  friend bool operator==(const LegacyAppTarget&, const LegacyAppTarget&) = default;
};

// The desktop (or the taskbar, by its name); its tag is "WinDesktopTarget".
struct WinDesktop {
  std::string id;
  std::string name;
  std::vector<LegacyIntent> intents;
  friend bool operator==(const WinDesktop&, const WinDesktop&) = default;
};

using LegacySpecialTarget = std::variant<WinDesktop>;

// The root of gestures.json.
struct LegacyGestures {
  LegacyGeneralTarget general;
  std::vector<LegacyAppTarget> groups;  // converted like "Apps", before them
  std::vector<LegacyAppTarget> apps;
  std::vector<LegacySpecialTarget> specials;
  friend bool operator==(const LegacyGestures&, const LegacyGestures&) = default;
};

// Reads a whole gestures file (leading U+FEFF already removed). Records are
// objects with exact keys (others skipped, a repeat failing) or arrays of
// their fields in order; a union names its variant by the text of "$type",
// or, inside a command or special target, also by its number. The first
// error fails the read with its message and position ("missing field
// `General`", "unknown variant `cmd`, expected one of …", "trailing
// characters"); a union read whole is placed at its end.
[[nodiscard]] json::Parsed<LegacyGestures> parse_legacy_gestures(std::string_view text);

}  // namespace tw::legacy
