#include "core/config/schema/name_keys.h"

#include <array>

#include "core/config/i18n/translate.h"

namespace tw::schema {

namespace {

struct NameKey {
  std::string_view key;
  std::string_view english;
  std::string_view chinese;
};

constexpr std::array<NameKey, 4> kScopeKeys{{
    {"builtin.scope.global", "General", "所有程序"},
    {"builtin.scope.desktop", "Desktop", "桌面"},
    {"builtin.scope.cmd", "Cmd", "命令提示符"},
    {"builtin.scope.explorer", "Windows Explorer", "资源管理器"},
}};

// "New" is resolved by kNewRule; the three keys it can give have a Chinese name only.
constexpr std::array<NameKey, 52> kBindingKeys{{
    {"builtin.gesture.back", "Back", "后退"},
    {"builtin.gesture.forward", "Forward", "前进"},
    {"builtin.gesture.new_tab", "", "新建标签页"},
    {"builtin.gesture.new_window", "", "新建窗口"},
    {"builtin.gesture.new_cmd", "", "新开命令行窗口"},
    {"builtin.gesture.reopen_tab", "Reopen Tab", "恢复关闭的标签页"},
    {"builtin.gesture.close_tab", "Close", "关闭标签页"},
    {"builtin.gesture.refresh", "Refresh", "刷新"},
    {"builtin.gesture.prev_tab", "Prev Tab", "上一个标签页"},
    {"builtin.gesture.next_tab", "Next Tab", "下一个标签页"},
    {"builtin.gesture.home", "Home", "回到顶部"},
    {"builtin.gesture.end", "End", "跳到底部"},
    {"builtin.gesture.copy", "Copy", "复制"},
    {"builtin.gesture.paste", "Paste", "粘贴"},
    {"builtin.gesture.cut", "Cut", "剪切"},
    {"builtin.gesture.paste_enter", "Paste & Enter", "粘贴并回车"},
    {"builtin.gesture.web_search", "Web Search", "搜索选中文字"},
    {"builtin.gesture.enter", "Enter", "回车"},
    {"builtin.gesture.backspace", "Backspace", "退格"},
    {"builtin.gesture.delete", "Delete", "删除"},
    {"builtin.gesture.esc", "ESC", "取消（Esc）"},
    {"builtin.gesture.snip", "Snip & Sketch", "截图"},
    {"builtin.gesture.minimize", "Minimize", "最小化"},
    {"builtin.gesture.maximize", "Maximize", "最大化/还原"},
    {"builtin.gesture.fullscreen", "Fullscreen", "全屏"},
    {"builtin.gesture.quit", "Quit", "关闭窗口"},
    {"builtin.gesture.kill", "Kill", "强制结束程序"},
    {"builtin.gesture.topmost", "Topmost", "窗口置顶"},
    {"builtin.gesture.prev_track", "Prev Track", "上一曲"},
    {"builtin.gesture.next_track", "Next Track", "下一曲"},
    {"builtin.gesture.prev_desktop", "Prev Desktop", "上一个虚拟桌面"},
    {"builtin.gesture.next_desktop", "Next Desktop", "下一个虚拟桌面"},
    {"builtin.gesture.start", "Start", "开始菜单"},
    {"builtin.gesture.show_desktop", "Show Desktop", "显示桌面"},
    {"builtin.gesture.switch_app", "Switch App", "切换程序"},
    {"builtin.gesture.task_switcher", "Task Switcher", "任务切换器"},
    {"builtin.gesture.volume_up", "Volume +", "音量加"},
    {"builtin.gesture.volume_down", "Volume -", "音量减"},
    {"builtin.gesture.mute", "Mute", "静音"},
    {"builtin.gesture.play_pause", "Play/Pause", "播放/暂停"},
    {"builtin.gesture.brighter", "Brighter", "调亮屏幕"},
    {"builtin.gesture.darker", "Darker", "调暗屏幕"},
    {"builtin.gesture.task_manager", "Task Manager", "任务管理器"},
    {"builtin.gesture.system_settings", "System Settings", "系统设置"},
    {"builtin.gesture.zoom_in", "Zoom In", "放大"},
    {"builtin.gesture.zoom_out", "Zoom Out", "缩小"},
    {"builtin.gesture.zoom_reset", "Zoom Reset", "重置缩放"},
    {"builtin.gesture.rename", "Rename", "重命名"},
    {"builtin.gesture.open_in_new_win", "Open In New Win", "在新窗口中打开"},
    {"builtin.gesture.ctrl_drag", "Ctrl Drag", "按住 Ctrl 拖动"},
    {"builtin.gesture.hibernate", "Hibernate", "休眠"},
    {"builtin.gesture.settings", "WG Settings", "手势设置"},
}};

constexpr std::string_view kNewName = "New";

template <std::size_t N>
std::optional<std::string_view> find_key(const std::array<NameKey, N>& table,
                                         std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const NameKey& row : table) {
    if (name == row.english || name == row.chinese) return row.key;
  }
  return std::nullopt;
}

std::string_view new_key(const config::Action& action) {
  if (const auto* keys = std::get_if<config::KeySequence>(&action)) {
    return keys->keys.find('n') != std::string::npos ? "builtin.gesture.new_window"
                                                     : "builtin.gesture.new_tab";
  }
  if (std::holds_alternative<config::Shell>(action)) return "builtin.gesture.new_cmd";
  return "builtin.gesture.new_tab";
}

void localize(std::string& name, const std::optional<std::string>& key) {
  if (!key) return;
  if (auto text = i18n::lookup_text(*key)) name = *text;
}

}  // namespace

std::optional<std::string_view> builtin_scope_key(std::string_view name) {
  return find_key(kScopeKeys, name);
}

std::optional<std::string_view> builtin_binding_key(std::string_view name,
                                                    const config::Action& action) {
  if (name == kNewName) return new_key(action);
  return find_key(kBindingKeys, name);
}

void backfill_builtin_name_keys(config::Config& config) {
  for (config::Scope& scope : config.scopes) {
    if (!scope.name_key) {
      if (auto key = builtin_scope_key(scope.name)) scope.name_key = std::string(*key);
    }
    for (config::Binding& b : scope.bindings) {
      if (b.name_key) continue;
      if (auto key = builtin_binding_key(b.name, b.action)) b.name_key = std::string(*key);
    }
  }
}

void localize_builtin_names(config::Config& config) {
  for (config::Scope& scope : config.scopes) {
    localize(scope.name, scope.name_key);
    for (config::Binding& b : scope.bindings) localize(b.name, b.name_key);
  }
}

}  // namespace tw::schema
