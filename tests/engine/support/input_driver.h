// Drives an engine built on the recording fakes through handle_input_event
// as the hooks would: presses, releases, moves in even steps, wheel and
// keys. The target under the pointer is a plain program window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/input/handler.h"
#include "engine/support/engine_rig.h"

namespace tw::engine::testing {

inline TargetWindow program_window() {
  return {"Notepad", "C:\\Windows\\notepad.exe", 42, 7, false, false};
}

struct InputDriver {
  EngineRig rig;

  explicit InputDriver(config::Config config, const std::function<void(FakeHost&)>& script = {},
                       std::map<std::string, std::string> env = {}) {
    rig.build(
        std::move(config), std::nullopt,
        [&](FakeHost& host) {
          host.window_under = program_window();
          if (script) script(host);
        },
        std::move(env));
    rig.log->clear();
  }

  Engine& engine() { return *rig; }
  FakeHost& host() { return *rig.host; }
  CallLog& calls() { return *rig.log; }

  Verdict event(const InputEvent& e, bool injected = false) {
    return handle_input_event(*rig, e, injected);
  }
  Verdict down(config::MouseButton b, std::int32_t x, std::int32_t y, bool injected = false) {
    return event(MouseDown{b, x, y}, injected);
  }
  Verdict up(config::MouseButton b, std::int32_t x = 0, std::int32_t y = 0, bool injected = false) {
    return event(MouseUp{b, x, y}, injected);
  }
  Verdict move(std::int32_t x, std::int32_t y) { return event(MouseMove{x, y}); }
  Verdict wheel(std::int32_t step) { return event(Wheel{step}); }
  Verdict key_down(std::uint16_t code) { return event(KeyDown{code}); }
  Verdict key_up(std::uint16_t code) { return event(KeyUp{code}); }

  // Moves from (x, y) by (dx, dy) `count` times; returns the last point.
  ScreenPoint walk(std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy, int count) {
    for (int i = 1; i <= count; ++i) move(x + dx * i, y + dy * i);
    return {x + dx * count, y + dy * count};
  }

  void advance(std::chrono::milliseconds ms) { rig.clock.advance(ms); }
};

}  // namespace tw::engine::testing
