// The user's global preferences (`Settings`) with the trail, label and WebDAV
// records, their defaults and `webdav_is_default`. Consumers interpret the
// values; JSON reading and writing is in settings_json.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/config/labs_settings.h"

namespace tw::config {

// The settings window's theme: "system", "light", "dark".
enum class Theme : std::uint8_t { kSystem, kLight, kDark };
inline constexpr std::size_t kThemeCount = 3;

// The WebDAV defaults. The address names no real service.
inline constexpr std::string_view kDefaultWebDavUrl = "https://dav.example.com/dav/";
inline constexpr std::string_view kDefaultWebDavPath = "我的坚果云/tracewhirl-config.json";

// The line drawn while a gesture is made.
struct Trail {
  bool show = true;
  double width = 2.0;
  std::uint32_t border = 1;
  bool fade_out = true;
  std::string color_normal = "#00C2FFE0";  // "#RRGGBBAA"

  friend bool operator==(const Trail&, const Trail&) = default;
};

// The direction arrows and the gesture name shown while and after drawing.
struct Label {
  bool show = true;
  bool arrows = true;
  std::uint32_t font_size = 24;
  double pos = 0.25;  // position of the text on the screen
  std::uint32_t border = 1;
  std::string color_normal = "#FFFFFFE6";
  std::uint32_t hold_ms = 600;

  friend bool operator==(const Label&, const Label&) = default;
};

// How the password stands in config.json: the sealed text last read or made,
// and the clear password it stands for ("" when it could not be opened).
// While `password` equals `clear` the token is written back unchanged.
struct SealedPassword {
  std::string token;
  std::string clear;

  friend bool operator==(const SealedPassword&, const SealedPassword&) = default;
};

// The WebDAV sync account.
struct WebDav {
  bool enabled = false;
  std::string url{kDefaultWebDavUrl};
  std::string username;
  std::string password;                  // clear text in memory; sealed in the file
  std::string path{kDefaultWebDavPath};  // "folder/file" below `url`
  std::optional<SealedPassword> sealed;  // file-form bookkeeping, not a setting

  // The five settings; `sealed` is not part of the value.
  friend bool operator==(const WebDav& a, const WebDav& b) {
    return a.enabled == b.enabled && a.url == b.url && a.username == b.username &&
           a.password == b.password && a.path == b.path;
  }
};

struct Settings {
  LabsSettings labs;
  std::string language = "auto";  // "auto" follows the system, else a table name
  Theme theme = Theme::kSystem;
  std::uint32_t drag_timeout_ms = 500;  // hold-still time handing the press back
  bool drag_timeout_hint = true;
  std::uint32_t long_press_ms = 500;      // side button held this long is a long press
  std::uint32_t min_stroke_px = 30;       // movement before a stroke counts
  std::string pause_hotkey = "#({ESC})";  // key-sequence text; "" for none
  bool pause_on_fullscreen = true;
  bool show_tray = true;
  bool update_check = true;
  bool update_notify = true;
  bool scribble_bomb = true;
  Trail trail;
  Label label;
  WebDav webdav;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// Every member at the default of its table.
Settings default_settings();
Trail default_trail();
Label default_label();
WebDav default_webdav();

// True when all five WebDAV settings equal `default_webdav()`'s, byte for byte.
bool webdav_is_default(const WebDav& webdav);

}  // namespace tw::config
