#include "core/config/strokesplus/key_text.h"

#include <string>

namespace tw::strokesplus {

namespace {

constexpr std::string_view kSpecial = "^%+#(){";

}  // namespace

std::string escape_key_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Bytes will do for characters: the special ones are ASCII, and no byte of
  // a multi-byte UTF-8 sequence is.
  for (char c : text) {
    if (kSpecial.find(c) != std::string_view::npos) {
      out += '{';
      out += c;
      out += '}';
    } else {
      out += c;
    }
  }
  return out;
}

std::string render_key_pieces(std::span<const KeyPiece> pieces) {
  std::string out;
  for (const KeyPiece& piece : pieces) {
    if (const auto* key = std::get_if<KeyText>(&piece)) {
      out += key->text;
    } else {
      out += "{SLEEP ";
      out += std::to_string(std::get<Pause>(piece).ms);
      out += '}';
    }
  }
  return out;
}

}  // namespace tw::strokesplus
