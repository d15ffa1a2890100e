// The pictures under tests/labs/data/assets, embedded the way the labs
// embed theirs.
#pragma once

#include <span>

#include "labs/builtin/detail/documents.h"

namespace tw::labs::detail {

std::span<const EmbeddedFile> fixture_assets();

}  // namespace tw::labs::detail
