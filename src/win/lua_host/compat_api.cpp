#include "win/lua_host/compat_api.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/base/text/ascii.h"
#include "core/base/text/utf8.h"
#include "core/os/keys/virtual_keys.h"
#include "core/os/log/log.h"
#include "lua/state/guarded.h"
#include "lua/values/arguments.h"
#include "lua/values/conversions.h"
#include "platform/clipboard/clipboard.h"
#include "platform/input/input.h"
#include "platform/shell/shell_folder.h"
#include "win/clipboard/clipboard.h"
#include "win/clipboard/formats.h"
#include "win/input/injection.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::array<std::pair<const char*, const char*>, 25> kAliases = {{
    {"Log", "log"},
    {"Sleep", "sleep"},
    {"IsPaused", "is_paused"},
    {"SetPaused", "set_paused"},
    {"ShowSettings", "show_settings"},
    {"ShowToast", "show_toast"},
    {"SetWinTop", "set_win_top"},
    {"ReadText", "read_text"},
    {"Keys", "keys"},
    {"IsKeysPressed", "is_keys_pressed"},
    {"FindWinByClass", "find_win_by_class"},
    {"FindWinByTitle", "find_win_by_title"},
    {"FocusWin", "focus_win"},
    {"SetWinState", "set_win_state"},
    {"GetScreen", "get_screen"},
    {"GetMousePos", "get_mouse_pos"},
    {"SetMousePos", "set_mouse_pos"},
    {"GetClipboardText", "get_clipboard_text"},
    {"SetClipboardText", "set_clipboard_text"},
    {"Open", "open"},
    {"Run", "run"},
    {"Cmd", "cmd"},
    {"GetWinState", "get_win_state"},
    {"KeysDown", "keys_down"},
    {"KeysUp", "keys_up"},
}};
constexpr std::array<std::pair<const char*, const char*>, 2> kWrapped = {{
    {"GetBrightness", "get_brightness"},
    {"SetBrightness", "set_brightness"},
}};
constexpr std::array<const char*, 2> kTriggerStubs = {"GetTriggerState", "SetTriggerState"};
constexpr std::array<const char*, 4> kUser32Stubs = {"GetWindowText", "MessageBox", "PostMessage",
                                                     "GetForegroundWindow"};

// Set by the first unsupported clipboard format of the process, in either
// direction, so that it is logged once.
std::atomic<bool> g_unsupported_format_logged{false};

enum class Format : std::uint8_t { kText, kHtml, kFiles, kOther };

Format format_named(std::string_view name) {
  const std::string lower = text::ascii_lower(name);
  if (lower == "text") return Format::kText;
  if (lower == "html") return Format::kHtml;
  if (lower == "files") return Format::kFiles;
  return Format::kOther;
}

void note_unsupported(std::string_view name) {
  if (g_unsupported_format_logged.exchange(true)) return;
  log_line("Lua: 剪贴板格式 {} 不支持（可用 text/html/files）", name);
}

std::optional<p::ClipboardFormat> html_format() {
  auto format = p::register_clipboard_format(kHtmlFormatName);
  if (!format) return std::nullopt;
  return *format;
}

// ---- aliases, wrappers, stubs ----------------------------------------------

// (tw, existing name, new name): copies the entry, metamethods and all.
int copy_alias(lua_State* state) {
  lua_getfield(state, 1, lua_tostring(state, 2));
  lua_setfield(state, 1, lua_tostring(state, 3));
  return 0;
}

int wrapper(lua_State* state) {
  const int args = lua_gettop(state);
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  if (lua_pcall(state, args, LUA_MULTRET, 0) != LUA_OK) return lua_error(state);
  if (lua_gettop(state) == 0 || lua_isnil(state, 1)) {
    lua_pushinteger(state, -1);
    return 1;
  }
  const auto value = lua::integer_value(state, 1);
  if (!value) {
    return luaL_error(state, "integer expected as the result, got %s", luaL_typename(state, 1));
  }
  lua_pushinteger(state, *value);
  return 1;
}

