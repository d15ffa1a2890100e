// Named mutexes that every process of the session sees (the single-instance
// mutex): CreateMutexW on Windows. The simulation makes each a lock file in
// the "objects" folder of the simulation folder, held with flock by the
// process that created it for as long as the handle lives. Only existence
// is modelled; nobody waits on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/types/system_error.h"

namespace tw::platform {

// The mutex a process created; the lock goes when the handle is destroyed
// or the process ends.
class NamedMutex {
 public:
  NamedMutex(NamedMutex&& other) noexcept;
  NamedMutex& operator=(NamedMutex&& other) noexcept;
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // Keeps the mutex until the process ends, as a handle that is never closed.
  void keep_until_exit() &&;

 private:
  friend SysResult<NamedMutex> create_named_mutex(std::string_view name);
  explicit NamedMutex(std::intptr_t native) : native_(native) {}
  // The backend's: the lock file's descriptor in the simulation, the
  // mutex's handle on Windows; -1 for none.
  std::intptr_t native_ = -1;
};

// Creates the mutex `name`: 183 (already exists) while any handle to it is
// open, in this process or another; the system's code when it cannot be
// made (the simulation: 3 or 5 when the lock folder or file cannot be).
[[nodiscard]] SysResult<NamedMutex> create_named_mutex(std::string_view name);

// Whether the mutex `name` exists, as opening it and closing the handle at
// once: success when it does, 2 when it does not, the system's code when
// it cannot be opened (the simulation: 3 or 5 when the lock folder cannot
// be read).
[[nodiscard]] SysResult<void> open_named_mutex(std::string_view name);

// The simulation's lock file name for `name`: letters, digits, ".", "-" and "_" kept,
// every other byte as "%XX", so no name can reach outside the folder.
std::string named_object_file_name(std::string_view name);

}  // namespace tw::platform
