/*
 * Finds embedded pictures by exact path; an unknown path yields empty bytes, for which draw_svg
 * draws nothing.
 */
#include "labs/builtin/assets.h"

#include "labs/builtin/detail/documents.h"

namespace tw::labs {

std::string_view asset_bytes(std::string_view path) {
  return detail::find_embedded(detail::embedded_assets(), path);
}

void draw_svg_asset(PixelTarget target, std::string_view path, const Affine& transform) {
  draw_svg(target, asset_bytes(path), transform);
}

}  // namespace tw::labs
