// The most recently used text layouts, by text and font size: drawing and
// repainting the same text find it again instead of rasterising it anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/shell/snip/text_layout.h"

namespace tw::snip {

class TextLayoutCache {
 public:
  static constexpr std::size_t kCapacity = 32;
  using Build = std::function<std::shared_ptr<const TextLayout>(std::string_view text,
                                                                std::int32_t font_size)>;
  explicit TextLayoutCache(Build build) : build_(std::move(build)) {}

  // The layout of (text, size), made by `build` on a miss; a failed build
  // (none) is not kept. A hit becomes the most recent; a miss with the
  // cache full drops the least recent.
  std::shared_ptr<const TextLayout> get(std::string_view text, std::int32_t font_size);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string text;
    std::int32_t font_size = 0;
    std::shared_ptr<const TextLayout> layout;
  };
  Build build_;
  std::vector<Entry> entries_;  // least recent first
};

}  // namespace tw::snip
