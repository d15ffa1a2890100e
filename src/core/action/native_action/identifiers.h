// The identifier texts of the built-in handlers that a preset expands to
// ("window.snap_left", "fun.snow", …), the effect number of a "fun." id and the
// text a text handler types. Running the handlers is the executor's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/action/action_datetime/format.h"
#include "core/action/presets/expand.h"
#include "core/base/error/error.h"

namespace tw {

// Effect number meaning "not an effect identifier".
inline constexpr std::uint8_t kNoEffect = 255;

// The identifier of `action`: static text, never empty. Contrast, volume and
// microphone steps are named by their sign (0 counts as up). A handler or
// option outside the lists gives "native.unknown".
std::string_view native_action_id(const presets::NativeAction& action);

// The effect number 0-8 (as the host's start_effect takes it) of one of the
// nine "fun." identifiers, compared byte for byte; kNoEffect otherwise.
std::uint8_t fun_effect_from_id(std::string_view id);

// The text a text handler produces at local time `now`: the text of a
// "text.type" action unchanged, or `now` written with the pattern of a
// "text.datetime" action (format_datetime's errors pass through). Any other
// handler fails (kInvalidArgument) with "Not a text action".
[[nodiscard]] Result<std::string> text_action_text(const presets::NativeAction& action,
                                                   const LocalDateTime& now);

}  // namespace tw
