// The SVG drawing of the labs pictures: a small reader for the subset the
// project's artwork is written in (svg, g, path, rect, circle, ellipse, line,
// polyline, polygon; fills, strokes, opacities and transforms), drawn with
// cairo, so every build draws the same pixels without a full SVG library.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/text/utf8.h"
#include "labs/builtin/assets.h"

namespace tw::labs {

namespace {

// ---- XML -------------------------------------------------------------------

struct Node {
  std::string name;
  // Kept in document order, duplicates included. attribute() finds the first of two equal names,
  // while style_of applies them in turn, so there the last readable one wins.
  std::vector<std::pair<std::string, std::string>> attributes;
  // Child elements only; text between tags is skipped by the reader and not stored.
  std::vector<Node> children;

  // The view points into this node's own string, so it lasts only while the node is alive and
  // unchanged.
  std::optional<std::string_view> attribute(std::string_view key) const {
    for (const auto& [k, v] : attributes) {
      if (k == key) return v;
    }
    return std::nullopt;
  }
};

// Deeper documents are refused rather than recursed into.
constexpr int kMaxDepth = 64;

class XmlReader {
 public:
  // The text is viewed, not copied, and must outlive the reader; the nodes it builds own their
  // strings.
  explicit XmlReader(std::string_view text) : text_(text) {}

  // One root element with nothing but misc around it. Any failure refuses the whole document, so a
  // half-read tree is not returned.
  std::optional<Node> document() {
    if (!skip_misc()) return std::nullopt;
    Node root;
    if (!element(root, 0)) return std::nullopt;
    if (!skip_misc() || at_ < text_.size()) return std::nullopt;
    return root;
  }

