// The labs overlays' settings: key visualiser, desktop pet, floating button
// and the programs in whose foreground the overlays hide. Values are kept as
// written; consumers clamp. JSON reading and writing is in labs_settings_json.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/mouse_button.h"

namespace tw::config {

// Which key presses produce bubbles: "shortcuts", "controls", "all".
enum class KeyvizMode : std::uint8_t { kShortcuts, kControls, kAll };
inline constexpr std::size_t kKeyvizModeCount = 3;

// A window corner relative to a monitor's work area, pixels at 100 % scale;
// in JSON the two-element array [x, y].
struct ScreenOffset {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const ScreenOffset&, const ScreenOffset&) = default;
};

struct KeyvizSettings {
  bool enabled = false;
  KeyvizMode mode = KeyvizMode::kShortcuts;
  bool clicks = false;                   // mouse-button presses make bubbles
  bool wheel = false;                    // wheel turns make bubbles
  bool collapse = true;                  // repeats share one bubble with a counter
  std::string position = "bottom_left";  // placement name; "follow" tracks the pointer
  std::uint8_t size = 1;                 // 0 small, 1 medium, 2+ large
  bool light = false;                    // light bubble style
  std::uint8_t opacity = 90;             // percent; used clamped to 15-100
  std::uint32_t hold_ms = 1200;          // fully visible time; used clamped to 200-10000
  std::uint8_t rows = 1;                 // bubbles at once; used clamped to 1-6

  friend bool operator==(const KeyvizSettings&, const KeyvizSettings&) = default;
};

struct PetSettings {
  bool enabled = false;
  std::optional<KeyvizMode> key_mode;  // absent: follow the key visualiser's mode
  bool show_keys = true;
  bool show_mouse = true;
  bool show_pad = true;
  bool click_through = false;
  std::string character = "niangao-cat";  // ids of the built-in pet manifest
  std::string mouse = "milk";
  std::string pad = "ocean";
  std::string board = "sky";
  std::string layout = "auto";   // "60", "65", "75", "tkl", "98", "100", "auto"
  std::string enter = "auto";    // "ansi", "iso", "auto"
  std::string legends = "auto";  // "us", "de", "fr", "auto"
  std::uint8_t size = 1;         // width step 0, 1, 2+
  std::string position = "bottom_right";
  std::string display;  // monitor device name; empty: the primary monitor
  ScreenOffset offset;  // with position "custom"

  friend bool operator==(const PetSettings&, const PetSettings&) = default;
};

struct FloaterSettings {
  bool enabled = false;
  std::uint8_t size = 1;              // edge step 0, 1, 2+
  std::uint8_t idle_opacity = 60;     // percent while idle
  std::uint8_t drawing_opacity = 20;  // percent while a gesture is drawn from it
  std::string position = "right";     // "custom" uses display and offset
  std::string display;
  ScreenOffset offset;
  MouseButton button = MouseButton::kRight;  // the button a press on it acts as
  bool locked = false;
  std::string image;  // "" or a "data:image/png;base64," URL

  friend bool operator==(const FloaterSettings&, const FloaterSettings&) = default;
};

struct LabsSettings {
  KeyvizSettings keyviz;
  PetSettings pet;
  FloaterSettings floater;
  std::vector<std::string> excluded_apps = {"1Password", "Bitwarden", "KeePass",
                                            "KeePassXC", "Dashlane",  "Enpass"};
  bool acknowledged = false;

  // Every field; excluded_apps element by element, in order.
  friend bool operator==(const LabsSettings&, const LabsSettings&) = default;
};

}  // namespace tw::config
