// The system's half of the key file (key_file_posix.cpp, key_file_win32.cpp):
// a private file and its publication. key_file.cpp holds the rules.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/secret/key_file.h"

namespace tw::secret::detail {

// "{what} {path}: {why}", kIo.
std::unexpected<Error> io_error(std::string_view what, const std::filesystem::path& path,
                                std::string_view why);
// "key file {path} {why}", kNotFound: a key that cannot be trusted is none.
std::unexpected<Error> untrusted(const std::filesystem::path& path, std::string_view why);

// True when anything is at `path`, a dangling link included.
bool key_file_present(const std::filesystem::path& path);

// Writes `key` to a fresh file beside `path` that only the user may open,
// flushed, and returns its name.
[[nodiscard]] Result<std::filesystem::path> write_private_key_file(
    const std::filesystem::path& path, const Key& key);

enum class Publish : std::uint8_t {
  kReplace,    // put it in place of whatever is there
  kExclusive,  // only where nothing is yet
};

// Moves the finished `temp` to `path`: false when kExclusive found the name
// taken. `temp` is gone afterwards either way.
[[nodiscard]] Result<bool> publish_key_file(const std::filesystem::path& temp,
                                            const std::filesystem::path& path, Publish how);

}  // namespace tw::secret::detail
