// The configuration store: config.json read and normalised, written
// atomically, backed up before a newer schema overwrites it, and moved aside
// when unreadable. It keeps nothing between calls; callers pass whole Configs.
// Locations are in core/location, the built-in default in default_config.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/config/config.h"
#include "core/os/files/file_system.h"
#include "core/os/files/side_file.h"
#include "core/os/location/locations.h"

namespace tw::store {

// The file system and secret key the store works with; the defaults are the
// real ones of this process.
struct StoreIo {
  files::FileSystem* fs = &files::system_file_system();
  std::filesystem::path key_file = location::secret_key_path();  // seals the WebDAV password
  std::chrono::milliseconds lock_wait = files::kWriteLockWait;
};

// Skips leading U+FEFF, reads the rest as one Config, then normalises it
// (normalise.h). kInvalidArgument with the parse message (" at line {}
// column {}" when the position is known).
[[nodiscard]] Result<config::Config> parse_config(std::string_view text);

// Reads and parses the file, then opens its sealed WebDAV password when the
// key allows (else the sealed text is kept and written back, and the reason
// is logged). Errors:
// "读取 {path} 失败: {error}" (kNotFound when missing, kIo when unreadable,
// kInvalidArgument when not UTF-8) or "解析 {path} 失败: {message}"
// (kInvalidArgument). Nothing on disk changes.
[[nodiscard]] Result<config::Config> read_config(const std::filesystem::path& path,
                                                 const StoreIo& io = {});

// The pretty text of config.json, with `version` = effective_version.
std::string config_to_json(const config::Config& config);

// Seals the WebDAV password (a failure fails the save, nothing written),
// then replaces the file atomically (files::write_side_file and its texts).
[[nodiscard]] Result<void> write_config(const std::filesystem::path& path,
                                        const config::Config& config, const StoreIo& io = {});

// write_config, but first, when the file on disk is a valid configuration
// whose "version" (1 when absent) is below effective_version(config), copies
// it once to the sibling "config.v{N}.bak.json" (an existing backup is kept
// unless it does not read as a configuration; a clear password in it is
// replaced by its sealed text). A file that cannot
// be read, is not UTF-8 or does not parse fails with that error's own text
// and is left alone.
[[nodiscard]] Result<void> save_config_with_backup(const std::filesystem::path& path,
                                                   const config::Config& config,
                                                   const StoreIo& io = {});

// Keeps an unreadable config.json as "config.broken-{UTC stamp}.json"
// ("-2", "-3" … after the stamp when the name is taken) and writes the
// normalised `replacement` in its place; config.json exists throughout.
// `now` is 100 ns ticks since 1601 (file_time.h). Refused with the text of
// "config.recovery_readable" while the file reads; when the final write
// fails the kept name is removed. Returns the configuration stored.
[[nodiscard]] Result<config::Config> replace_unreadable_config(const std::filesystem::path& path,
                                                               config::Config replacement,
                                                               std::uint64_t now,
                                                               const StoreIo& io = {});

}  // namespace tw::store
