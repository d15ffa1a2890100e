// The per-user key that seals stored secrets: a 32-byte file owned by the
// user and open to nobody else (mode 0600 on Linux; on Windows an access list
// with one entry, for the user, and none inherited). Where the file lives is
// the caller's choice; sealing itself is in sealed_text.h.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

#include "core/base/error/error.h"

namespace tw::secret {

inline constexpr std::size_t kKeyBytes = 32;

// A secretbox key; wiped when destroyed.
class Key {
 public:
  Key() = default;
  explicit Key(const std::array<unsigned char, kKeyBytes>& bytes) : bytes_(bytes) {}
  Key(const Key&) = default;
  Key& operator=(const Key&) = default;
  ~Key();

  const unsigned char* data() const { return bytes_.data(); }

  // Makes a key from the system's secure random source; kInternal when the
  // crypto library cannot start.
  [[nodiscard]] static Result<Key> random();

 private:
  std::array<unsigned char, kKeyBytes> bytes_{};
};

// Reads the key at `path`. A file that is missing, a link, not a regular
// file, not owned by the effective user, readable or writable by anyone else
// (the system's own account aside on Windows, as root is on Linux), or not
// exactly 32 bytes long counts as missing: kNotFound, with the reason. Any
// other failure to read it is kIo.
[[nodiscard]] Result<Key> read_key_file(const std::filesystem::path& path);

// Reads the key at `path`, or makes one when it counts as missing: missing
// folders are created, a fresh private key is written and published
// without overwriting a key another process created meanwhile; a file that
// counts as missing only because it is untrusted is replaced. kIo on failure.
[[nodiscard]] Result<Key> load_or_create_key_file(const std::filesystem::path& path);

}  // namespace tw::secret
