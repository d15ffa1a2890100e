#include "engine/panel/open_cheatsheet.h"

namespace tw::engine {

void open_cheatsheet(Engine&, const std::optional<TargetWindow>&, const vars::Variables&,
                     std::int32_t, std::int32_t) {}

}  // namespace tw::engine
