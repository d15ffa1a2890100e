// The settings window's application description: who the program is, the
// one window it opens and what that window shows, the page's security
// policy, its files, its icon and the shell operations it may call. Fixed
// when the program is built; the shell reads it, nothing changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/version/version_text.h"
#include "settings/context/embedded_files.h"
#include "settings/context/grant.h"

namespace tw::settings {

struct AppIdentity {
  std::string_view product_name;
  std::string_view version;
  std::string_view identifier;
};

struct PackageInfo {
  std::string_view name;
  version::VersionTriple version;
  std::string_view authors;
  std::string_view description;
  std::string_view package_name;
};

enum class ForcedTheme : std::uint8_t { kSystem, kLight, kDark };

// Sizes are logical pixels of the client area.
struct WindowOptions {
  std::string_view label;
  std::string_view page;  // a key of the embedded files without its "/"
  std::string_view title;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t min_width = 0;
  std::int32_t min_height = 0;
  bool centered = true;
  bool visible = false;  // until the page asks to be shown
  bool resizable = true;
  bool decorations = true;
  bool focus = true;
  ForcedTheme theme = ForcedTheme::kSystem;
  bool shell_takes_drops = true;  // dropped files reach the page as shell events
  bool zoom_hotkeys = false;
  bool browser_accelerators = true;
};

struct SecurityOptions {
  std::string_view content_security_policy;
  bool shell_adds_hashes = true;
};

// The window's icon as straight RGBA rows.
struct WindowIcon {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

struct AppDescription {
  AppIdentity identity;
  PackageInfo package;
  std::vector<WindowOptions> windows;
  SecurityOptions security;
  const FileSource* files = nullptr;
  std::optional<WindowIcon> icon;
  std::span<const GrantedOperation> grant;
};

inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:";

// The description over `files`, with the icon decoded from `icon_png`; a
// picture that does not decode logs a warning and leaves the window without
// an icon of its own.
AppDescription build_app_description(const FileSource& files,
                                     std::span<const std::uint8_t> icon_png);

}  // namespace tw::settings