 private:
  static bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
  // Names are whatever lies between delimiters, so a prefix such as "xlink:" stays part of the
  // name.
  static bool name_char(char c) {
    return c != '=' && c != '/' && c != '>' && c != '<' && c != '"' && c != '\'' && !space(c);
  }
  // substr throws when its start is past the end, so at_ may reach text_.size() but must not
  // exceed it.
  bool starts(std::string_view s) const { return text_.substr(at_).starts_with(s); }
  void skip_space() {
    while (at_ < text_.size() && space(text_[at_])) ++at_;
  }
  // Moves the cursor behind the next `end`; when there is none the cursor stays put and the caller
  // gives up.
  bool skip_past(std::string_view end) {
    const auto found = text_.find(end, at_);
    if (found == std::string_view::npos) return false;
    at_ = found + end.size();
    return true;
  }
  // Whitespace, comments, processing instructions and declarations.
  bool skip_misc() {
    for (;;) {
      skip_space();
      // Tested before the plain "<!" case, which would also match a comment but end it at the
      // first '>' inside.
      if (starts("<!--")) {
        if (!skip_past("-->")) return false;
      } else if (starts("<?")) {
        if (!skip_past("?>")) return false;
      } else if (starts("<!")) {
        if (!skip_past(">")) return false;
      } else {
        return true;
      }
    }
  }
  std::string_view name() {
    const std::size_t from = at_;
    while (at_ < text_.size() && name_char(text_[at_])) ++at_;
    return text_.substr(from, at_ - from);
  }
  // Works in a single pass, so a replaced character is not looked at again: "&amp;lt;" becomes
  // "&lt;", not "<".
  static std::string unescape(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const auto semi = raw.find(';', i);
      // An ampersand with no semicolon after it is kept as a plain character.
      if (semi == std::string_view::npos) {
        out += raw[i];
        continue;
      }
      const std::string_view entity = raw.substr(i + 1, semi - i - 1);
      static constexpr std::pair<std::string_view, char> kNamed[] = {
          {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
      bool known = false;
      for (const auto& [n, c] : kNamed) {
        if (entity == n) {
          out += c;
          known = true;
        }
      }
      // Anything outside the five names, numeric references such as "&#65;" included, is copied
      // through unchanged.
      if (!known) out.append(raw.substr(i, semi - i + 1));
      // The loop's own ++i then steps over the semicolon.
      i = semi;
    }
    return out;
  }

  // Reads one element with the cursor on its '<' and leaves it just behind the element's end. It
  // calls itself for children; on false, the node is partly filled and is dropped along with the
  // document.
  bool element(Node& node, int depth) {
    // The root has depth 0, so 65 nested levels are read and the next is refused. This also bounds
    // the recursion of draw_node, which walks the same tree.
    if (depth > kMaxDepth || !starts("<")) return false;
    ++at_;
    node.name = std::string(name());
    if (node.name.empty()) return false;
    for (;;) {
      skip_space();
      if (at_ >= text_.size()) return false;
      if (starts("/>")) {
        at_ += 2;
        return true;
      }
      if (text_[at_] == '>') {
        ++at_;
        break;
      }
      std::string key(name());
      if (key.empty()) return false;
      skip_space();
      if (!starts("=")) return false;
      ++at_;
      skip_space();
      if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return false;
      // The value runs to the same kind of quote that opened it, so the other kind may appear
      // inside.
      const char quote = text_[at_++];
      const auto close = text_.find(quote, at_);
      if (close == std::string_view::npos) return false;
      node.attributes.emplace_back(std::move(key), unescape(text_.substr(at_, close - at_)));
      at_ = close + 1;
    }
    for (;;) {
      // Jumps over character data. Running out of text here means the end tag is absent, which is
      // an error.
      const auto open = text_.find('<', at_);
      if (open == std::string_view::npos) return false;
      at_ = open;
      if (starts("<!--")) {
        if (!skip_past("-->")) return false;
      } else if (starts("<![CDATA[")) {
        if (!skip_past("]]>")) return false;
      } else if (starts("<?")) {
        if (!skip_past("?>")) return false;
      } else if (starts("</")) {
        at_ += 2;
        // End tags must match the open element exactly, so crossed tags refuse the document.
        if (name() != node.name) return false;
        skip_space();
        if (!starts(">")) return false;
        ++at_;
        return true;
      } else {
        Node child;
        if (!element(child, depth + 1)) return false;
        node.children.push_back(std::move(child));
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// ---- Attribute values ------------------------------------------------------

class Numbers {
 public:
  // A cursor over one attribute value. Callers take items one by one and use done() to notice
  // leftovers; the viewed text must stay alive meanwhile.
  explicit Numbers(std::string_view text) : text_(text) {}

  // Commas and white space count alike and in runs, so "1,,2" reads as 1 and 2.
  void skip_separators() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == ',' || text_[at_] == '\t' ||
                                  text_[at_] == '\n' || text_[at_] == '\r')) {
      ++at_;
    }
  }
  bool done() {
    skip_separators();
    return at_ >= text_.size();
  }
  // Leaves the cursor on the character returned, so that advance() can step over exactly that one.
  // The end of the text gives '\0'.
  char peek() {
    skip_separators();
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  void advance() { ++at_; }

  // Finds the extent of the number by hand, since SVG lets numbers touch: "10-5" is 10 and -5, and
  // "1.5.5" is 1.5 and .5.
  std::optional<double> number() {
    skip_separators();
    const std::size_t from = at_;
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
    bool digits = false;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
      ++at_;
      digits = true;
    }
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
        ++at_;
        digits = true;
      }
    }
    if (!digits) {
      // Nothing is consumed when no number is here, so the caller can still look at the offending
      // character.
      at_ = from;
      return std::nullopt;
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      // The exponent is taken only when a digit follows. In "2em" the number is 2 and "em" is left
      // over, for the caller's done() to refuse.
      std::size_t e = at_ + 1;
      if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
      if (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e]))) {
        at_ = e;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
      }
    }
    // strtod needs a terminated string, which a view does not promise. The copy holds just the
    // scanned characters, so forms such as "inf" or hexadecimal do not reach it.
    const std::string copy(text_.substr(from, at_ - from));
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // A value too large for a double, such as 1e999, comes back as infinity and is refused.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  }

