// Routines that several settings commands share: a user-chosen file read as
// text, a configuration read with the standard parse failure, and the stamp
// of config.json that tells a later change on disk.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>

#include "core/base/sync/poisonable_mutex.h"
#include "core/config/config/config.h"
#include "settings/ipc/ui_message.h"

namespace tw::settings {

// The file's bytes when they are UTF-8; else "error.read_file" with "path"
// and "err" (the system's text, or where the bytes stop being UTF-8; nothing
// is replaced).
[[nodiscard]] std::expected<std::string, UiMessage> read_file_text(
    const std::filesystem::path& path);

// store::read_config of `path`; any failure, a missing file too, is
// "error.parse" with "err" = the store's text ("读取 …" or "解析 …").
[[nodiscard]] std::expected<config::Config, UiMessage> read_config_or_parse_error(
    const std::filesystem::path& path);

// What the file system says of config.json: its last write time (in the
// file clock's ticks) and its size.
struct ConfigStamp {
  std::uint64_t write_time = 0;
  std::uint64_t size = 0;
  friend bool operator==(const ConfigStamp&, const ConfigStamp&) = default;
};

// The stamp of `path` now; none when its metadata cannot be read.
std::optional<ConfigStamp> read_config_stamp(const std::filesystem::path& path);

// The process's stamp of the configuration being edited, behind its own
// lock; empty at start. A poisoned lock leaves it as it is.
class ConfigStampSlot {
 public:
  // Stores the stamp of `path`, or empties the slot when it cannot be read;
  // the metadata is read under the lock.
  void record(const std::filesystem::path& path);
  std::optional<ConfigStamp> get() const;

 private:
  mutable poisonable_mutex mutex_;
  std::optional<ConfigStamp> stamp_;
};

// The one slot of this process.
ConfigStampSlot& config_stamp();

}  // namespace tw::settings
