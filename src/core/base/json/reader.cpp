/*
 * Walks one index over a borrowed JSON text and turns it into typed values. The read and begin
 * methods first take the colon left by the last key, skip white space and choose by the next byte;
 * a mismatch goes to invalid_type, which reads a found scalar in order to name it. Containers are
 * walked by a begin call and then repeated next_element or next_key calls, with one value read or
 * skipped after each, while open_ and depth_ hold the levels. parse_value builds a tree from these
 * steps; skip checks syntax with its own list of open containers. Errors take their place from the
 * index, so whether a byte is consumed before the error is made decides the reported column.
 */
#include "core/base/json/reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/base/text/utf8.h"

namespace tw::json {

namespace {

// Per byte inside a string: 0 copied as is, 1 ends the plain run (quote,
// reverse solidus, control character), 2 part of a multi-byte character.
constexpr std::array<std::uint8_t, 256> kStringClass = [] {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 1;
  t['"'] = 1;
  t['\\'] = 1;
  // Class 2 does not stop the scan; it only tells parse_string that the string needs a UTF-8
  // check, which a pure ASCII string is spared.
  for (int c = 0x80; c < 0x100; ++c) t[c] = 2;
  return t;
}();

// Plain comparisons accept a char of any value; std::isdigit is undefined for negative ones, which
// bytes from 0x80 up can be.
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The result is 0 to 15, or -1 for a byte that is no hexadecimal digit; parse_hex4 tests for the
// negative value.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Reader::Reader(std::string_view text, SkipDepth skip_depth)
    : text_(text), skip_depth_(skip_depth) {}

// ---------------------------------------------------------------------------
// Positions and errors

Position Reader::position_of(std::size_t index) const {
  std::string_view before = text_.substr(0, index);
  Position p{1, before.size()};
  if (auto nl = before.rfind('\n'); nl != std::string_view::npos) {
    p.line += static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    p.column = before.size() - nl - 1;
  }
  return p;
}

Position Reader::position() const {
  return position_of(index_);
}

// Places the error at the last consumed byte, so a caller that blames a byte must step over it
// first, as parse_ident does with its index_++.
JsonError Reader::error(std::string message) const {
  return JsonError(std::move(message), position());
}

// Counts the byte at index_ as if consumed, without moving. In "[1,]" the bracket at index 3 is
// reported as column 4. The minimum keeps the place on the last byte when the input has ended.
JsonError Reader::peek_error(std::string message) const {
  return JsonError(std::move(message), position_of(std::min(text_.size(), index_ + 1)));
}

// Uses the index as it stands now, so it has to be called before anything more is read.
JsonError Reader::locate(JsonError e) const {
  return std::move(e).place(position());
}

// True also promises that index_ is inside the text, which is why callers read text_[index_]
// straight afterwards without a bounds check.
bool Reader::skip_white_space() {
  while (index_ < text_.size()) {
    char c = text_[index_];
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r') return true;
    ++index_;
  }
  return false;
}

Status Reader::finish() {
  if (skip_white_space()) return std::unexpected(peek_error("trailing characters"));
  return {};
}

// ---------------------------------------------------------------------------
// Scalars

Status Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    // Cut short by the end of input, like a number or a string.
    if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a value"));
    // The first letter was consumed by the caller, which passes only the rest. The byte is
    // consumed before the comparison, so for "nulx" the error falls on column 4, the x.
    if (text_[index_++] != expected) return std::unexpected(error("expected ident"));
  }
  return {};
}

// Checks the syntax of the number at index_ and consumes it; records what
// parse_number needs to build its value.
struct Reader::NumberScan {
  std::size_t start = 0;
  bool negative = false;
  bool fraction_or_exponent = false;
  bool overflow = false;  // the integer part does not fit 64 bits
  // The magnitude without its sign. It holds the number only while overflow and
  // fraction_or_exponent are both false; otherwise parse_number goes back to the literal.
  std::uint64_t integer = 0;
};

