// Escaping outside text for XML documents the program builds by hand (toast
// documents): element content and double-quoted attribute values alike.
#pragma once

#include <string>
#include <string_view>

namespace tw::text {

// Replaces "&", "<", ">" and the double quote by their entities, "&" first;
// the apostrophe and everything else stay as they are.
[[nodiscard]] std::string xml_escape(std::string_view text);

}  // namespace tw::text
