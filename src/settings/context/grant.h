// What the settings page may call of the shell's own operations: the
// resolved grant (each operation once, for local pages of the window
// "main") and the test of one call against it. The program's commands are
// outside the grant; the dispatch takes them. Pure; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tw::settings {

// Where the calling page comes from: the program's own origin, or anywhere else.
enum class PageOrigin : std::uint8_t { kLocal, kOther };

struct GrantEntry {
  PageOrigin origin = PageOrigin::kLocal;
  std::string_view window;  // the window pattern: an exact label
};

struct GrantedOperation {
  std::string_view name;  // "<area>.<operation>"
  GrantEntry entry;
};

// The nine areas of the shell's operations, the prefix of every name.
inline constexpr std::array<std::string_view, 9> kShellAreas = {
    "app", "event", "image", "menu", "path", "resources", "tray", "webview", "window"};

namespace detail {
inline constexpr GrantEntry kMain{PageOrigin::kLocal, "main"};
}  // namespace detail

// By area, then name.
inline constexpr std::array<GrantedOperation, 102> kCommandGrant = {{
    {"app.identifier", detail::kMain},
    {"app.installer_type", detail::kMain},
    {"app.name", detail::kMain},
    {"app.register_listener", detail::kMain},
    {"app.remove_listener", detail::kMain},
    {"app.shell_version", detail::kMain},
    {"app.supports_multiple_windows", detail::kMain},
    {"app.version", detail::kMain},
    {"event.emit", detail::kMain},
    {"event.emit_to", detail::kMain},
    {"event.listen", detail::kMain},
    {"event.unlisten", detail::kMain},
    {"image.from_bytes", detail::kMain},
    {"image.from_path", detail::kMain},
    {"image.new", detail::kMain},
    {"image.rgba", detail::kMain},
    {"image.size", detail::kMain},
    {"menu.append", detail::kMain},
    {"menu.create_default", detail::kMain},
    {"menu.get", detail::kMain},
    {"menu.insert", detail::kMain},
    {"menu.is_checked", detail::kMain},
    {"menu.is_enabled", detail::kMain},
    {"menu.items", detail::kMain},
    {"menu.new", detail::kMain},
    {"menu.popup", detail::kMain},
    {"menu.prepend", detail::kMain},
    {"menu.remove", detail::kMain},
    {"menu.remove_at", detail::kMain},
    {"menu.set_accelerator", detail::kMain},
    {"menu.set_as_app_menu", detail::kMain},
    {"menu.set_as_help_menu_for_app", detail::kMain},
    {"menu.set_as_window_menu", detail::kMain},
    {"menu.set_as_windows_menu_for_app", detail::kMain},
    {"menu.set_checked", detail::kMain},
    {"menu.set_enabled", detail::kMain},
    {"menu.set_icon", detail::kMain},
    {"menu.set_text", detail::kMain},
    {"menu.text", detail::kMain},
    {"path.basename", detail::kMain},
    {"path.dirname", detail::kMain},
    {"path.extname", detail::kMain},
    {"path.is_absolute", detail::kMain},
    {"path.join", detail::kMain},
    {"path.normalize", detail::kMain},
    {"path.resolve", detail::kMain},
    {"path.resolve_directory", detail::kMain},
    {"path.resolve_external", detail::kMain},
    {"resources.close", detail::kMain},
    {"tray.get_by_id", detail::kMain},
    {"tray.new", detail::kMain},
    {"tray.remove_by_id", detail::kMain},
    {"tray.set_icon", detail::kMain},
    {"tray.set_icon_as_template", detail::kMain},
    {"tray.set_icon_as_template_image", detail::kMain},
    {"tray.set_icon_with_template", detail::kMain},
    {"tray.set_menu", detail::kMain},
    {"tray.set_native_icon", detail::kMain},
    {"tray.set_show_menu_on_left_click", detail::kMain},
    {"tray.set_show_menu_on_right_click", detail::kMain},
    {"tray.set_temp_dir", detail::kMain},
    {"tray.set_title", detail::kMain},
    {"tray.set_tooltip", detail::kMain},
    {"tray.set_visible", detail::kMain},
    {"tray.show_menu", detail::kMain},
    {"webview.list", detail::kMain},
    {"webview.position", detail::kMain},
    {"webview.size", detail::kMain},
    {"webview.toggle_devtools", detail::kMain},
    {"window.activity_name", detail::kMain},
    {"window.available_monitors", detail::kMain},
    {"window.current_monitor", detail::kMain},
    {"window.cursor_position", detail::kMain},
    {"window.destroy", detail::kMain},
    {"window.inner_position", detail::kMain},
    {"window.inner_size", detail::kMain},
    {"window.internal_toggle_maximize", detail::kMain},
    {"window.is_always_on_top", detail::kMain},
    {"window.is_closable", detail::kMain},
    {"window.is_decorated", detail::kMain},
    {"window.is_enabled", detail::kMain},
    {"window.is_focused", detail::kMain},
    {"window.is_fullscreen", detail::kMain},
    {"window.is_maximizable", detail::kMain},
    {"window.is_maximized", detail::kMain},
    {"window.is_minimizable", detail::kMain},
    {"window.is_minimized", detail::kMain},
    {"window.is_resizable", detail::kMain},
    {"window.is_visible", detail::kMain},
    {"window.list", detail::kMain},
    {"window.monitor_from_point", detail::kMain},
    {"window.outer_position", detail::kMain},
    {"window.outer_size", detail::kMain},
    {"window.primary_monitor", detail::kMain},
    {"window.scale_factor", detail::kMain},
    {"window.scene_identifier", detail::kMain},
    {"window.set_focus", detail::kMain},
    {"window.set_theme", detail::kMain},
    {"window.set_title", detail::kMain},
    {"window.show", detail::kMain},
    {"window.theme", detail::kMain},
    {"window.title", detail::kMain},
}};

enum class CallCheck : std::uint8_t {
  kAllowed,
  kNotAllowed,  // a shell operation outside the grant for this caller
  kNotFound,    // no area of the shell's
};

// Tests a call of the shell operation `op` from the page of `origin` in the
// window `window` (its webview carries the same label; the grant names no
// webview pattern).
CallCheck check_call(std::string_view op, std::string_view window, std::string_view webview,
                     PageOrigin origin);

}  // namespace tw::settings
