// The labs' built-in documents (builtin/*.json) and pictures (assets/**),
// embedded by CMake at build time as bytes.
#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string_view>

#include "core/base/error/error.h"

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

// `parse` of `document`, run once per process (one instantiation per record
// type); later calls from any thread get the same record or error.
template <typename T>
Result<const T*> parse_once(Result<T> (*parse)(std::string_view), std::string_view document) {
  static std::once_flag once;
  static std::optional<Result<T>> parsed;
  std::call_once(once, [&] { parsed.emplace(parse(document)); });
  if (!*parsed) return std::unexpected(parsed->error());
  return &**parsed;
}

}  // namespace tw::labs::detail
