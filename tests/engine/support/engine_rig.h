// An engine built against a FakeHost and a VirtualClock, for engine tests:
// script the host, build, then drive the engine and read the call log.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/base/clock/virtual_clock.h"
#include "core/config/config/config.h"
#include "engine/state/engine.h"
#include "engine/state/lifecycle.h"
#include "engine/support/call_log.h"
#include "engine/support/fake_host.h"
#include "support/fake_env.h"

namespace tw::engine::testing {

struct EngineRig {
  VirtualClock clock;
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  FakeHost* host = nullptr;  // owned by the engine
  std::optional<Engine> engine;

  // Builds the engine; `script` sets the host's answers first. True when
  // an engine was made.
  bool build(config::Config config = {}, std::optional<std::filesystem::path> path = std::nullopt,
             const std::function<void(FakeHost&)>& script = {},
             std::map<std::string, std::string> env = {}) {
    auto fake = std::make_unique<FakeHost>(log);
    if (script) script(*fake);
    host = fake.get();
    engine = new_engine(std::move(config), std::move(path), std::move(fake), clock,
                        tw::testing::fake_env(std::move(env)));
    if (!engine) host = nullptr;
    return engine.has_value();
  }

  Engine& operator*() { return *engine; }
  Engine* operator->() { return &*engine; }
};

// A configuration whose global scope holds `bindings`.
inline config::Config config_with(std::vector<config::Binding> bindings) {
  config::Config config;
  config::Scope global;
  global.id = "global";
  global.bindings = std::move(bindings);
  config.scopes.push_back(std::move(global));
  return config;
}

inline config::Binding binding_with(std::vector<config::Step> pattern, bool disabled = false) {
  config::Binding b;
  b.name = "b";
  b.pattern = std::move(pattern);
  b.disabled = disabled;
  return b;
}

inline config::Step press_mouse(config::MouseButton button) {
  return config::PressStep{config::MouseKey{button}};
}
inline config::Step press_key(std::uint16_t code) {
  return config::PressStep{config::KeyboardKey{code}};
}

}  // namespace tw::engine::testing