// Logs its line (upvalue 1) and returns nothing.
int stub(lua_State* state) {
  log_line(lua_tostring(state, lua_upvalueindex(1)));
  return 0;
}

int luanet_enum(lua_State* state) {
  const std::string name = lua::text_arg(state, 2);
  lua_pushlstring(state, name.data(), name.size());
  return 1;
}

int import(lua_State* state) {
  (void)lua::text_arg(state, 1);
  return 0;
}

// ---- the functions with work of their own -----------------------------------

int get_explorer_path(lua_State* state) {
  const auto handle = lua::integer_arg<std::intptr_t>(state, 1);
  const auto path = p::shell_folder_path(p::Window{static_cast<std::uint64_t>(handle)});
  if (!path) {
    lua_pushnil(state);
  } else {
    lua_pushlstring(state, path->data(), path->size());
  }
  return 1;
}

void toggle(std::uint32_t vk) {
  (void)send_marked_input(key_input(static_cast<std::uint16_t>(vk), !p::key_down(vk)));
}

int toggle_keys(lua_State* state) {
  const std::string text = lua::text_arg(state, 1);
  const keyseq::KeySequence steps = lua::key_sequence_or_raise(state, text, false);
  for (const keyseq::KeyStep& step : steps) {
    const auto* chord = std::get_if<keyseq::Chord>(&step);
    if (chord == nullptr) continue;
    const auto* key = std::get_if<keyseq::VirtualKey>(&chord->target);
    if (key == nullptr) continue;
    for (const keyseq::Modifier m : chord->modifiers) {
      switch (m) {
        case keyseq::Modifier::kCtrl:
          toggle(vk::kControl);
          break;
        case keyseq::Modifier::kAlt:
          toggle(vk::kMenu);
          break;
        case keyseq::Modifier::kShift:
          toggle(vk::kShift);
          break;
        case keyseq::Modifier::kWin:
          toggle(vk::kLWin);
          break;
      }
    }
    toggle(key->code);
  }
  return 0;
}

void push_text(lua_State* state, const std::optional<std::string>& text) {
  if (text) {
    lua_pushlstring(state, text->data(), text->size());
  } else {
    lua_pushnil(state);
  }
}

int get_clipboard_data(lua_State* state) {
  const std::string name = lua::text_arg(state, 1);
  switch (format_named(name)) {
    case Format::kText:
      push_text(state, clipboard_text());
      return 1;
    case Format::kHtml: {
      std::optional<std::string> fragment;
      if (const auto format = html_format()) {
        if (const auto block = read_clipboard_entry(*format)) fragment = html_fragment(*block);
      }
      push_text(state, fragment);
      return 1;
    }
    case Format::kFiles: {
      std::optional<std::vector<std::string>> names;
      if (const auto block = read_clipboard_entry(p::ClipboardFormat::kFileList)) {
        names = file_list_names(*block);
      }
      if (!names) {
        lua_pushnil(state);
        return 1;
      }
      lua_createtable(state, static_cast<int>(names->size()), 0);
      lua_Integer index = 1;
      for (const std::string& file : *names) {
        lua_pushlstring(state, file.data(), file.size());
        lua_rawseti(state, -2, index++);
      }
      return 1;
    }
    case Format::kOther:
      break;
  }
  note_unsupported(name);
  lua_pushnil(state);
  return 1;
}

std::string string_at(lua_State* state, int index) {
  std::size_t size = 0;
  const char* data = lua_tolstring(state, index, &size);
  return text::valid_utf8(std::string_view(data, size));
}

// The array part of the table at argument 2 as texts; a conversion error
// names the element.
std::vector<std::string> file_names_arg(lua_State* state) {
  std::vector<std::string> names;
  for (lua_Integer i = 1;; ++i) {
    const int type = lua_geti(state, 2, i);
    if (type == LUA_TNIL) {
      lua_pop(state, 1);
      return names;
    }
    if (type != LUA_TSTRING && type != LUA_TNUMBER) {
      luaL_error(state, "bad argument #2 (element %d: text expected, got %s)", static_cast<int>(i),
                 luaL_typename(state, -1));
    }
    names.push_back(lua::text_arg(state, lua_gettop(state)));
    lua_pop(state, 1);
  }
}

