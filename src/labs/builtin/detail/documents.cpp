#include "labs/builtin/detail/documents.h"

namespace tw::labs::detail {

std::string_view find_embedded(std::span<const EmbeddedFile> files, std::string_view key) {
  // Lengths first: most keys differ there.
  for (const EmbeddedFile& file : files) {
    if (file.key.size() == key.size() && file.key == key) return file.bytes;
  }
  return {};
}

}  // namespace tw::labs::detail