// The caller must have seen a minus sign or a digit at index_, since the first byte is read
// without a bounds check. Scanning stops at the first byte that cannot continue the number;
// whether that byte may follow is for the container or finish() to decide.
Status Reader::scan_number(NumberScan& scan) {
  scan.start = index_;
  if (text_[index_] == '-') {
    scan.negative = true;
    ++index_;
  }
  if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a value"));
  char first = text_[index_++];
  // A leading zero must stand alone: "0" and "0.5" pass, while "01" fails at the 1.
  if (first == '0') {
    if (index_ < text_.size() && is_digit(text_[index_])) {
      return std::unexpected(peek_error("invalid number"));
    }
  } else if (first >= '1' && first <= '9') {
    std::uint64_t v = static_cast<std::uint64_t>(first - '0');
    while (index_ < text_.size() && is_digit(text_[index_])) {
      auto d = static_cast<std::uint64_t>(text_[index_++] - '0');
      // Tests v * 10 + d against the limit without computing it. The largest value is
      // 18446744073709551615: with v = 1844674407370955161 the digit 5 still fits, since (max - 5)
      // / 10 equals v, but 6 lowers the quotient by one and sets the flag. Later digits are still
      // consumed, and the unsigned wrap of v is harmless because the flag stays set.
      if (!scan.overflow && (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10)) {
        scan.overflow = true;
      }
      v = v * 10 + d;
    }
    scan.integer = v;
  } else {
    return std::unexpected(error("invalid number"));
  }
  if (index_ < text_.size() && text_[index_] == '.') {
    scan.fraction_or_exponent = true;
    ++index_;
    std::size_t digits = 0;
    while (index_ < text_.size() && is_digit(text_[index_])) {
      ++index_;
      ++digits;
    }
    // At least one digit must follow the point, so "1." and "1.e5" both fail here.
    if (digits == 0) {
      return std::unexpected(
          peek_error(index_ < text_.size() ? "invalid number" : "EOF while parsing a value"));
    }
  }
  if (index_ < text_.size() && (text_[index_] == 'e' || text_[index_] == 'E')) {
    scan.fraction_or_exponent = true;
    ++index_;
    if (index_ < text_.size() && (text_[index_] == '+' || text_[index_] == '-')) ++index_;
    if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a value"));
    if (!is_digit(text_[index_++])) return std::unexpected(error("invalid number"));
    while (index_ < text_.size() && is_digit(text_[index_])) ++index_;
  }
  return {};
}

