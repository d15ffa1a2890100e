/*
 * Parses XML by recursive descent over one string view and one cursor. The whole text is first
 * checked for valid UTF-8 and allowed characters, so the later steps can go byte by byte. An
 * element reads its start tag and hands over to its content, which calls back for child elements
 * one level deeper. A step that succeeds leaves the cursor just past what it read, and a failure
 * is reported with the cursor's position. The finished tree owns copies of its strings and does
 * not refer to the input.
 */
#include "platform/toast/xml_reader.h"

#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "core/base/text/utf8.h"

namespace tw::platform {
namespace {

// Nesting deeper than this is refused rather than recursed into.
constexpr std::size_t kMaxDepth = 256;

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Every byte from 0x80 up passes, so non-ASCII letters work in names without being decoded. The
// parameter is unsigned because a plain char may be negative there and fail the comparison.
bool is_name_start(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool is_name_char(unsigned char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Leaves out most control characters, the surrogates 0xD800 to 0xDFFF, and 0xFFFE and 0xFFFF.
bool is_xml_char(std::uint32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Decodes the (already validated) UTF-8 character at `i`.
std::uint32_t decode_at(std::string_view s, std::size_t i, std::size_t& len) {
  // The first byte tells the length, and each later byte adds six bits. For C3 A9, 0xC3 & 0x1F is
  // 3, shifted to 0xC0, and 0xA9 & 0x3F is 0x29, giving 0xE9.
  const auto b0 = static_cast<unsigned char>(s[i]);
  auto cont = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]) & 0x3Fu; };
  if (b0 < 0x80) {
    len = 1;
    return b0;
  }
  if (b0 < 0xE0) {
    len = 2;
    return ((b0 & 0x1Fu) << 6) | cont(1);
  }
  if (b0 < 0xF0) {
    len = 3;
    return ((b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
  }
  len = 4;
  return ((b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
}

class Reader {
 public:
  explicit Reader(std::string_view doc) : s_(doc) {}

  Result<XmlNode> document() {
    // Must come before the loop below, since decode_at reads the following bytes without checking
    // that they are there.
    if (auto bad = text::validate_utf8(s_); !bad) {
      pos_ = bad.error().index;
      return error("not UTF-8");
    }
    for (std::size_t i = 0; i < s_.size();) {
      std::size_t len = 1;
      if (!is_xml_char(decode_at(s_, i, len))) {
        pos_ = i;
        return error("character not allowed in XML");
      }
      i += len;
    }
    // The sixth byte must be white space, so "<?xml-stylesheet" is not taken for the declaration.
    // What the declaration says, its encoding included, is skipped unread.
    if (starts("<?xml") && s_.size() > 5 && is_space(s_[5])) {
      if (auto r = skip_pi(); !r) return std::unexpected(r.error());
    }
    if (auto r = misc(); !r) return std::unexpected(r.error());
    // After misc the cursor is at '<' or at the end, so this catches an empty document or one with
    // nothing but comments.
    if (!starts("<")) return error("no root element");
    auto root = element(0);
    if (!root) return root;
    if (auto r = misc(); !r) return std::unexpected(r.error());
    // Stray text was already refused by misc, so what is left here begins with '<', such as a
    // second root.
    if (pos_ != s_.size()) return error("content after the root element");
    return root;
  }

 private:
  // The cursor may equal the size but must not pass it, as substr would then throw; at the end it
  // gives an empty view, which matches nothing.
  bool starts(std::string_view what) const { return s_.substr(pos_).starts_with(what); }
  bool at_end() const { return pos_ >= s_.size(); }

  std::unexpected<Error> error(std::string_view why) const {
    return fail(ErrorCode::kInvalidArgument, fmt::format("XML error at byte {}: {}", pos_, why));
  }

  void skip_space() {
    while (!at_end() && is_space(s_[pos_])) ++pos_;
  }

  // Comments, processing instructions and white space outside the root.
  Result<void> misc() {
    for (;;) {
      skip_space();
      if (starts("<!--")) {
        if (auto r = skip_comment(); !r) return r;
      } else if (starts("<?")) {
        if (auto r = skip_pi(); !r) return r;
      } else if (starts("<!DOCTYPE")) {
        return error("document type declarations are not supported");
      } else {
        break;
      }
    }
    if (!at_end() && s_[pos_] != '<') return error("text outside the root element");
    return {};
  }

  Result<void> skip_comment() {
    // Stepping over the opening first keeps "<!-->" from counting as a complete comment, its
    // dashes being used already.
    pos_ += 4;
    const auto end = s_.find("--", pos_);
    if (end == std::string_view::npos) return error("unterminated comment");
    pos_ = end;
    // The first "--" has to be the end of the comment, so "<!-- a --->" is refused: its first two
    // dashes are followed by a third, not by '>'.
    if (!starts("-->")) return error("'--' inside a comment");
    pos_ += 3;
    return {};
  }

  Result<void> skip_pi() {
    pos_ += 2;
    if (!name()) return error("processing instruction without a target");
    const auto end = s_.find("?>", pos_);
    if (end == std::string_view::npos) return error("unterminated processing instruction");
    pos_ = end + 2;
    return {};
  }

  // Returns nothing and leaves the cursor alone when no name starts here, so the caller can report
  // that place.
  std::optional<std::string> name() {
    if (at_end() || !is_name_start(static_cast<unsigned char>(s_[pos_]))) return std::nullopt;
    const std::size_t from = pos_;
    while (!at_end() && is_name_char(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    return std::string(s_.substr(from, pos_ - from));
  }

  // An entity or character reference at '&', appended to `out`.
  Result<void> reference(std::string& out) {
    const std::size_t from = pos_;
    // The search runs on through the rest of the document, so in "a & b; c" the reference is taken
    // to be " b", which then fails as unknown.
    const auto end = s_.find(';', pos_);
    if (end == std::string_view::npos) return error("'&' without a reference");
    const std::string_view ref = s_.substr(pos_ + 1, end - pos_ - 1);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [entity, ch] : kEntities) {
      if (ref == entity) {
        // The character goes straight to the output and is not read again: "&amp;lt;" becomes the
        // text "&lt;", not '<'.
        out += ch;
        pos_ = end + 1;
        return {};
      }
    }
    if (ref.size() >= 2 && ref[0] == '#') {
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      // Eight digits keep the sum within 32 bits, as the largest values are 0xFFFFFFFF in hex and
      // 99999999 in decimal.
      bool ok = !digits.empty() && digits.size() <= 8;
      for (char c : digits) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        if (hex && c >= 'a' && c <= 'f') v = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') v = c - 'A' + 10;
        if (v < 0) ok = false;
        // For "&#x41;" this gives 4, then 4 * 16 + 1 = 65, the letter A.
        if (ok) cp = cp * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      }
      // A reference must obey the same character rule as the raw text, so "&#0;" is refused.
      if (ok && is_xml_char(cp)) {
        text::append_utf8(out, cp);
        pos_ = end + 1;
        return {};
      }
    }
    pos_ = from;
    return error("unknown or invalid reference");
  }

  Result<std::string> attribute_value() {
    if (at_end() || (s_[pos_] != '"' && s_[pos_] != '\'')) return error("unquoted attribute");
    const char quote = s_[pos_++];
    std::string out;
    for (;;) {
      if (at_end()) return error("unterminated attribute value");
      const char c = s_[pos_];
      if (c == quote) {
        ++pos_;
        return out;
      }
      if (c == '<') return error("'<' in an attribute value");
      if (c == '&') {
        if (auto r = reference(out); !r) return std::unexpected(r.error());
        continue;
      }
      // A raw tab or line break becomes a space, while one written as "&#10;" is added by
      // reference and stays a line break.
      out += is_space(c) ? ' ' : c;
      ++pos_;
    }
  }

  Result<XmlNode> element(std::size_t depth) {
    // The root has depth 0, so 256 nested levels pass and the next one fails. The limit bounds the
    // recursion between element and content, and with it the stack used.
    if (depth >= kMaxDepth) return error("elements nested too deeply");
    ++pos_;  // '<'
    XmlNode node;
    auto tag = name();
    if (!tag) return error("bad element name");
    node.name = std::move(*tag);
    for (;;) {
      // Noted before the space is skipped, so that a="1"b="2" can be refused while "<a>" and
      // "<a/>" need no space.
      const bool spaced = !at_end() && is_space(s_[pos_]);
      skip_space();
      if (at_end()) return error("unterminated start tag");
      if (starts("/>")) {
        pos_ += 2;
        return node;
      }
      if (s_[pos_] == '>') {
        ++pos_;
        break;
      }
      if (!spaced) return error("attributes must be separated by white space");
      auto attr = name();
      if (!attr) return error("bad attribute name");
      skip_space();
      if (at_end() || s_[pos_] != '=') return error("attribute without '='");
      ++pos_;
      skip_space();
      auto value = attribute_value();
      if (!value) return std::unexpected(value.error());
      // Has to run before the next line, which moves the name away and would make the attribute
      // find itself.
      if (node.attribute(*attr) != nullptr) return error("attribute given twice");
      node.attributes.emplace_back(std::move(*attr), std::move(*value));
    }
    if (auto r = content(node, depth); !r) return std::unexpected(r.error());
    return node;
  }

  // Character data and children up to the matching end tag.
  Result<void> content(XmlNode& node, std::size_t depth) {
    // Collects text across references, comments and CDATA, so "a<!-- x -->b" becomes one text node
    // "ab". It is flushed before a child element or at the end tag, which keeps the children in
    // document order.
    std::string text;
    auto flush = [&] {
      if (text.empty()) return;
      node.children.push_back(XmlNode{.kind = XmlNode::Kind::kText, .text = std::move(text)});
      // A moved-from string has no specified content, so it is cleared before it is filled again.
      text.clear();
    };
    for (;;) {
      if (at_end()) return error(fmt::format("element <{}> is not closed", node.name));
      const char c = s_[pos_];
      if (c == '&') {
        if (auto r = reference(text); !r) return r;
      } else if (c != '<') {
        if (starts("]]>")) return error("']]>' in text");
        text += c;
        ++pos_;
      } else if (starts("</")) {
        pos_ += 2;
        auto end_name = name();
        if (!end_name || *end_name != node.name) {
          return error(fmt::format("end tag does not match <{}>", node.name));
        }
        skip_space();
        if (at_end() || s_[pos_] != '>') return error("unterminated end tag");
        ++pos_;
        flush();
        return {};
      } else if (starts("<!--")) {
        if (auto r = skip_comment(); !r) return r;
      } else if (starts("<![CDATA[")) {
        pos_ += 9;
        const auto end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) return error("unterminated CDATA section");
        // Copied as it stands: references inside CDATA are not resolved, and "&lt;" stays four
        // characters.
        text += s_.substr(pos_, end - pos_);
        pos_ = end + 3;
      } else if (starts("<?")) {
        if (auto r = skip_pi(); !r) return r;
      } else {
        flush();
        // Any other '<' is taken for a child, so an unknown "<!" construct fails in element as a
        // bad name.
        auto child = element(depth + 1);
        if (!child) return std::unexpected(child.error());
        node.children.push_back(std::move(*child));
      }
    }
  }

  // A view of the caller's text, which must stay alive while the reader runs.
  std::string_view s_;
  std::size_t pos_ = 0;
};

}  // namespace

// The pointer leads into this node and holds until its attributes are changed or the node is
// destroyed.
const std::string* XmlNode::attribute(std::string_view attr) const {
  for (const auto& [key, value] : attributes) {
    if (key == attr) return &value;
  }
  return nullptr;
}

// The pointers lead into children, so changing that vector or destroying the node invalidates
// them.
std::vector<const XmlNode*> XmlNode::elements() const {
  std::vector<const XmlNode*> out;
  for (const auto& c : children) {
    if (c.kind == Kind::kElement) out.push_back(&c);
  }
  return out;
}

// Text inside child elements is left out: for "a<b>c</b>d" the result is "ad".
std::string XmlNode::inner_text() const {
  std::string out;
  for (const auto& c : children) {
    if (c.kind == Kind::kText) out += c.text;
  }
  return out;
}

Result<XmlNode> parse_xml(std::string_view document) {
  return Reader(document).document();
}

}  // namespace tw::platform