  // An arc flag: one character 0 or 1, which may touch the next number.
  std::optional<bool> flag() {
    skip_separators();
    // Taking one character lets "01.5" be read as flag 0, flag 1 and the number .5, where number()
    // would take it all as 1.5.
    if (at_ < text_.size() && (text_[at_] == '0' || text_[at_] == '1')) return text_[at_++] == '1';
    return std::nullopt;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Accepts a bare number or one in px. Other units and percentages leave text behind and give
// nullopt, so the caller keeps its default.
std::optional<double> length(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view t = *text;
  if (t.ends_with("px")) t.remove_suffix(2);
  Numbers n(t);
  auto value = n.number();
  if (!value || !n.done()) return std::nullopt;
  return value;
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A paint: none (nullopt inside), or a colour. Unreadable: not set.
std::optional<std::optional<Rgb>> paint(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Set outside, empty inside: apply_property stores it, and so "none" cancels an inherited paint,
  // whereas an unreadable value leaves that paint alone.
  if (text == "none") return std::optional<Rgb>{};
  if (text.starts_with('#') && (text.size() == 4 || text.size() == 7)) {
    std::array<int, 6> d{};
    for (std::size_t i = 1; i < text.size(); ++i) {
      d[i - 1] = hex_digit(text[i]);
      if (d[i - 1] < 0) return std::nullopt;
    }
    const bool shorthand = text.size() == 4;
    const auto channel = [&](int k) {
      // A short digit is doubled, and 16d + d is 17d: "#f80" gives 255, 136 and 0, the same as
      // "#ff8800".
      return shorthand ? (d[k] * 17) / 255.0 : (d[2 * k] * 16 + d[2 * k + 1]) / 255.0;
    };
    return std::optional<Rgb>{Rgb{channel(0), channel(1), channel(2)}};
  }
  if (text.starts_with("rgb(") && text.ends_with(")")) {
    // Drops the four characters of "rgb(" and the closing bracket. Percentages do not read,
    // because number() stops at the '%'.
    Numbers n(text.substr(4, text.size() - 5));
    Rgb c;
    for (double* channel : {&c.r, &c.g, &c.b}) {
      const auto v = n.number();
      if (!v) return std::nullopt;
      *channel = std::clamp(*v, 0.0, 255.0) / 255.0;
    }
    if (!n.done()) return std::nullopt;
    return std::optional<Rgb>{c};
  }
  static constexpr std::pair<std::string_view, Rgb> kNamed[] = {
      {"black", {0, 0, 0}}, {"white", {1, 1, 1}}, {"red", {1, 0, 0}}};
  // Any other colour name is unreadable, so the shape keeps the paint it had.
  for (const auto& [n, c] : kNamed) {
    if (text == n) return std::optional<Rgb>{c};
  }
  return std::nullopt;
}

std::optional<double> unit_value(std::string_view text) {
  Numbers n(text);
  auto v = n.number();
  if (!v || !n.done()) return std::nullopt;
  // Out-of-range numbers are pulled in rather than refused: 1.5 counts as 1.
  return std::clamp(*v, 0.0, 1.0);
}

// A transform list; none when it does not read.
std::optional<cairo_matrix_t> transform_list(std::string_view text) {
  cairo_matrix_t m;
  cairo_matrix_init_identity(&m);
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\n' ||
                                text[at] == '\t' || text[at] == '\r')) {
      ++at;
    }
    // An empty list, or the end after the last step, gives the product so far; with no steps that
    // is the identity.
    if (at >= text.size()) return m;
    const auto open = text.find('(', at);
    const auto close = text.find(')', at);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
      return std::nullopt;
    }
    std::string_view fn = text.substr(at, open - at);
    while (!fn.empty() && fn.back() == ' ') fn.remove_suffix(1);
    Numbers n(text.substr(open + 1, close - open - 1));
    std::vector<double> a;
    while (!n.done()) {
      const auto v = n.number();
      if (!v) return std::nullopt;
      a.push_back(*v);
    }
    cairo_matrix_t step;
    if (fn == "matrix" && a.size() == 6) {
      cairo_matrix_init(&step, a[0], a[1], a[2], a[3], a[4], a[5]);
    } else if (fn == "translate" && (a.size() == 1 || a.size() == 2)) {
      cairo_matrix_init_translate(&step, a[0], a.size() == 2 ? a[1] : 0);
    } else if (fn == "scale" && (a.size() == 1 || a.size() == 2)) {
      // With one argument scale uses it for both axes, while translate above takes a missing y as
      // 0.
      cairo_matrix_init_scale(&step, a[0], a.size() == 2 ? a[1] : a[0]);
    } else if (fn == "rotate" && (a.size() == 1 || a.size() == 3)) {
      const double angle = a[0] * std::numbers::pi / 180;
      if (a.size() == 3) {
        // Cairo applies the call added last to the points first: the centre moves to the origin,
        // the turn follows, then the move back. With "rotate(90 10 0)" the point (10, 0) therefore
        // stays in place.
        cairo_matrix_init_translate(&step, a[1], a[2]);
        cairo_matrix_rotate(&step, angle);
        cairo_matrix_translate(&step, -a[1], -a[2]);
      } else {
        cairo_matrix_init_rotate(&step, angle);
      }
    } else if (fn == "skewX" && a.size() == 1) {
      // The arguments are xx, yx, xy, yy, x0, y0, so the tangent lands in xy and gives x' = x +
      // tan(a)·y; skewY puts it in yx.
      cairo_matrix_init(&step, 1, 0, std::tan(a[0] * std::numbers::pi / 180), 1, 0, 0);
    } else if (fn == "skewY" && a.size() == 1) {
      cairo_matrix_init(&step, 1, std::tan(a[0] * std::numbers::pi / 180), 0, 1, 0, 0);
    } else {
      // An unknown function or a wrong argument count fails the whole list, and draw_node then
      // leaves the element out.
      return std::nullopt;
    }
    // Later steps apply first to the points: m = m × step.
    cairo_matrix_t out;
    // cairo_matrix_multiply applies its first operand first. For "translate(10) scale(2)", x = 3
    // becomes 6 and then 16.
    cairo_matrix_multiply(&out, &step, &m);
    m = out;
    at = close + 1;
  }
}

