// The interpreter state a script runs in: Lua 5.4 with a counting allocator
// that refuses to grow past 8 MiB, the standard libraries but debug, and a
// package library that loads Lua modules only. Plus the protected call with
// a traceback that the runner makes every call through.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <lua.hpp>

namespace tw::lua {

inline constexpr std::size_t kMemoryLimit = 8'388'608;
inline constexpr const char* kLoadlibDisabled = "package.loadlib is disabled in safe mode";
inline constexpr const char* kNativeModulesDisabled = "can't load C modules in safe mode";

class ScriptState {
 public:
  // A fresh state with its libraries; none when memory runs out first.
  static std::optional<ScriptState> open(std::size_t limit = kMemoryLimit);

  ScriptState(ScriptState&&) noexcept;
  ScriptState& operator=(ScriptState&&) = delete;
  ScriptState(const ScriptState&) = delete;
  ScriptState& operator=(const ScriptState&) = delete;
  // A full collection, then the state is closed.
  ~ScriptState();

  lua_State* get() const { return state_; }
  // Bytes the state holds now.
  std::size_t used() const;

  struct Budget;

 private:
  ScriptState(std::unique_ptr<Budget> budget, lua_State* state);

  std::unique_ptr<Budget> budget_;
  lua_State* state_ = nullptr;
};

// Calls the function below its `args` arguments on the top of the stack,
// leaving `results` values; on an error, its message (with a traceback when
// the error was raised by running code) instead. The stack is balanced
// either way.
[[nodiscard]] bool protected_call(lua_State* state, int args, int results, std::string& error);

}  // namespace tw::lua
