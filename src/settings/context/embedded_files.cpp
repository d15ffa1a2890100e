/*
 * Looks up window files by key and returns their plain bytes: EmbeddedFiles decompresses from its
 * table, and PetPictureFiles sits in front of another source. An empty optional stands for an
 * unknown key and for bad data alike.
 */
#include "settings/context/embedded_files.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tw::settings {

std::optional<std::string> decompress_exact(std::string_view stored, std::size_t plain_size) {
  std::string plain(plain_size, '\0');
  // The decoder reads this as the room available and writes back the bytes produced. With a
  // plain_size of 100, a stream of 90 bytes decodes but is refused below.
  std::size_t decoded = plain_size;
  // A stream longer than the recorded size fails for want of room.
  const BrotliDecoderResult result =
      BrotliDecoderDecompress(stored.size(), reinterpret_cast<const std::uint8_t*>(stored.data()),
                              &decoded, reinterpret_cast<std::uint8_t*>(plain.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != plain_size) return std::nullopt;
  return plain;
}

std::optional<std::string> EmbeddedFiles::get(std::string_view key) const {
  const auto found = std::ranges::find(table_.entries, key, &EmbeddedEntry::key);
  if (found == table_.entries.end()) return std::nullopt;
  return decompress_exact(found->stored, found->plain_size);
}

std::vector<std::string_view> EmbeddedFiles::keys() const {
  std::vector<std::string_view> out;
  for (const EmbeddedEntry& e : table_.entries) out.push_back(e.key);
  return out;
}

std::vector<std::string_view> EmbeddedFiles::hash_sources(std::string_view) const {
  return {table_.script_hashes.begin(), table_.script_hashes.end()};
}

std::optional<std::string> PetPictureFiles::get(std::string_view key) const {
  if (!key.starts_with(kPetPrefix)) return files_.get(key);
  // Calling an unset std::function would throw, hence the test. "/pet/board/sky.svg" asks for
  // "board/sky.svg", and an empty answer counts as unknown.
  const std::string_view bytes = pictures_ ? pictures_(key.substr(kPetPrefix.size())) : "";
  if (bytes.empty()) return std::nullopt;
  return std::string(bytes);
}

}  // namespace tw::settings
