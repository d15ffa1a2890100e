// Code libraries of other parties loaded into this process (LoadLibraryW,
// GetProcAddress) and the system's folder for temporary files. A loaded
// library stays for the process's life. The simulation loads only the
// libraries a test put on its desktop (sim::Desktop::add_library).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::platform {

// Any entry point; cast to its own type before the call.
using LibrarySymbol = void (*)();

class Library {
 public:
  explicit Library(std::uintptr_t handle) : handle_(handle) {}
  std::uintptr_t handle() const { return handle_; }

 private:
  std::uintptr_t handle_;
};

// Loads the library at `path` (a Windows path, UTF-8); the system's message
// and number when it cannot.
[[nodiscard]] Result<Library> load_library(std::string_view path);
// The library's entry point `name`; null when it has none.
LibrarySymbol library_symbol(const Library& library, const char* name);

// The system's temporary folder (GetTempPathW) without a trailing
// separator; none when the system cannot say.
std::optional<std::string> temp_folder();

}  // namespace tw::platform
