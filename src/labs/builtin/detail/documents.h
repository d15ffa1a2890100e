// The labs' built-in documents (builtin/*.json) and pictures (assets/**),
// embedded by CMake at build time as bytes.
#pragma once

#include <span>
#include <string_view>

namespace tw::labs::detail {

struct EmbeddedFile {
  std::string_view key;    // a document's stem ("layouts"), a picture's path ("mouse/milk.svg")
  std::string_view bytes;  // static storage
};

std::span<const EmbeddedFile> embedded_documents();
std::span<const EmbeddedFile> embedded_assets();

// The bytes of the file whose key is exactly `key`, or empty bytes.
std::string_view find_embedded(std::span<const EmbeddedFile> files, std::string_view key);

inline std::string_view layouts_document() {
  return find_embedded(embedded_documents(), "layouts");
}
inline std::string_view manifest_document() {
  return find_embedded(embedded_documents(), "manifest");
}

}  // namespace tw::labs::detail
