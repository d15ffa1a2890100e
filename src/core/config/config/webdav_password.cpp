/*
 * Moves the WebDAV password between its sealed text and clear memory, with `sealed` recording
 * which token belongs to which clear password. After a load, `take_stored_password` comes before
 * `open_webdav_password`; before a save, `seal_webdav_password` comes before `stored_password`.
 */
#include "core/config/config/webdav_password.h"

#include <string>

#include "core/config/secret/key_file.h"
#include "core/config/secret/sealed_text.h"

namespace tw::config {

namespace {
// Also true for a token that was never opened, where both texts are "", so it is written back.
// After opening "pw" and emptying the field, "" differs from "pw" and the token is dropped.
bool keeps_token(const WebDav& webdav) {
  return webdav.sealed && webdav.password == webdav.sealed->clear;
}
}  // namespace

void take_stored_password(WebDav& webdav, std::string_view stored) {
  if (secret::is_sealed(stored)) {
    webdav.password.clear();
    webdav.sealed = SealedPassword{std::string(stored), ""};
  } else {
    webdav.password = stored;
    webdav.sealed.reset();
  }
}

std::string_view stored_password(const WebDav& webdav) {
  if (keeps_token(webdav)) return webdav.sealed->token;
  return "";
}

Result<void> open_webdav_password(WebDav& webdav, const std::filesystem::path& key_file) {
  // Leaves early when there is no token, when it is already open, or when a new password was
  // typed, which opening must not overwrite.
  if (!webdav.sealed || !webdav.sealed->clear.empty() || !webdav.password.empty()) return {};
  Result<secret::Key> key = secret::read_key_file(key_file);
  if (!key) return std::unexpected(std::move(key.error()).add_context("WebDAV password"));
  Result<std::string> clear = secret::open_sealed_text(webdav.sealed->token, *key);
  if (!clear) return std::unexpected(std::move(clear.error()).add_context("WebDAV password"));
  // Both copies must match, or `keeps_token` would take the password for a changed one.
  webdav.password = *clear;
  webdav.sealed->clear = std::move(*clear);
  return {};
}

Result<void> seal_webdav_password(WebDav& webdav, const std::filesystem::path& key_file) {
  if (keeps_token(webdav)) return {};
  if (webdav.password.empty()) {
    webdav.sealed.reset();
    return {};
  }
  Result<secret::Key> key = secret::load_or_create_key_file(key_file);
  if (!key)
    return std::unexpected(std::move(key.error()).add_context("sealing the WebDAV password"));
  Result<std::string> token = secret::seal_text(webdav.password, *key);
  if (!token) {
    return std::unexpected(std::move(token.error()).add_context("sealing the WebDAV password"));
  }
  webdav.sealed = SealedPassword{std::move(*token), webdav.password};
  return {};
}

}  // namespace tw::config