Parsed<Number> Reader::parse_number() {
  NumberScan scan;
  if (auto st = scan_number(scan); !st) return std::unexpected(std::move(st.error()));
  std::string_view literal = text_.substr(scan.start, index_ - scan.start);
  if (!scan.fraction_or_exponent) {
    // An integer too wide for 64 bits is no error: its digits are kept as text, so no precision is
    // lost.
    if (scan.overflow) return Number::big(std::string(literal));
    if (!scan.negative) return Number::u64(scan.integer);
    // An integer has no negative zero, so "-0" becomes a floating point number to keep its sign.
    if (scan.integer == 0) return Number::f64(-0.0);
    constexpr auto kMinMagnitude = std::uint64_t{1} << 63;
    if (scan.integer > kMinMagnitude) return Number::big(std::string(literal));
    // Negating in unsigned arithmetic also covers the lowest value: for magnitude 2^63 the
    // difference is 2^63 again, which converts to the smallest int64. One more,
    // -9223372036854775809, has already been kept as text above.
    return Number::i64(static_cast<std::int64_t>(0 - scan.integer));
  }
  double v = 0;
  auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), v);
  // from_chars gives the same code for too large and too small, and leaves v unchanged, so the
  // literal itself has to tell which it was.
  if (ec == std::errc::result_out_of_range) {
    // Too small rounds to zero; too large is an error.
    std::string_view body = literal.substr(scan.negative ? 1 : 0);
    std::size_t e = body.find_first_of("eE");
    std::string_view mantissa = body.substr(0, e);
    long long exponent = 0;
    if (e != std::string_view::npos) {
      std::string_view ex = body.substr(e + 1);
      bool neg = !ex.empty() && ex[0] == '-';
      if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
      // The cap keeps an exponent of many digits from overflowing, and is still far beyond what a
      // double can hold.
      for (char c : ex) exponent = std::min(exponent * 10 + (c - '0'), 1'000'000'000LL);
      if (neg) exponent = -exponent;
    }
    // Decimal magnitude: digits before the point (leading zeros aside), or
    // minus the zeros after the point before the first non-zero digit.
    std::size_t point = mantissa.find('.');
    std::string_view whole = mantissa.substr(0, point);
    long long magnitude = 0;
    if (whole.find_first_not_of('0') != std::string_view::npos) {
      magnitude = static_cast<long long>(whole.size() - whole.find_first_not_of('0'));
    } else if (point != std::string_view::npos) {
      std::string_view frac = mantissa.substr(point + 1);
      // A non-zero digit must exist here, because a zero mantissa converts to zero and is never
      // out of range.
      magnitude = -static_cast<long long>(frac.find_first_not_of('0'));
    }
    // The sum gives the power of ten of the first significant digit. 1e400 has magnitude 1, so 401
    // and an error; 0.001e400 has -2, so 398 and an error; 1e-400 has 1 - 400 = -399 and becomes
    // zero, with the sign kept.
    if (magnitude + exponent > 0) return std::unexpected(error("number out of range"));
    v = scan.negative ? -0.0 : 0.0;
  }
  return Number::f64(v);
}

// Consumes a pending colon and white space but not the value's first byte, so it can be called
// repeatedly. The kind rests on that one byte: "nothing" is kNull here and fails only when it is
// read.
Parsed<Kind> Reader::peek() {
  if (auto st = take_colon(); !st) return std::unexpected(std::move(st.error()));
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
  switch (text_[index_]) {
    case 'n':
      return Kind::kNull;
    case 't':
    case 'f':
      return Kind::kBool;
    case '"':
      return Kind::kString;
    case '[':
      return Kind::kArray;
    case '{':
      return Kind::kObject;
    default:
      if (text_[index_] == '-' || is_digit(text_[index_])) return Kind::kNumber;
      return std::unexpected(peek_error("expected value"));
  }
}

// Reads the found scalar to its end, so the error falls on its last byte, and a syntax error
// inside it is returned in place of the type mismatch. An array or object is named from its
// bracket alone and not entered, so there the place is the last byte before the bracket.
JsonError Reader::invalid_type(std::string_view expected) {
  auto kind = peek();
  if (!kind) return std::move(kind.error());
  std::string found;
  switch (*kind) {
    case Kind::kNull:
    case Kind::kBool: {
      char c = text_[index_++];
      auto st = parse_ident(c == 'n' ? "ull" : c == 't' ? "rue" : "alse");
      if (!st) return std::move(st.error());
      found = c == 'n' ? "null" : c == 't' ? "boolean `true`" : "boolean `false`";
      break;
    }
    case Kind::kNumber: {
      auto n = parse_number();
      if (!n) return std::move(n.error());
      found = describe(*n);
      break;
    }
    case Kind::kString: {
      ++index_;
      auto s = parse_string(true);
      if (!s) return std::move(s.error());
      found = describe(Value(*s));
      break;
    }
    case Kind::kArray:
      found = "sequence";
      break;
    case Kind::kObject:
      found = "map";
      break;
  }
  return error(json::invalid_type(found, expected));
}

Status Reader::read_null(std::string_view expected) {
  auto kind = peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind != Kind::kNull) return std::unexpected(invalid_type(expected));
  ++index_;
  return parse_ident("ull");
}

