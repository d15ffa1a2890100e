// Windows virtual-key codes, as the other tool's settings store keys, written
// in our key-sequence syntax ("a", "{F1}", "{ENTER}").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tw::strokesplus {

// The key-sequence text of `code`: a digit or lower-case letter as itself,
// anything else named in braces. None for codes without a name there, the
// modifier keys among them, and for 65536 and above.
std::optional<std::string> key_name(std::uint64_t code);

}  // namespace tw::strokesplus