// ---- Style -----------------------------------------------------------------

struct Style {
  // The initial values apply at the root and pass down through draw_node. Rgb{} is black, so a
  // shape with no fill given is filled black, while an unset stroke draws none.
  std::optional<Rgb> fill = Rgb{};
  std::optional<Rgb> stroke;
  double fill_opacity = 1;
  double stroke_opacity = 1;
  double stroke_width = 1;
  cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
  cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
  // Cairo's own default is 10, so draw_node has to set this before stroking.
  double miter_limit = 4;
  cairo_fill_rule_t fill_rule = CAIRO_FILL_RULE_WINDING;
};

// What a node has for itself only: its group opacity and blend.
struct Own {
  // Kept apart from Style because these act once on the finished group; passed on to children, an
  // opacity of 0.5 would be applied again at each level.
  double opacity = 1;
  bool multiply = false;  // mix-blend-mode: multiply
};

// Takes both XML attributes and the declarations of a style attribute. Unknown keys are ignored,
// and a value that does not read leaves the earlier setting in place, except that any blend mode
// other than multiply turns multiply off.
void apply_property(Style& style, Own& own, std::string_view key, std::string_view value) {
  if (key == "mix-blend-mode") {
    own.multiply = value == "multiply";
  } else if (key == "fill") {
    if (auto p = paint(value)) style.fill = *p;
  } else if (key == "stroke") {
    if (auto p = paint(value)) style.stroke = *p;
  } else if (key == "fill-opacity") {
    if (auto v = unit_value(value)) style.fill_opacity = *v;
  } else if (key == "stroke-opacity") {
    if (auto v = unit_value(value)) style.stroke_opacity = *v;
  } else if (key == "opacity") {
    if (auto v = unit_value(value)) own.opacity = *v;
  } else if (key == "stroke-width") {
    // Zero is allowed and makes draw_node skip the stroke; negative widths are ignored.
    if (auto v = length(value); v && *v >= 0) style.stroke_width = *v;
  } else if (key == "stroke-miterlimit") {
    if (auto v = length(value); v && *v >= 1) style.miter_limit = *v;
  } else if (key == "stroke-linecap") {
    if (value == "round") style.cap = CAIRO_LINE_CAP_ROUND;
    if (value == "square") style.cap = CAIRO_LINE_CAP_SQUARE;
    if (value == "butt") style.cap = CAIRO_LINE_CAP_BUTT;
  } else if (key == "stroke-linejoin") {
    if (value == "round") style.join = CAIRO_LINE_JOIN_ROUND;
    if (value == "bevel") style.join = CAIRO_LINE_JOIN_BEVEL;
    if (value == "miter") style.join = CAIRO_LINE_JOIN_MITER;
  } else if (key == "fill-rule") {
    if (value == "evenodd") style.fill_rule = CAIRO_FILL_RULE_EVEN_ODD;
    if (value == "nonzero") style.fill_rule = CAIRO_FILL_RULE_WINDING;
  }
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

// The node's style over the inherited one, and what is its own.
Style style_of(const Node& node, const Style& inherited, Own& own) {
  Style style = inherited;
  // Cleared so that nothing from another node remains.
  own = {};
  for (const auto& [key, value] : node.attributes) apply_property(style, own, key, value);
  // The style attribute is applied after the plain ones, so it wins wherever it stands in the tag:
  // fill="red" style="fill:none" leaves the shape unfilled.
  if (const auto css = node.attribute("style")) {
    std::string_view rest = *css;
    while (!rest.empty()) {
      const auto semi = rest.find(';');
      // Without a semicolon the count is npos and the item is all that remains.
      const std::string_view item = rest.substr(0, semi);
      const auto colon = item.find(':');
      // Skips pieces without a colon, such as the empty one between two semicolons.
      if (colon != std::string_view::npos) {
        apply_property(style, own, trimmed(item.substr(0, colon)), trimmed(item.substr(colon + 1)));
      }
      if (semi == std::string_view::npos) break;
      rest.remove_prefix(semi + 1);
    }
  }
  return style;
}

// ---- Geometry --------------------------------------------------------------

// The endpoint arc as centre, radii and angles, added to the current path.
void arc_to(cairo_t* cr, double x0, double y0, double rx, double ry, double rotation_deg,
            bool large, bool sweep, double x, double y) {
  // With equal end points the ellipse is not determined, so the arc is left out.
  if (x0 == x && y0 == y) return;
  rx = std::abs(rx);
  ry = std::abs(ry);
  if (rx == 0 || ry == 0) {
    cairo_line_to(cr, x, y);
    return;
  }
  const double phi = rotation_deg * std::numbers::pi / 180;
  const double c = std::cos(phi), s = std::sin(phi);
  const double dx = (x0 - x) / 2, dy = (y0 - y) / 2;
  // Half the chord, turned into the ellipse's own axes; the arc's two ends are then (x1, y1) and
  // (-x1, -y1) about the chord's middle.
  const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
  const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  // Above 1 the radii are too short to span the chord, and both grow by the same ratio until they
  // just do. For a chord of 10 with radii 2, lambda is 6.25 and the radii become 5.
  if (lambda > 1) {
    rx *= std::sqrt(lambda);
    ry *= std::sqrt(lambda);
  }
  const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  // After such growth num is about zero and rounding may push it below, which would make the
  // square root NaN.
  double k = den == 0 ? 0 : std::sqrt(std::max(num / den, 0.0));
  // Two ellipses pass through both ends; the flags pick the centre. From (10, 0) to (20, 10) with
  // radii 10, large off and sweep on, k stays 1 and the centre is (10, 10).
  if (large == sweep) k = -k;
  const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  const double cx = c * cx1 - s * cy1 + (x0 + x) / 2;
  const double cy = s * cx1 + c * cy1 + (y0 + y) / 2;
  const double a1 = std::atan2((y1 - cy1) / ry, (x1 - cx1) / rx);
  double a2 = std::atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx);
  // atan2 stays within half a turn either way, so the end angle may need a full turn to lie in the
  // drawing direction: from 170° to -170° with sweep on, the end becomes 190°.
  if (sweep && a2 < a1) a2 += 2 * std::numbers::pi;
  if (!sweep && a2 > a1) a2 -= 2 * std::numbers::pi;
  // The arc is drawn as a unit circle under a changed matrix. Cairo transforms points as they are
  // added, so restoring the matrix keeps the ellipse and leaves the later stroke width
  // undistorted.
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, phi);
  cairo_scale(cr, rx, ry);
  if (sweep) {
    cairo_arc(cr, 0, 0, 1, a1, a2);
  } else {
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
  }
  cairo_set_matrix(cr, &saved);
  cairo_line_to(cr, x, y);  // lands exactly on the end point
}