bool put_alone(p::ClipboardFormat format, std::vector<std::byte> bytes) {
  const ClipboardEntry entry{format, std::move(bytes)};
  return set_clipboard(std::span(&entry, 1)).has_value();
}

int set_clipboard_data(lua_State* state) {
  const std::string name = lua::text_arg(state, 1);
  bool written = false;
  switch (format_named(name)) {
    case Format::kText:
      written = lua_type(state, 2) == LUA_TSTRING && set_clipboard_text(string_at(state, 2));
      break;
    case Format::kHtml:
      if (lua_type(state, 2) == LUA_TSTRING) {
        const auto format = html_format();
        written = format && put_alone(*format, html_format_block(string_at(state, 2)));
      }
      break;
    case Format::kFiles:
      if (lua_istable(state, 2)) {
        written = put_alone(p::ClipboardFormat::kFileList, file_list_block(file_names_arg(state)));
      }
      break;
    case Format::kOther:
      note_unsupported(name);
      break;
  }
  lua_pushboolean(state, written ? 1 : 0);
  return 1;
}

void push_stub(lua_State* state, const std::string& line) {
  lua_pushlstring(state, line.data(), line.size());
  lua_pushcclosure(state, stub, 1);
}

}  // namespace

Result<void> extend_compat_api(lua_State* state, int tw_index) {
  const int tw = lua_absindex(state, tw_index);
  for (const auto& [alias, name] : kAliases) {
    lua_pushcfunction(state, copy_alias);
    lua_pushvalue(state, tw);
    lua_pushstring(state, name);
    lua_pushstring(state, alias);
    if (lua_pcall(state, 3, 0, 0) != LUA_OK) lua_pop(state, 1);
  }
  for (const auto& [wrapped_name, name] : kWrapped) {
    lua_getfield(state, tw, name);
    if (!lua_isfunction(state, -1)) {
      const std::string got = luaL_typename(state, -1);
      lua_pop(state, 1);
      return fail(ErrorCode::kInvalidArgument, fmt::format("function expected, got {}", got));
    }
    lua_pushcclosure(state, lua::guarded<wrapper>, 1);
    lua_setfield(state, tw, wrapped_name);
  }
  for (const char* name : kTriggerStubs) {
    push_stub(state, fmt::format("Lua: 旧格式 API {} 尚未实现", name));
    lua_setfield(state, tw, name);
  }
  constexpr std::array<std::pair<const char*, lua_CFunction>, 4> kOwn = {{
      {"GetExplorerPath", lua::guarded<get_explorer_path>},
      {"ToggleKeys", lua::guarded<toggle_keys>},
      {"GetClipboardData", lua::guarded<get_clipboard_data>},
      {"SetClipboardData", lua::guarded<set_clipboard_data>},
  }};
  for (const auto& [name, function] : kOwn) {
    lua_pushcfunction(state, function);
    lua_setfield(state, tw, name);
  }
  lua_pushvalue(state, tw);
  lua_setglobal(state, "WG");

  lua_createtable(state, 0, static_cast<int>(kUser32Stubs.size()));
  for (const char* name : kUser32Stubs) {
    push_stub(state, fmt::format("Lua: User32.{} 互操作暂未实现", name));
    lua_setfield(state, -2, name);
  }
  lua_setglobal(state, "User32");

  lua_createtable(state, 0, 1);
  lua_pushcfunction(state, lua::guarded<luanet_enum>);
  lua_setfield(state, -2, "enum");
  lua_setglobal(state, "luanet");
  lua_pushcfunction(state, lua::guarded<import>);
  lua_setglobal(state, "import");
  return {};
}

void reset_unsupported_format_notice_for_testing() {
  g_unsupported_format_logged.store(false);
}

}  // namespace tw::win
