/*
 * Keeps text layouts in a small vector ordered by use, searches it linearly, and builds a layout
 * on a miss.
 */
#include "core/shell/snip/layout_cache.h"

#include <algorithm>

namespace tw::snip {

std::shared_ptr<const TextLayout> TextLayoutCache::get(std::string_view text,
                                                       std::int32_t font_size) {
  const auto hit = std::ranges::find_if(
      entries_, [&](const Entry& e) { return e.font_size == font_size && e.text == text; });
  if (hit != entries_.end()) {
    // Moves the hit to the back while the later entries keep their order, so eviction can simply
    // take the front.
    std::rotate(hit, hit + 1, entries_.end());
    return entries_.back().layout;
  }
  std::shared_ptr<const TextLayout> made = build_ ? build_(text, font_size) : nullptr;
  if (!made) return nullptr;
  if (entries_.size() >= kCapacity) entries_.erase(entries_.begin());
  entries_.push_back({std::string(text), font_size, made});
  return made;
}

}  // namespace tw::snip
