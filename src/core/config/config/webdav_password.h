// The WebDAV password at rest: opened after config.json is read, sealed
// before it is written, under the per-user key of core/secret. In memory the
// password is clear text; the file holds only sealed texts or "".
#pragma once

#include <filesystem>
#include <string_view>

#include "core/config/config/settings.h"
#include "core/base/error/error.h"

namespace tw::config {

// Takes the `password` member as read from config.json: a sealed text is kept
// in `sealed` with an empty clear password until opened; anything else is an
// older clear password, taken as it is (sealed at the next save).
void take_stored_password(WebDav& webdav, std::string_view stored);

// What config.json holds for the password: the kept sealed text while the
// password is unchanged, else "". Never the clear text: seal first.
std::string_view stored_password(const WebDav& webdav);

// Opens a sealed password read from the file with the key at `key_file`
// (never creating one). Nothing to open is success. On failure (no trusted
// key, sealed under another key, malformed) the password stays empty and the
// sealed text is kept, so it is written back unchanged until a new password
// is entered; the error says why, for the log.
[[nodiscard]] Result<void> open_webdav_password(WebDav& webdav,
                                                const std::filesystem::path& key_file);

// Seals a new or changed password under the key at `key_file`, creating the
// key when it counts as missing. An unchanged password keeps its sealed text;
// an emptied one drops it. On failure nothing changes: the save must fail.
[[nodiscard]] Result<void> seal_webdav_password(WebDav& webdav,
                                                const std::filesystem::path& key_file);

}  // namespace tw::config
