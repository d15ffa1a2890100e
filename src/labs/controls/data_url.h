// Pictures as PNG data URLs ("data:image/png;base64," and the standard
// Base64 of a PNG file), as the settings keep the floater's own picture.
// Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shell/png/png.h"

namespace tw::labs {

inline constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";

// The picture, premultiplied. Surrounding white space is allowed; the prefix
// must match exactly and be followed by something; trailing "=" are dropped
// and any other character outside the Base64 alphabet (inner white space
// too) gives none, as do a damaged PNG and one larger than png::kMaxSide a
// side or png::kMaxPixels in all.
[[nodiscard]] std::optional<png::Image> decode_data_url(std::string_view text);

// The data URL of the picture (written straight, not premultiplied, with
// "=" padding); none when the PNG cannot be written.
[[nodiscard]] std::optional<std::string> encode_data_url(const png::Image& picture);

}  // namespace tw::labs