// Adds path data to the current path; stops at the first error, keeping what
// came before it, as SVG renderers do.
void path_data(cairo_t* cr, std::string_view d) {
  Numbers n(d);
  double cx = 0, cy = 0;  // current point
  double sx = 0, sy = 0;  // sub-path start
  double qx = 0, qy = 0;  // last control point, for S and T
  char previous = 0;
  // Stays set between segments, so a number where a letter could stand repeats the last command.
  char command = 0;
  while (!n.done()) {
    const char c = n.peek();
    if (std::isalpha(static_cast<unsigned char>(c))) {
      command = c;
      n.advance();
    } else if (command == 0) {
      // Data has to open with a command letter; otherwise nothing is added.
      return;
    } else if (command == 'M') {
      command = 'L';  // further pairs after a move are lines
    } else if (command == 'm') {
      command = 'l';
    }
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    // Taken before any pair is read, so all points of one curve are relative to the same start.
    // The current point begins at zero, which makes a leading "m" absolute.
    const double ox = relative ? cx : 0, oy = relative ? cy : 0;
    const auto pair = [&](double& x, double& y) {
      const auto a = n.number();
      if (!a) return false;
      const auto b = n.number();
      if (!b) return false;
      // Written only once both numbers have been read, so a lone coordinate changes nothing.
      x = *a + ox;
      y = *b + oy;
      return true;
    };
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    switch (upper) {
      case 'M': {
        if (!pair(cx, cy)) return;
        cairo_move_to(cr, cx, cy);
        sx = cx;
        sy = cy;
        break;
      }
      case 'L': {
        if (!pair(cx, cy)) return;
        cairo_line_to(cr, cx, cy);
        break;
      }
      case 'H': {
        const auto v = n.number();
        if (!v) return;
        cx = *v + ox;
        cairo_line_to(cr, cx, cy);
        break;
      }
      case 'V': {
        const auto v = n.number();
        if (!v) return;
        cy = *v + oy;
        cairo_line_to(cr, cx, cy);
        break;
      }
      case 'C':
      case 'S': {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
        if (upper == 'C') {
          if (!pair(x1, y1)) return;
        } else {
          // The first control point mirrors the last one about the current point, but only right
          // after another cubic. At (10, 0) with the last control at (8, 3) it is (12, -3);
          // otherwise it is the current point.
          const bool smooth = previous == 'C' || previous == 'S';
          x1 = smooth ? 2 * cx - qx : cx;
          y1 = smooth ? 2 * cy - qy : cy;
        }
        if (!pair(x2, y2) || !pair(x, y)) return;
        cairo_curve_to(cr, x1, y1, x2, y2, x, y);
        qx = x2;
        qy = y2;
        cx = x;
        cy = y;
        break;
      }
      case 'Q':
      case 'T': {
        double x1 = 0, y1 = 0, x = 0, y = 0;
        if (upper == 'Q') {
          if (!pair(x1, y1)) return;
        } else {
          const bool smooth = previous == 'Q' || previous == 'T';
          x1 = smooth ? 2 * cx - qx : cx;
          y1 = smooth ? 2 * cy - qy : cy;
        }
        if (!pair(x, y)) return;
        // Cairo has only cubics, so each control point lies two thirds of the way from an end to
        // the quadratic's. From (0, 0) by (3, 3) to (6, 0) they are (2, 2) and (4, 2).
        cairo_curve_to(cr, cx + 2.0 / 3 * (x1 - cx), cy + 2.0 / 3 * (y1 - cy),
                       x + 2.0 / 3 * (x1 - x), y + 2.0 / 3 * (y1 - y), x, y);
        // Stored for T as well, so a run of T commands mirrors each derived point in turn.
        qx = x1;
        qy = y1;
        cx = x;
        cy = y;
        break;
      }
      case 'A': {
        const auto rx = n.number();
        const auto ry = n.number();
        const auto rotation = n.number();
        if (!rx || !ry || !rotation) return;
        // The flags need flag(), as number() would swallow digits that touch them.
        const auto large = n.flag();
        const auto sweep = n.flag();
        double x = 0, y = 0;
        if (!large || !sweep || !pair(x, y)) return;
        arc_to(cr, cx, cy, *rx, *ry, *rotation, *large, *sweep, x, y);
        cx = x;
        cy = y;
        break;
      }
      case 'Z': {
        cairo_close_path(cr);
        // The current point returns to the start of the sub-path, and a relative command that
        // follows counts from there.
        cx = sx;
        cy = sy;
        break;
      }
      default:
        return;
    }
    // Upper case, so that S and T recognise relative and absolute curves alike.
    previous = upper;
  }
}

