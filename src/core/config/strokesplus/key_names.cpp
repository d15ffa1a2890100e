/*
 * Maps a code to text by trying the computed ranges first (digits, letters, number pad, function
 * keys) and then searching a table. Only digits and letters come back without braces.
 */
#include "core/config/strokesplus/key_names.h"

#include <string_view>

namespace tw::strokesplus {

namespace {

struct NamedKey {
  std::uint16_t code;
  std::string_view name;  // written in braces
};

// Searched from the top, so the order is free as long as no code appears twice. Punctuation is
// braced like the other names: 187 gives "{=}".
constexpr NamedKey kNamedKeys[] = {
    {3, "BREAK"},
    {8, "BACKSPACE"},
    {9, "TAB"},
    {13, "ENTER"},
    {20, "CAPSLOCK"},
    {27, "ESC"},
    {32, "SPACE"},
    {33, "PGUP"},
    {34, "PGDN"},
    {35, "END"},
    {36, "HOME"},
    {37, "LEFT"},
    {38, "UP"},
    {39, "RIGHT"},
    {40, "DOWN"},
    {44, "PRTSC"},
    {45, "INSERT"},
    {46, "DELETE"},
    {166, "BROWSER_BACK"},
    {167, "BROWSER_FORWARD"},
    {168, "BROWSER_REFRESH"},
    {169, "BROWSER_STOP"},
    {170, "BROWSER_SEARCH"},
    {171, "BROWSER_FAVORITES"},
    {172, "BROWSER_HOME"},
    {173, "VOLUME_MUTE"},
    {174, "VOLUME_DOWN"},
    {175, "VOLUME_UP"},
    {176, "MEDIA_NEXT"},
    {177, "MEDIA_PREV"},
    {178, "MEDIA_STOP"},
    {179, "MEDIA_PLAY_PAUSE"},
    // Punctuation keys of the US layout, written as their character.
    {186, ";"},
    {187, "="},
    {188, ","},
    {189, "-"},
    {190, "."},
    {191, "/"},
    {192, "`"},
    {219, "["},
    {220, "\\"},
    {221, "]"},
    {222, "'"},
};

std::string braced(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '{';
  out += name;
  out += '}';
  return out;
}

}  // namespace

std::optional<std::string> key_name(std::uint64_t code) {
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  // Letter codes equal upper-case ASCII, so 65 becomes "a".
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code - 'A' + 'a'));
  if (code >= 96 && code <= 105) return braced("N" + std::to_string(code - 96));
  // 112 gives "{F1}" and 135 gives "{F24}".
  if (code >= 112 && code <= 135) return braced("F" + std::to_string(code - 111));
  for (const NamedKey& k : kNamedKeys) {
    // The table's code is widened for the comparison, `code` is never narrowed: 65549 does not
    // wrap round to 13 and match ENTER.
    if (k.code == code) return braced(k.name);
  }
  return std::nullopt;
}

}  // namespace tw::strokesplus
