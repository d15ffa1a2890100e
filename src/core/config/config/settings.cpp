/*
 * Builds the default records from the member initializers in the header, so a changed default is
 * edited there, not here.
 */
#include "core/config/config/settings.h"

namespace tw::config {

Settings default_settings() {
  return Settings{};
}
Trail default_trail() {
  return default_settings().trail;
}
Label default_label() {
  return default_settings().label;
}
WebDav default_webdav() {
  return WebDav{};
}

bool webdav_is_default(const WebDav& webdav) {
  return webdav == default_webdav();
}

}  // namespace tw::config
