/*
 * Assembles the settings window's description from constants, the caller's file source and the
 * icon. Only the icon takes real work, done by window_icon, and a failure there costs the icon but
 * not the description.
 */
#include "settings/context/app_description.h"

#include <fmt/format.h>

#include "core/os/log/log.h"
#include "core/shell/png/png.h"
#include "core/version.h"

namespace tw::settings {
namespace {

std::optional<WindowIcon> window_icon(std::span<const std::uint8_t> png_bytes) {
  auto image = png::decode_png(png_bytes);
  if (!image) {
    log_line(fmt::format("settings: the window has no icon: {}", image.error().text()));
    return std::nullopt;
  }
  // Each decoded pixel takes four bytes, so a 32 by 32 icon is 1024 pixels and 4096 bytes. The
  // alpha is divided back out because WindowIcon holds straight RGBA.
  const auto* bgra = reinterpret_cast<const std::uint8_t*>(image->pixels.data());
  return WindowIcon{image->width, image->height,
                    png::unpremultiply_to_rgba({bgra, image->pixels.size() * 4})};
}

}  // namespace

// The result holds the address of files, which therefore has to outlive it. A version text that
// does not parse leaves package.version at its default, while identity.version keeps the text.
AppDescription build_app_description(const FileSource& files,
                                     std::span<const std::uint8_t> icon_png) {
  return AppDescription{
      .identity = {.product_name = "Tracewhirl Settings",
                   .version = kProgramVersion,
                   .identifier = "dev.tracewhirl.settings"},
      .package = {.name = "Tracewhirl Settings",
                  .version = version::parse_version_text(kProgramVersion)
                                 .value_or(version::VersionTriple{}),
                  .authors = "",
                  .description = "Tracewhirl 设置程序（按需打开、关掉即退；读写 "
                                 "config.json，引擎热加载）",
                  .package_name = "tracewhirl-settings"},
      .windows = {WindowOptions{.label = "main",
                                .page = "index.html",
                                .title = "Tracewhirl 设置",
                                .width = 1180,
                                .height = 760,
                                .min_width = 900,
                                .min_height = 580}},
      .security = {.content_security_policy = kContentSecurityPolicy},
      .files = &files,
      .icon = window_icon(icon_png),
      .grant = kCommandGrant,
  };
}

}  // namespace tw::settings
