// A small XML reader for the documents handed to the toast service: it
// checks well-formedness (one root element, matched tags, quoted and unique
// attributes, known entities, UTF-8) and gives back the element tree with
// entities resolved. No DTDs, no namespaces processing, no external library.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/error/error.h"

namespace tw::platform {

// One node: an element (name, attributes in document order, children) or a
// run of character data (text, entities resolved, CDATA included).
struct XmlNode {
  enum class Kind : std::uint8_t { kElement, kText };
  Kind kind = Kind::kElement;
  std::string name{};  // element name; empty for text
  std::vector<std::pair<std::string, std::string>> attributes{};
  std::vector<XmlNode> children{};
  std::string text{};  // character data of a text node

  // The value of an attribute; nullptr when the element has none by that name.
  const std::string* attribute(std::string_view attr) const;
  // The child elements (text nodes skipped).
  std::vector<const XmlNode*> elements() const;
  // The concatenated character data of the direct text children.
  std::string inner_text() const;
};

// Parses a whole document; kInvalidArgument with the byte offset and the
// reason when it is not well-formed.
[[nodiscard]] Result<XmlNode> parse_xml(std::string_view document);

}  // namespace tw::platform
