// Key-sequence texts built by the other tool's importer: literal text made
// safe to type, and key pieces and pauses joined into one sequence.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace tw::strokesplus {

// Text already in the key-sequence syntax ("^c", "{ENTER}").
struct KeyText {
  std::string text;
  friend bool operator==(const KeyText&, const KeyText&) = default;
};

// A wait, written as a SLEEP token.
struct Pause {
  std::uint32_t ms = 0;
  friend bool operator==(const Pause&, const Pause&) = default;
};

// What a key sequence is joined from; literal text has no place here, it is
// typed through escape_key_text() or by a script.
using KeyPiece = std::variant<KeyText, Pause>;

// `text` with each of ^ % + # ( ) { wrapped in braces ("{+}", "{{}"); every
// other character, "}" included, as is. A "}" cannot be typed this way (a
// braced name ends at the first one): callers refuse such texts first.
std::string escape_key_text(std::string_view text);

// The pieces in order, a pause of n milliseconds as "{SLEEP n}".
std::string render_key_pieces(std::span<const KeyPiece> pieces);

}  // namespace tw::strokesplus
