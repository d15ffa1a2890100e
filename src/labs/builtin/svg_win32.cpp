#include "labs/builtin/assets.h"

namespace tw::labs {

// The Windows build has no SVG renderer yet (librsvg is not built for it):
// nothing is drawn, as for a picture that cannot be read.
void draw_svg(PixelTarget, std::string_view, const Affine&) {}

}  // namespace tw::labs
