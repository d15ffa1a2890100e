// An error shown as one line: a step's name before the cause's message
// ("Read copied text: access denied").
#pragma once

#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw {

std::string prefixed_message(std::string_view prefix, const Error& cause);

// Keeps the cause's code.
[[nodiscard]] std::unexpected<Error> prefixed_failure(
    std::string_view prefix, const Error& cause,
    std::source_location where = std::source_location::current());

}  // namespace tw