Parsed<bool> Reader::read_bool(std::string_view expected) {
  auto kind = peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind != Kind::kBool) return std::unexpected(invalid_type(expected));
  // peek has settled that the letter is t or f, so it alone decides the value; parse_ident then
  // checks the remaining letters.
  bool value = text_[index_++] == 't';
  if (auto st = parse_ident(value ? "rue" : "alse"); !st) return std::unexpected(st.error());
  return value;
}

Parsed<Number> Reader::read_number(std::string_view expected) {
  auto kind = peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind != Kind::kNumber) return std::unexpected(invalid_type(expected));
  return parse_number();
}

Parsed<std::string> Reader::read_string(std::string_view expected) {
  auto kind = peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  if (*kind != Kind::kString) return std::unexpected(invalid_type(expected));
  ++index_;
  auto s = parse_string(true);
  if (!s) return std::unexpected(std::move(s.error()));
  // The copy is needed because the view may point into scratch_, which the next string with an
  // escape overwrites.
  return std::string(*s);
}

// ---------------------------------------------------------------------------
// Strings

Parsed<std::string_view> Reader::parse_string(bool decode) {
  const std::size_t start = index_;
  std::size_t run = index_;  // start of the plain run not yet copied to scratch_
  bool escaped = false;
  bool multi_byte = false;
  for (;;) {
    while (index_ < text_.size()) {
      auto cls = kStringClass[static_cast<unsigned char>(text_[index_])];
      if (cls == 1) break;
      multi_byte |= cls == 2;
      ++index_;
    }
    if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a string"));
    char c = text_[index_];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20) {
      ++index_;
      return std::unexpected(
          error("control character (\\u0000-\\u001F) found while parsing a string"));
    }
    // A reverse solidus.
    if (decode) {
      // Cleared at the first escape only; later escapes of the same string append to what is
      // there.
      if (!escaped) scratch_.clear();
      scratch_.append(text_.data() + run, index_ - run);
    }
    escaped = true;
    ++index_;
    if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a string"));
    char e = text_[index_++];
    char plain = 0;
    switch (e) {
      case '"':
      case '\\':
      case '/':
        plain = e;
        break;
      case 'b':
        plain = '\b';
        break;
      case 'f':
        plain = '\f';
        break;
      case 'n':
        plain = '\n';
        break;
      case 'r':
        plain = '\r';
        break;
      case 't':
        plain = '\t';
        break;
      case 'u': {
        auto cp = parse_unicode_escape(decode);
        if (!cp) return std::unexpected(std::move(cp.error()));
        if (decode) text::append_utf8(scratch_, *cp);
        break;
      }
      default:
        return std::unexpected(error("invalid escape"));
    }
    if (plain != 0 && decode) scratch_ += plain;
    // The next run starts after the escape. For a\tb the run "a" is copied, then the tab, and "b"
    // waits for the next escape or the closing quote.
    run = index_;
  }
  // The closing quote is consumed before the UTF-8 check, so that error is placed on the quote and
  // not on the ill-formed byte.
  const std::size_t end = index_++;
  // Escapes are ASCII, so the raw text is UTF-8 exactly when the decoded one is.
  if (decode && multi_byte && !text::validate_utf8(text_.substr(start, end - start))) {
    return std::unexpected(error("invalid unicode code point"));
  }
  if (!decode) return std::string_view{};
  if (!escaped) return text_.substr(start, end - start);
  scratch_.append(text_.data() + run, end - run);
  return std::string_view(scratch_);
}