void points_path(cairo_t* cr, std::string_view text, bool close) {
  Numbers n(text);
  bool first = true;
  while (!n.done()) {
    const auto x = n.number();
    const auto y = n.number();
    // Stops at an incomplete pair but keeps the earlier points: "0,0 10,0 5" gives two.
    if (!x || !y) break;
    if (first) {
      cairo_move_to(cr, *x, *y);
    } else {
      cairo_line_to(cr, *x, *y);
    }
    first = false;
  }
  if (close && !first) cairo_close_path(cr);
}

void ellipse_path(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_matrix_t saved;
  cairo_get_matrix(cr, &saved);
  // The unit circle under this matrix becomes the ellipse. Both radii must be above zero, as
  // shape_path checks, because a zero scale would put the context into an error state.
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // Without this, cairo_arc would draw a line from any current point to the start of the circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
  cairo_close_path(cr);
  cairo_set_matrix(cr, &saved);
}

double attr_or(const Node& node, std::string_view key, double fallback) {
  // Missing and unreadable are treated alike, so a width of "50%" counts as the fallback.
  return length(node.attribute(key)).value_or(fallback);
}

// Builds the shape's outline; false for a shape that draws nothing.
bool shape_path(cairo_t* cr, const Node& node) {
  const std::string_view name = node.name;
  if (name == "path") {
    path_data(cr, node.attribute("d").value_or(""));
  } else if (name == "rect") {
    const double x = attr_or(node, "x", 0), y = attr_or(node, "y", 0);
    const double w = attr_or(node, "width", 0), h = attr_or(node, "height", 0);
    if (!(w > 0 && h > 0)) return false;
    auto rx = length(node.attribute("rx"));
    auto ry = length(node.attribute("ry"));
    // A radius given alone serves for both axes; with neither given, both end up as zero and the
    // corners are square.
    if (!rx) rx = ry;
    if (!ry) ry = rx;
    // Limited to half the side so that opposite corners cannot overlap: a width of 10 with rx = 8
    // gets 5.
    const double rxv = std::clamp(rx.value_or(0), 0.0, w / 2);
    const double ryv = std::clamp(ry.value_or(0), 0.0, h / 2);
    if (rxv == 0 || ryv == 0) {
      cairo_rectangle(cr, x, y, w, h);
    } else {
      // Runs clockwise on screen from the top edge. Each line ends where the next quarter arc
      // starts, as arc_to expects of its first point.
      cairo_move_to(cr, x + rxv, y);
      cairo_line_to(cr, x + w - rxv, y);
      arc_to(cr, x + w - rxv, y, rxv, ryv, 0, false, true, x + w, y + ryv);
      cairo_line_to(cr, x + w, y + h - ryv);
      arc_to(cr, x + w, y + h - ryv, rxv, ryv, 0, false, true, x + w - rxv, y + h);
      cairo_line_to(cr, x + rxv, y + h);
      arc_to(cr, x + rxv, y + h, rxv, ryv, 0, false, true, x, y + h - ryv);
      cairo_line_to(cr, x, y + ryv);
      arc_to(cr, x, y + ryv, rxv, ryv, 0, false, true, x + rxv, y);
      cairo_close_path(cr);
    }
  } else if (name == "circle") {
    const double r = attr_or(node, "r", 0);
    if (!(r > 0)) return false;
    ellipse_path(cr, attr_or(node, "cx", 0), attr_or(node, "cy", 0), r, r);
  } else if (name == "ellipse") {
    const double rx = attr_or(node, "rx", 0), ry = attr_or(node, "ry", 0);
    if (!(rx > 0 && ry > 0)) return false;
    ellipse_path(cr, attr_or(node, "cx", 0), attr_or(node, "cy", 0), rx, ry);
  } else if (name == "line") {
    cairo_move_to(cr, attr_or(node, "x1", 0), attr_or(node, "y1", 0));
    cairo_line_to(cr, attr_or(node, "x2", 0), attr_or(node, "y2", 0));
  } else if (name == "polyline" || name == "polygon") {
    points_path(cr, node.attribute("points").value_or(""), name == "polygon");
  } else {
    // Unsupported elements end here, and since draw_node descends only into g and svg, their
    // children are not drawn either.
    return false;
  }
  return true;
}

