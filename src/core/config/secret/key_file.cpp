#include "core/config/secret/key_file.h"

#include <sodium.h>

#include <fmt/format.h>

#include "core/config/secret/detail/key_store.h"
#include "core/os/files/file_system.h"
#include "core/os/files/path_text.h"

namespace tw::secret {

namespace detail {

std::unexpected<Error> io_error(std::string_view what, const std::filesystem::path& path,
                                std::string_view why) {
  return fail(ErrorCode::kIo, fmt::format("{} {}: {}", what, files::path_text(path), why));
}

std::unexpected<Error> untrusted(const std::filesystem::path& path, std::string_view why) {
  return fail(ErrorCode::kNotFound, fmt::format("key file {} {}", files::path_text(path), why));
}

}  // namespace detail

Key::~Key() {
  sodium_memzero(bytes_.data(), bytes_.size());
}

Result<Key> Key::random() {
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "the crypto library cannot start");
  std::array<unsigned char, kKeyBytes> bytes{};
  crypto_secretbox_keygen(bytes.data());
  Key key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

Result<Key> load_or_create_key_file(const std::filesystem::path& path) {
  Result<Key> existing = read_key_file(path);
  if (existing || existing.error().code() != ErrorCode::kNotFound) return existing;

  const bool present = detail::key_file_present(path);
  if (path.has_parent_path()) {
    if (auto made = files::system_file_system().create_directories(path.parent_path()); !made) {
      return detail::io_error("cannot create folder", path.parent_path(), made.error().text());
    }
  }

  Result<Key> key = Key::random();
  if (!key) return key;
  Result<std::filesystem::path> temp = detail::write_private_key_file(path, *key);
  if (!temp) return std::unexpected(std::move(temp.error()));

  // An untrusted key cannot protect anything: a private one takes its place.
  // A missing one is published exclusively: if another process made a key
  // first, its key wins and is the one to use.
  const auto how = present ? detail::Publish::kReplace : detail::Publish::kExclusive;
  Result<bool> published = detail::publish_key_file(*temp, path, how);
  if (!published) return std::unexpected(std::move(published.error()));
  if (!*published) return read_key_file(path);
  return key;
}

}  // namespace tw::secret