Parsed<std::uint16_t> Reader::parse_hex4() {
  // Fewer than four bytes left counts as the end of input, whichever bytes they are, and the index
  // moves to the end so that the error is placed there.
  if (text_.size() - index_ < 4) {
    index_ = text_.size();
    return std::unexpected(error("EOF while parsing a string"));
  }
  int v = 0;
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    int d = hex_digit(text_[index_ + i]);
    ok &= d >= 0;
    v = v * 16 + (d < 0 ? 0 : d);
  }
  // All four bytes are consumed before a bad digit is reported, so the error falls on the fourth
  // byte and not on the bad one.
  index_ += 4;
  if (!ok) return std::unexpected(error("invalid escape"));
  return static_cast<std::uint16_t>(v);
}

Parsed<std::uint32_t> Reader::parse_unicode_escape(bool validate) {
  auto n = parse_hex4();
  if (!n) return std::unexpected(std::move(n.error()));
  // A skipped string only needs the syntax of its escapes.
  if (!validate) return *n;
  if (*n >= 0xDC00 && *n <= 0xDFFF) {
    return std::unexpected(error("lone leading surrogate in hex escape"));
  }
  if (*n < 0xD800 || *n > 0xDBFF) return *n;
  for (char expected : {'\\', 'u'}) {
    if (index_ >= text_.size()) return std::unexpected(error("EOF while parsing a string"));
    if (text_[index_++] != expected) {
      return std::unexpected(error("unexpected end of hex escape"));
    }
  }
  auto n2 = parse_hex4();
  if (!n2) return std::unexpected(std::move(n2.error()));
  if (*n2 < 0xDC00 || *n2 > 0xDFFF) {
    return std::unexpected(error("lone leading surrogate in hex escape"));
  }
  return ((static_cast<std::uint32_t>(*n - 0xD800) << 10) | (*n2 - 0xDC00u)) + 0x10000u;
}

// ---------------------------------------------------------------------------
// Containers

Status Reader::enter(Container c) {
  // Checked before the bracket is consumed, so peek_error points at the bracket that goes too
  // deep. depth_ and open_ grow together here and shrink together in leave().
  if (depth_ + 1 > kMaxDepth) return std::unexpected(peek_error("recursion limit exceeded"));
  ++depth_;
  ++index_;
  open_.push_back(Open{c, true});
  return {};
}

void Reader::leave() {
  ++index_;
  open_.pop_back();
  --depth_;
}

Status Reader::begin_array(std::string_view expected) {
  if (auto st = take_colon(); !st) return st;
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
  // Any other byte goes to invalid_type, which peeks again and so answers "expected value" for a
  // byte that starts no value.
  if (text_[index_] != '[') return std::unexpected(invalid_type(expected));
  return enter(Container::kArray);
}

// Needs an open array on top of open_. True means that an element is due, and the caller must read
// or skip it before calling again; false means that the closing bracket has been consumed.
Parsed<bool> Reader::next_element() {
  Open& open = open_.back();
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a list"));
  char c = text_[index_];
  if (c == ']') {
    // This pops the entry that the reference above points to, so open must not be used afterwards.
    leave();
    return false;
  }
  // No comma is due before the first element. For "[,1]" this still returns true, and reading the
  // element then fails at the comma.
  if (open.first) {
    open.first = false;
    return true;
  }
  if (c != ',') return std::unexpected(peek_error("expected `,` or `]`"));
  ++index_;
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
  if (text_[index_] == ']') return std::unexpected(peek_error("trailing comma"));
  return true;
}

// For a caller that stops after a fixed number of elements and has not seen next_element return
// false. With one element read from "[1, 2]" the comma is stepped over and "trailing characters"
// points at the 2.
Status Reader::finish_array(std::size_t /*consumed*/) {
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a list"));
  char c = text_[index_];
  if (c == ']') {
    leave();
    return {};
  }
  if (c == ',') {
    ++index_;
    if (skip_white_space() && text_[index_] == ']') {
      return std::unexpected(peek_error("trailing comma"));
    }
  }
  return std::unexpected(peek_error("trailing characters"));
}