void set_colour(cairo_t* cr, const Rgb& c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Draws a node and all below it in document order, so later siblings cover earlier ones. It leaves
// the context as it found it, apart from the path.
void draw_node(cairo_t* cr, const Node& node, const Style& inherited) {
  if (node.name == "defs" || node.name == "title" || node.name == "desc" ||
      node.name == "metadata") {
    return;
  }
  const bool group = node.name == "g" || node.name == "svg";
  Own own;
  const Style style = style_of(node, inherited, own);
  // Opacity covers the whole subtree, so none of it would show. Returning before cairo_save keeps
  // saves and restores paired.
  if (own.opacity <= 0) return;
  cairo_save(cr);
  if (const auto t = node.attribute("transform"); t && node.name != "svg") {
    auto m = transform_list(*t);
    // Inverting overwrites its argument, so a copy is tested. A matrix without an inverse, such as
    // scale(0), would put the context into an error state and stop all later drawing; only this
    // node is dropped instead.
    cairo_matrix_t inverse = m.value_or(cairo_matrix_t{});
    if (!m || cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) {
      cairo_restore(cr);
      return;
    }
    cairo_transform(cr, &*m);
  }
  // The node is drawn aside first and then blended once. With opacity 0.5 applied directly to fill
  // and stroke, the fill would show through the stroke where they overlap.
  const bool layered = own.opacity < 1 || own.multiply;
  if (layered) cairo_push_group(cr);
  if (group) {
    for (const Node& child : node.children) draw_node(cr, child, style);
  } else {
    // The path is not part of what cairo_save and cairo_restore handle, so it is cleared before
    // and after each shape.
    cairo_new_path(cr);
    if (shape_path(cr, node)) {
      // A line has no area, so a fill, black by default, is not attempted for it.
      if (style.fill && node.name != "line") {
        set_colour(cr, *style.fill, style.fill_opacity);
        cairo_set_fill_rule(cr, style.fill_rule);
        // The path is kept because the stroke that follows needs the same outline; stroking second
        // puts it on top of the fill.
        cairo_fill_preserve(cr);
      }
      if (style.stroke && style.stroke_width > 0) {
        set_colour(cr, *style.stroke, style.stroke_opacity);
        cairo_set_line_width(cr, style.stroke_width);
        cairo_set_line_cap(cr, style.cap);
        cairo_set_line_join(cr, style.join);
        cairo_set_miter_limit(cr, style.miter_limit);
        cairo_stroke_preserve(cr);
      }
    }
    cairo_new_path(cr);
  }
  if (layered) {
    cairo_pop_group_to_source(cr);
    // Set after the pop so that it governs only the blend onto what lies beneath; cairo_restore
    // undoes it.
    if (own.multiply) cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_paint_with_alpha(cr, own.opacity);
  }
  cairo_restore(cr);
}

bool compressed(std::string_view bytes) {
  // These two bytes open a gzip stream. The casts matter where char is signed, as 0x8B would then
  // compare as a negative number.
  return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0x1F &&
         static_cast<unsigned char>(bytes[1]) == 0x8B;
}

// The viewBox's corner (else the origin) and whether the document has a
// size at all: a viewBox, or a width and height.
std::optional<std::array<double, 2>> origin_of(const Node& root) {
  if (const auto box = root.attribute("viewBox")) {
    Numbers n(*box);
    const auto x = n.number(), y = n.number(), w = n.number(), h = n.number();
    // A viewBox that is present but does not read refuses the document; width and height are not
    // tried in its place. Its size is checked but not used, so scaling is left to the caller's
    // transform.
    if (!x || !y || !w || !h || !n.done() || !(*w > 0) || !(*h > 0)) return std::nullopt;
    return std::array{*x, *y};
  }
  const auto w = length(root.attribute("width")), h = length(root.attribute("height"));
  if (!w || !h || !(*w > 0) || !(*h > 0)) return std::nullopt;
  return std::array{0.0, 0.0};
}

}  // namespace

