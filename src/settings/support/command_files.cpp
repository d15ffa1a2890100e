#include "settings/support/command_files.h"

#include <system_error>

#include "core/base/text/utf8.h"
#include "core/config/store/store.h"
#include "core/os/files/file_system.h"
#include "core/os/files/path_text.h"

namespace tw::settings {

std::expected<std::string, UiMessage> read_file_text(const std::filesystem::path& path) {
  auto failed = [&](std::string err) {
    return std::unexpected(
        UiMessage{"error.read_file", {{"path", files::path_text(path)}, {"err", std::move(err)}}});
  };
  auto bytes = files::system_file_system().read_file(path);
  if (!bytes) return failed(bytes.error().text());
  if (auto valid = text::validate_utf8(*bytes); !valid) return failed(valid.error().text());
  return std::move(*bytes);
}

std::expected<config::Config, UiMessage> read_config_or_parse_error(
    const std::filesystem::path& path) {
  auto config = store::read_config(path);
  if (!config) return std::unexpected(UiMessage{"error.parse", {{"err", config.error().text()}}});
  return std::move(*config);
}

std::optional<ConfigStamp> read_config_stamp(const std::filesystem::path& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return ConfigStamp{.write_time = static_cast<std::uint64_t>(written.time_since_epoch().count()),
                     .size = static_cast<std::uint64_t>(size)};
}

void ConfigStampSlot::record(const std::filesystem::path& path) {
  poisonable_mutex::guard lock(mutex_);
  if (lock.poisoned()) return;
  stamp_ = read_config_stamp(path);
}

std::optional<ConfigStamp> ConfigStampSlot::get() const {
  poisonable_mutex::guard lock(mutex_);
  return stamp_;
}

ConfigStampSlot& config_stamp() {
  static ConfigStampSlot slot;
  return slot;
}

}  // namespace tw::settings
