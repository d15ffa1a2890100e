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

// The document of that stem; empty when the build has none.
std::string_view embedded_document(std::string_view stem);
inline std::string_view layouts_document() {
  return embedded_document("layouts");
}
inline std::string_view manifest_document() {
  return embedded_document("manifest");
}

}  // namespace tw::labs::detail
