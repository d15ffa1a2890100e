#include "lua/api/host_table.h"

#include <array>
#include <new>
#include <string>
#include <utility>

#include "core/base/text/utf8.h"
#include "core/os/files/file_system.h"
#include "core/os/files/path_text.h"
#include "lua/state/guarded.h"
#include "lua/values/arguments.h"
#include "lua/values/conversions.h"
#include "lua/values/log_text.h"

namespace tw::lua {

namespace {

constexpr const char* kHostRefType = "tw.host";
constexpr std::uint64_t kToastMs = 1200;

// The first upvalue of each function of `tw`.
struct HostRef {
  std::shared_ptr<LuaHost> host;
  SendMode mode = SendMode::kTap;
};

HostRef& ref(lua_State* state) {
  return *static_cast<HostRef*>(lua_touserdata(state, lua_upvalueindex(1)));
}
LuaHost& host(lua_State* state) {
  return *ref(state).host;
}

int release_host_ref(lua_State* state) {
  static_cast<HostRef*>(lua_touserdata(state, 1))->~HostRef();
  return 0;
}

void push_optional_integer(lua_State* state, const std::optional<std::int32_t>& value) {
  if (value) {
    lua_pushinteger(state, *value);
  } else {
    lua_pushnil(state);
  }
}

void push_point(lua_State* state, ScriptPoint p) {
  lua_createtable(state, 0, 2);
  lua_pushinteger(state, p.x);
  lua_setfield(state, -2, "x");
  lua_pushinteger(state, p.y);
  lua_setfield(state, -2, "y");
}

int log(lua_State* state) {
  const std::string text = "Lua: " + format_log_values(log_values(state, 1, lua_gettop(state)));
  host(state).log(text);
  return 0;
}

int sleep(lua_State* state) {
  host(state).sleep_ms(integer_arg<std::uint64_t>(state, 1));
  return 0;
}

int is_paused(lua_State* state) {
  lua_pushboolean(state, host(state).is_paused() ? 1 : 0);
  return 1;
}

int set_paused(lua_State* state) {
  host(state).set_paused(flag_arg(state, 1));
  return 0;
}

int show_settings(lua_State* state) {
  host(state).show_settings();
  return 0;
}

int show_toast(lua_State* state) {
  const std::string text = text_arg(state, 1);
  const std::uint64_t ms =
      lua_isnoneornil(state, 2) ? kToastMs : integer_arg<std::uint64_t>(state, 2);
  host(state).show_notice(text, ms);
  return 0;
}

int keys(lua_State* state) {
  const std::string text = text_arg(state, 1);
  const bool literal = flag_arg(state, 2);
  host(state).send_keys(key_sequence_or_raise(state, text, literal), SendMode::kTap);
  return 0;
}

int is_keys_pressed(lua_State* state) {
  const auto parsed = keyseq::parse_key_sequence(text_arg(state, 1), false);
  lua_pushboolean(state, parsed && host(state).keys_pressed(*parsed) ? 1 : 0);
  return 1;
}

int get_clipboard_text(lua_State* state) {
  if (const auto text = host(state).clipboard_text()) {
    lua_pushlstring(state, text->data(), text->size());
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int set_clipboard_text(lua_State* state) {
  (void)host(state).set_clipboard_text(text_arg(state, 1));
  return 0;
}

int find_win_by_class(lua_State* state) {
  const auto found = host(state).find_windows(text_arg(state, 1), std::nullopt);
  window_list_table(state, found);
  return 1;
}

int find_win_by_title(lua_State* state) {
  const auto found = host(state).find_windows(std::nullopt, text_arg(state, 1));
  window_list_table(state, found);
  return 1;
}

int focus_win(lua_State* state) {
  (void)host(state).focus_window(integer_arg<std::intptr_t>(state, 1));
  return 0;
}

int set_win_state(lua_State* state) {
  const auto hwnd = integer_arg<std::intptr_t>(state, 1);
  (void)host(state).set_window_state(hwnd, text_arg(state, 2));
  return 0;
}

int set_win_top(lua_State* state) {
  const auto hwnd = integer_arg<std::intptr_t>(state, 1);
  (void)host(state).set_window_topmost(hwnd, flag_arg(state, 2));
  return 0;
}

int get_mouse_pos(lua_State* state) {
  push_point(state, host(state).cursor_pos());
  return 1;
}

int set_mouse_pos(lua_State* state) {
  const auto x = integer_arg<std::int32_t>(state, 1);
  const auto y = integer_arg<std::int32_t>(state, 2);
  (void)host(state).set_cursor_pos(x, y);
  return 0;
}

int get_screen(lua_State* state) {
  const auto x = integer_arg<std::int32_t>(state, 1);
  const auto y = integer_arg<std::int32_t>(state, 2);
  const ScreenRect r = host(state).monitor_rect_at(x, y);
  lua_createtable(state, 0, 4);
  for (const auto& [name, value] : std::array<std::pair<const char*, std::int32_t>, 4>{
           {{"left", r.left}, {"top", r.top}, {"right", r.right}, {"bottom", r.bottom}}}) {
    lua_pushinteger(state, value);
    lua_setfield(state, -2, name);
  }
  return 1;
}

int open(lua_State* state) {
  (void)host(state).open(text_arg(state, 1));
  return 0;
}

int run(lua_State* state) {
  const std::string path = text_arg(state, 1);
  const auto args = optional_text_arg(state, 2);
  host(state).launch(path, args ? std::optional<std::string_view>(*args) : std::nullopt);
  return 0;
}

int cmd(lua_State* state) {
  host(state).run_cmd(text_arg(state, 1));
  return 0;
}

int read_text(lua_State* state) {
  const std::string path = text_arg(state, 1);
  std::optional<std::string> bytes;
  if (auto file = files::path_from_utf8(path)) {
    if (auto read = files::system_file_system().read_file(*file)) bytes = std::move(*read);
  }
  if (bytes && text::validate_utf8(*bytes)) {
    lua_pushlstring(state, bytes->data(), bytes->size());
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int get_brightness(lua_State* state) {
  const bool table = position_arg(state, 1);
  const ScriptPoint p =
      point_or_cursor(state, table ? std::optional<int>(1) : std::nullopt, host(state));
  push_optional_integer(state, host(state).brightness_at(p.x, p.y));
  return 1;
}

int set_brightness(lua_State* state) {
  const bool table = position_arg(state, 1);
  const auto delta = integer_arg<std::int32_t>(state, 2);
  const ScriptPoint p =
      point_or_cursor(state, table ? std::optional<int>(1) : std::nullopt, host(state));
  push_optional_integer(state, host(state).change_brightness(p.x, p.y, delta));
  return 1;
}

int get_win_state(lua_State* state) {
  const std::string text = host(state).window_state(integer_arg<std::intptr_t>(state, 1));
  lua_pushlstring(state, text.data(), text.size());
  return 1;
}

int keys_with_mode(lua_State* state) {
  const std::string text = text_arg(state, 1);
  host(state).send_keys(key_sequence_or_raise(state, text, false), ref(state).mode);
  return 0;
}

struct Entry {
  const char* name;
  lua_CFunction function;
  SendMode mode = SendMode::kTap;
};

constexpr std::array<Entry, 27> kFunctions = {{
    {"log", guarded<log>},
    {"sleep", guarded<sleep>},
    {"is_paused", guarded<is_paused>},
    {"set_paused", guarded<set_paused>},
    {"show_settings", guarded<show_settings>},
    {"show_toast", guarded<show_toast>},
    {"keys", guarded<keys>},
    {"is_keys_pressed", guarded<is_keys_pressed>},
    {"get_clipboard_text", guarded<get_clipboard_text>},
    {"set_clipboard_text", guarded<set_clipboard_text>},
    {"find_win_by_class", guarded<find_win_by_class>},
    {"find_win_by_title", guarded<find_win_by_title>},
    {"focus_win", guarded<focus_win>},
    {"set_win_state", guarded<set_win_state>},
    {"set_win_top", guarded<set_win_top>},
    {"get_mouse_pos", guarded<get_mouse_pos>},
    {"set_mouse_pos", guarded<set_mouse_pos>},
    {"get_screen", guarded<get_screen>},
    {"open", guarded<open>},
    {"run", guarded<run>},
    {"cmd", guarded<cmd>},
    {"read_text", guarded<read_text>},
    {"get_brightness", guarded<get_brightness>},
    {"set_brightness", guarded<set_brightness>},
    {"get_win_state", guarded<get_win_state>},
    {"keys_down", guarded<keys_with_mode>, SendMode::kDown},
    {"keys_up", guarded<keys_with_mode>, SendMode::kUp},
}};

}  // namespace

Result<void> register_lua_api(lua_State* state, const std::shared_ptr<LuaHost>& host) {
  lua_newtable(state);
  const int table = lua_gettop(state);
  luaL_newmetatable(state, kHostRefType);
  lua_pushcfunction(state, release_host_ref);
  lua_setfield(state, -2, "__gc");
  const int meta = lua_gettop(state);
  for (const Entry& e : kFunctions) {
    // Constructed before its metatable is set, so that __gc only ever meets
    // a whole reference.
    void* block = lua_newuserdatauv(state, sizeof(HostRef), 0);
    new (block) HostRef{host, e.mode};
    lua_pushvalue(state, meta);
    lua_setmetatable(state, -2);
    lua_pushcclosure(state, e.function, 1);
    lua_setfield(state, table, e.name);
  }
  lua_pop(state, 1);
  lua_pushvalue(state, table);
  lua_setglobal(state, "tw");
  auto extended = host->extend_api(state, table);
  lua_settop(state, table - 1);
  return extended;
}

}  // namespace tw::lua
