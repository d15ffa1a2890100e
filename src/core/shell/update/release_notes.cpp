#include "core/shell/update/release_notes.h"

namespace tw::update {

std::vector<std::string> release_note_lines(std::span<const std::string> lines, std::size_t n,
                                            const MarkupStripper& strip) {
  std::vector<std::string> kept;
  for (const std::string& line : lines) {
    if (kept.size() >= n) break;
    std::string text = strip(line);
    if (!text.empty()) kept.push_back(std::move(text));
  }
  return kept;
}

}  // namespace tw::update
