/*
 * Reads a whole file into a string and replaces a file by way of a temporary neighbour, handing
 * back each failure as a message that names the path.
 */
#include "common/generated_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fmt/format.h>

namespace tw::gen {

Outcome<std::string> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return failure(fmt::format("cannot open {}", path));
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return failure(fmt::format("cannot read {}", path));
  return text;
}

Outcome<void> replace_file(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Pushes the buffered bytes out now, so that the check below also sees a write that fails
    // late.
    out.flush();
    if (!out) return failure(fmt::format("cannot write {}", temporary));
  }
  std::error_code ec;
  // The block above has closed the stream by now.
  std::filesystem::rename(temporary, path, ec);
  if (ec) return failure(fmt::format("cannot replace {}: {}", path, ec.message()));
  return {};
}

}  // namespace tw::gen
