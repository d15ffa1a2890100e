// Sealed texts: a secret kept at rest as "tw-sealed:1:" followed by the Base64
// of a random nonce and its secretbox ciphertext. Keys come from key_file.h.
#pragma once

#include <string>
#include <string_view>

#include "core/base/error/error.h"
#include "core/config/secret/key_file.h"

namespace tw::secret {

inline constexpr std::string_view kSealedPrefix = "tw-sealed:1:";

// True when `text` has the sealed form's prefix (it may still fail to open).
bool is_sealed(std::string_view text);

// Seals `clear` under `key` with a fresh random nonce. kInternal only when the
// crypto library cannot start.
[[nodiscard]] Result<std::string> seal_text(std::string_view clear, const Key& key);

// Opens a sealed text. kInvalidArgument when it lacks the prefix, is not valid
// Base64 or is too short; kNotFound when it does not open under `key` (sealed
// under another key, or altered).
[[nodiscard]] Result<std::string> open_sealed_text(std::string_view sealed, const Key& key);

}  // namespace tw::secret
