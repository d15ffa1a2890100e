// The runtime's drawing over the real pictures: the key visualiser's bubble
// stack and the pet scene of the built-in manifest with its paws. Labs thread.
#pragma once

#include <memory>

#include "core/base/error/error.h"
#include "labs/runtime/runtime.h"

namespace tw::labs {

// Pictures of the built-in layouts (those of new_runtime) and manifest; an
// error when they do not read.
[[nodiscard]] Result<std::unique_ptr<LabsPictures>> built_in_pictures();

}  // namespace tw::labs
