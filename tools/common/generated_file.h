// Helpers shared by the build-time generators: failures as one message for the
// build log, reading an input file whole and replacing an output file.
#pragma once

#include <expected>
#include <string>

namespace tw::gen {

template <typename T>
using Outcome = std::expected<T, std::string>;

[[nodiscard]] inline std::unexpected<std::string> failure(std::string message) {
  return std::unexpected(std::move(message));
}

// Returns the whole content of the file at `path`.
[[nodiscard]] Outcome<std::string> read_file(const std::string& path);

// Writes `text` beside `path` and renames it over `path`, so a failed run
// leaves no half-written output for the next build to pick up.
[[nodiscard]] Outcome<void> replace_file(const std::string& path, const std::string& text);

}  // namespace tw::gen
