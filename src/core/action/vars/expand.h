// Variable references (%NAME%) in action texts: plain expansion, the URL
// template form that percent-encodes the selection, and percent-encoding.
// Which variables exist and who fills them is the executor's business.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tw::vars {

// Variable name to value, compared byte for byte.
using Variables = std::map<std::string, std::string, std::less<>>;

inline constexpr std::string_view kSelectedText = "TW_SELECTED_TEXT";
inline constexpr std::string_view kClipboardText = "TW_CLIPBOARD_TEXT";
// The reference the search and translation templates hold.
inline constexpr std::string_view kSelectedTextRef = "%TW_SELECTED_TEXT%";

// Replaces each %NAME% whose NAME the map holds by its value; everything else,
// a lone '%' and unknown names included, is copied. Inserted values are never
// scanned again.
std::string expand_variables(std::string_view text, const Variables& variables);

// Turns an inserted value into the text that goes in; `text_before` is the
// part of the original text in front of the reference.
using ValueTransform =
    std::function<std::string(std::string_view value, std::string_view text_before)>;

// As above, with every inserted value passed through `transform` first.
std::string expand_variables(std::string_view text, const Variables& variables,
                             const ValueTransform& transform);

// Writes every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
std::string percent_encode(std::string_view text);

// The URL an open_url action opens. A template that is only the selection
// reference, with a selection that is a web address ("http://", "https://",
// "www."), gives that address trimmed ("https://" before "www.") with the
// characters no URL may hold percent-encoded; otherwise the selection is
// inserted percent-encoded and the other references plainly.
std::string expand_url_template(std::string_view url_template, const Variables& variables);

}  // namespace tw::vars
