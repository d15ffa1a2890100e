// The field writers of every object the settings side writes to its window:
// each puts out the next member of the object a json::Writer has open (the
// comma is the writer's). The JSON form of a value is its type's write_json:
// texts as strings, optional values as null when absent, u8 and u32 in
// decimal, doubles shortest with a fraction (null when not finite), offsets as
// [x, y], lists as arrays, maps in key order, records and enumerations by
// their own writers.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/base/json/writer.h"

namespace tw::settings {

template <json::Writable T>
void write_field(json::Writer& out, std::string_view key, const T& value) {
  out.key(key);
  write_json(out, value);
}

// A list of file paths as UTF-8 strings, or null. A path without a UTF-8 name
// fails with "path contains invalid UTF-8 characters" (kInvalidArgument)
// before anything is written.
[[nodiscard]] Result<void> write_paths_field(
    json::Writer& out, std::string_view key,
    const std::optional<std::vector<std::filesystem::path>>& paths);

}  // namespace tw::settings
