#include "win/autostart/autostart.h"

#include <limits>
#include <string>

#include "core/config/i18n/translate.h"
#include "core/shell/autostart/run_entry.h"
#include "platform/process/process.h"
#include "platform/registry/registry.h"

namespace tw::win {
namespace {

using platform::RootKey;

std::unexpected<Error> registry_error(std::string_view key, std::uint32_t code) {
  const std::string err = std::to_string(code);
  return fail(ErrorCode::kIo, i18n::translate(key, {{"err", err}}));
}

}  // namespace

bool autostart_enabled() {
  auto key = platform::reg_open_key(RootKey::kCurrentUser, autostart::kRunKey, platform::kKeyRead);
  if (!key) return false;
  auto value = platform::reg_query_value(*key, autostart::kValueName);
  if (!value) return autostart::run_entry_is_on(std::nullopt);
  return autostart::run_entry_is_on(static_cast<std::uint32_t>(value->data.size()));
}

Result<void> set_autostart(bool on) {
  const std::string exe = platform::current_exe_path();
  if (exe.empty()) return fail(ErrorCode::kNotFound, "the program's own path is unknown");
  auto key = platform::reg_open_key(RootKey::kCurrentUser, autostart::kRunKey, platform::kKeyWrite);
  if (!key) return registry_error("error.autostart_open", key.error().code);
  if (on) {
    const auto value = platform::reg_sz(autostart::run_entry_data(exe));
    if (value.data.size() > std::numeric_limits<std::uint32_t>::max()) {
      return registry_error("error.autostart_write", platform::kErrorInvalidParameter);
    }
    if (auto r = platform::reg_set_value(*key, autostart::kValueName, value); !r) {
      return registry_error("error.autostart_write", r.error().code);
    }
    return {};
  }
  auto r = platform::reg_delete_value(*key, autostart::kValueName);
  if (!r && r.error().code != platform::kErrorFileNotFound) {
    return registry_error("error.autostart_delete", r.error().code);
  }
  return {};
}

}  // namespace tw::win