// Paints over what the target already holds. Input that is empty, compressed, not UTF-8, malformed
// or without a size returns before any drawing and leaves the pixels untouched.
void draw_svg(PixelTarget target, std::string_view svg, const Affine& transform) {
  if (svg.empty() || compressed(svg) || !text::validate_utf8(svg)) return;
  if (target.width <= 0 || target.height <= 0 ||
      target.pixels.size() != static_cast<std::size_t>(target.width) * target.height) {
    return;
  }
  const auto root = XmlReader(svg).document();
  if (!root || root->name != "svg") return;
  const auto origin = origin_of(*root);
  if (!origin) return;
  // The surface uses the target's memory directly, with rows of four bytes per pixel and no
  // padding; the target has to stay alive until the surface is destroyed.
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(target.pixels.data()), CAIRO_FORMAT_ARGB32, target.width,
      target.height, target.width * 4);
  cairo_t* cr = cairo_create(surface);
  cairo_matrix_t m;
  // Cairo wants the matrix column by column, so yx comes before xy.
  cairo_matrix_init(&m, transform.xx, transform.yx, transform.xy, transform.yy, transform.x0,
                    transform.y0);
  cairo_set_matrix(cr, &m);
  // Added after the transform and so applied to points before it: with a viewBox starting at (10,
  // 20), that corner lands where the transform puts (0, 0).
  cairo_translate(cr, -(*origin)[0], -(*origin)[1]);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  // A context made from a failed surface carries the error, so this one check covers both
  // creations; the clean-up below runs either way.
  if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) draw_node(cr, *root, Style{});
  cairo_destroy(cr);
  // Completes any pending drawing, so the caller finds the finished picture in its own buffer.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
}

}  // namespace tw::labs