Status Reader::begin_object(std::string_view expected) {
  if (auto st = take_colon(); !st) return st;
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
  if (text_[index_] != '{') return std::unexpected(invalid_type(expected));
  return enter(Container::kObject);
}

Status Reader::parse_colon() {
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing an object"));
  if (text_[index_] != ':') return std::unexpected(peek_error("expected `:`"));
  ++index_;
  return {};
}

Status Reader::take_colon() {
  if (!colon_pending_) return {};
  // Cleared before parsing, so the colon is looked for once per key; at the root and for array
  // elements the flag is not set and the call does nothing.
  colon_pending_ = false;
  return parse_colon();
}

// The returned view may lie in scratch_, so a caller that needs the key after reading its value
// must copy it first. A value has to be read or skipped before the next call, because the colon
// would otherwise stand where a comma or brace is expected.
Parsed<std::optional<std::string_view>> Reader::next_key() {
  Open& open = open_.back();
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing an object"));
  char c = text_[index_];
  if (c == '}') {
    leave();
    return std::nullopt;
  }
  if (open.first) {
    open.first = false;
  } else if (c == ',') {
    ++index_;
    if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
    c = text_[index_];
    if (c == '}') return std::unexpected(peek_error("trailing comma"));
  } else {
    return std::unexpected(peek_error("expected `,` or `}`"));
  }
  if (c != '"') return std::unexpected(peek_error("key must be a string"));
  ++index_;
  auto key = parse_string(true);
  if (!key) return std::unexpected(std::move(key.error()));
  colon_pending_ = true;
  return std::optional<std::string_view>(*key);
}

// ---------------------------------------------------------------------------
// Whole values

Status Reader::skip() {
  // The open containers of the skipped value; a vector, not the call stack.
  std::vector<Container> open;
  if (auto st = take_colon(); !st) return st;
  for (;;) {
    // One value starts here.
    if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
    // An empty container passes the limit check below too, although it is never pushed.
    char c = text_[index_];
    // The levels open above the skipped value count towards the limit.
    if ((c == '[' || c == '{') && skip_depth_ == SkipDepth::kCounted &&
        depth_ + open.size() + 1 > kMaxDepth) {
      return std::unexpected(peek_error("recursion limit exceeded"));
    }
    Status st;
    switch (c) {
      case 'n':
        ++index_;
        st = parse_ident("ull");
        break;
      case 't':
        ++index_;
        st = parse_ident("rue");
        break;
      case 'f':
        ++index_;
        st = parse_ident("alse");
        break;
      case '"': {
        ++index_;
        auto s = parse_string(false);
        if (!s) st = std::unexpected(std::move(s.error()));
        break;
      }
      case '[':
        ++index_;
        if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a list"));
        if (text_[index_] != ']') {
          open.push_back(Container::kArray);
          // This continues the outer loop, at the first element, whereas a break leaves only the
          // switch and goes on to the closing loop.
          continue;
        }
        ++index_;
        break;
      case '{':
        ++index_;
        // At the end of input this falls through to skip_key, which reports the unfinished object.
        if (skip_white_space() && text_[index_] == '}') {
          ++index_;
          break;
        }
        open.push_back(Container::kObject);
        st = skip_key();
        if (!st) return st;
        continue;
      default:
        if (c == '-' || is_digit(c)) {
          NumberScan scan;
          // The scan result is dropped, so a skipped 1e999 passes while parse_number would refuse
          // it.
          st = scan_number(scan);
        } else {
          st = std::unexpected(peek_error("expected value"));
        }
        break;
    }
    if (!st) return st;
    // After a value: close containers until one has another member or element.
    for (;;) {
      // The skipped value is complete when nothing it opened is left. In "[[1]]" the 1 leads here
      // with two levels, both brackets are popped in turn, and the third pass returns.
      if (open.empty()) return {};
      bool array = open.back() == Container::kArray;
      if (!skip_white_space()) {
        return std::unexpected(
            peek_error(array ? "EOF while parsing a list" : "EOF while parsing an object"));
      }
      char d = text_[index_];
      if (d == (array ? ']' : '}')) {
        ++index_;
        open.pop_back();
        continue;
      }
      if (d != ',') {
        return std::unexpected(peek_error(array ? "expected `,` or `]`" : "expected `,` or `}`"));
      }
      ++index_;
      if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing a value"));
      if (text_[index_] == (array ? ']' : '}'))
        return std::unexpected(peek_error("trailing comma"));
      // A member's key and colon are consumed here, so the outer loop meets a value in objects and
      // arrays alike.
      if (!array) {
        if (auto k = skip_key(); !k) return k;
      }
      break;
    }
  }
}

