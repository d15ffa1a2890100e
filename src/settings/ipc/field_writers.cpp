/*
 * Converts the whole path list to strings before write_field puts out the key, so a failed
 * conversion cannot leave a key without its value in the open object.
 */
#include "settings/ipc/field_writers.h"

#include <string>

#include "core/os/files/path_text.h"

namespace tw::settings {

Result<void> write_paths_field(json::Writer& out, std::string_view key,
                               const std::optional<std::vector<std::filesystem::path>>& paths) {
  std::optional<std::vector<std::string>> texts;
  if (paths) {
    // Keeps an empty list, written as [], apart from an absent one, written as null.
    texts.emplace();
    texts->reserve(paths->size());
    for (const auto& path : *paths) {
      Result<std::string> text = files::path_to_utf8(path);
      if (!text) return fail(ErrorCode::kInvalidArgument, "path contains invalid UTF-8 characters");
      texts->push_back(std::move(*text));
    }
  }
  write_field(out, key, texts);
  return {};
}

}  // namespace tw::settings
