// Small builders for configuration fixtures in tests: pattern steps, bindings
// and scopes with only the fields a test cares about.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/config/config/config.h"

namespace tw::testing {

// The three press builders make the same step type and differ only in the key alternative they
// wrap.
inline config::Step press(config::MouseButton button) {
  return config::PressStep{config::MouseKey{button}};
}
inline config::Step press_key(std::uint16_t vk) {
  return config::PressStep{config::KeyboardKey{vk}};
}
inline config::Step press_wheel(std::int32_t notches) {
  return config::PressStep{config::WheelKey{notches}};
}
// The list is moved in as given; nothing here checks its length or values.
inline config::Step trace(std::vector<std::int32_t> points) {
  return config::TraceStep{std::move(points)};
}
inline config::Step shape(std::vector<std::vector<std::int32_t>> templates) {
  return config::ShapeStep{std::move(templates)};
}
inline config::Step edge(std::uint8_t mask) {
  return config::EdgeStep{mask};
}
inline config::Step wheel(bool horizontal) {
  return config::WheelStep{horizontal};
}
inline config::Step long_press() {
  return config::LongPressStep{};
}

// The name doubles as the id, so two bindings built with one name also share an id. For example,
// binding("copy", {press_key(0x43)}) has id and name "copy", one step, and is enabled.
inline config::Binding binding(std::string name, std::vector<config::Step> pattern,
                               bool disabled = false) {
  config::Binding b;
  // Copied before the move on the next line; in the other order the id would take a moved-from
  // string.
  b.id = name;
  b.name = std::move(name);
  b.pattern = std::move(pattern);
  b.disabled = disabled;
  return b;
}

inline config::AppMatch app_match(std::string exe) {
  config::AppMatch m;
  m.exe = std::move(exe);
  return m;
}

// A scope of `kind` holding `bindings`; the other fields keep their defaults.
inline config::Scope scope(std::string id, config::ScopeKind kind,
                           std::vector<config::Binding> bindings = {}) {
  config::Scope s;
  // Copy first, then move, as in binding().
  s.id = id;
  s.name = std::move(id);
  s.kind = kind;
  s.bindings = std::move(bindings);
  return s;
}

// Takes the bindings first and the id last, unlike scope(). Called without arguments it gives an
// empty scope with id and name "global"; a second one in the same config needs its own id to
// differ.
inline config::Scope global_scope(std::vector<config::Binding> bindings = {},
                                  std::string id = "global") {
  return scope(std::move(id), config::ScopeKind::kGlobal, std::move(bindings));
}

inline config::Scope app_scope(std::string id, std::string exe,
                               std::vector<config::Binding> bindings = {}) {
  config::Scope s = scope(std::move(id), config::ScopeKind::kApp, std::move(bindings));
  // The kind and the app match are set together here, so a test can't get an app scope without its
  // exe.
  s.app = app_match(std::move(exe));
  return s;
}

// Members keep the order given, repeats included: {"a.exe", "b.exe"} gives two matches, and an
// empty list gives a group without members. The scope starts with no bindings.
inline config::Scope group_scope(std::string id, const std::vector<std::string>& members) {
  config::Scope s = scope(std::move(id), config::ScopeKind::kGroup);
  for (const std::string& exe : members) s.members.push_back(app_match(exe));
  return s;
}

// Takes no bindings; a test that needs some adds them to the returned scope.
inline config::Scope special_scope(std::string id, config::SpecialArea area) {
  config::Scope s = scope(std::move(id), config::ScopeKind::kSpecial);
  s.special = area;
  return s;
}

}  // namespace tw::testing