Status Reader::skip_key() {
  if (!skip_white_space()) return std::unexpected(peek_error("EOF while parsing an object"));
  if (text_[index_] != '"') return std::unexpected(peek_error("key must be a string"));
  ++index_;
  // The key is checked for syntax but not decoded, and the colon follows at once instead of being
  // left pending as in next_key.
  if (auto s = parse_string(false); !s) return std::unexpected(std::move(s.error()));
  return parse_colon();
}

Parsed<Value> Reader::read_value() {
  return parse_value();
}

// Calls itself for each nested value; enter() limits how deep that goes, whatever skip_depth_
// says.
Parsed<Value> Reader::parse_value() {
  auto kind = peek();
  if (!kind) return std::unexpected(std::move(kind.error()));
  switch (*kind) {
    case Kind::kNull:
      // The expectation can be empty because the kind is already known, so the mismatch branch
      // that would print it is not reached.
      if (auto st = read_null(""); !st) return std::unexpected(std::move(st.error()));
      return Value();
    case Kind::kBool: {
      auto b = read_bool("");
      if (!b) return std::unexpected(std::move(b.error()));
      return Value(*b);
    }
    case Kind::kNumber: {
      auto n = parse_number();
      if (!n) return std::unexpected(std::move(n.error()));
      return Value(std::move(*n));
    }
    case Kind::kString: {
      ++index_;
      auto s = parse_string(true);
      if (!s) return std::unexpected(std::move(s.error()));
      return Value(std::string(*s));
    }
    case Kind::kArray: {
      if (auto st = enter(Container::kArray); !st) return std::unexpected(std::move(st.error()));
      Value::Array items;
      for (;;) {
        auto more = next_element();
        if (!more) return std::unexpected(std::move(more.error()));
        if (!*more) return Value(std::move(items));
        auto item = parse_value();
        if (!item) return item;
        items.push_back(std::move(*item));
      }
    }
    case Kind::kObject:
      break;
  }
  if (auto st = enter(Container::kObject); !st) return std::unexpected(std::move(st.error()));
  Value::Object members;
  for (;;) {
    auto key = next_key();
    if (!key) return std::unexpected(std::move(key.error()));
    if (!*key) return Value(std::move(members));
    // Copied before the value is parsed, since an escape in a nested string or key would overwrite
    // scratch_ under the view.
    std::string name(**key);
    auto item = parse_value();
    if (!item) return item;
    // Members are kept in text order and a repeated key is added again, so duplicates are left for
    // the user of the tree to judge.
    members.push_back(Member{std::move(name), std::move(*item)});
  }
}

// ---------------------------------------------------------------------------
// Whole texts

namespace detail {
// Runs in read() before a Reader exists, which is why the error carries no position. It covers the
// whole text, including skipped strings, whose bytes parse_string does not check.
Status check_utf8(std::string_view text) {
  if (auto v = text::validate_utf8(text); !v) return std::unexpected(JsonError(v.error().text()));
  return {};
}
}  // namespace detail

Parsed<Value> parse(std::string_view text) {
  // Takes the default SkipDepth of read(), so nesting is counted in skipped values as well.
  return read<Value>(text);
}

}  // namespace tw::json
