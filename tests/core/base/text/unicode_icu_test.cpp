// The generated case, White_Space and letter-or-digit tables against ICU,
// for every code point: the Linux build has ICU as a test dependency only.
#include <string>
#include <string_view>
#include <vector>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"

namespace tw::text {
namespace {

constexpr char32_t kCodePointEnd = 0x110000;

// ICU's full lower-casing in its root locale.
std::string icu_lower_case(std::string_view text) {
  std::string out;
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())),
                            sink, nullptr, status);
  EXPECT_FALSE(U_FAILURE(status)) << u_errorName(status);
  return out;
}

// The UTF-8 bytes of `c`; a surrogate gives its ill-formed three-byte form.
std::string utf8_of(char32_t c) {
  std::string out;
  append_utf8(out, c);
  return out;
}

bool is_surrogate(char32_t c) {
  return c >= 0xD800 && c <= 0xDFFF;
}

// Collects the texts on which the two sides differ; reports the first few.
class Mismatches {
 public:
  void check(std::string_view what, const std::string& ours, const std::string& icu,
             std::string_view text) {
    if (ours == icu) return;
    if (found_.size() < 10) {
      found_.push_back(::testing::PrintToString(std::string(text)) + " " + std::string(what) +
                       ": ours " + ::testing::PrintToString(ours) + ", ICU " +
                       ::testing::PrintToString(icu));
    }
    ++count_;
  }
  ~Mismatches() {
    for (const std::string& line : found_) ADD_FAILURE() << line;
    EXPECT_EQ(count_, 0u);
  }

 private:
  std::vector<std::string> found_;
  std::size_t count_ = 0;
};

TEST(UnicodeIcu, LowerCaseAndWhiteSpaceMatchIcuForEveryCodePoint) {
  Mismatches mismatches;
  for (char32_t c = 0; c < kCodePointEnd; ++c) {
    const std::string text = utf8_of(c);
    const std::string icu = icu_lower_case(text);
    mismatches.check("lower_case", lower_case(text), icu, text);
    if (is_surrogate(c)) continue;
    // Alone, a character has no context: the mapping is the plain one.
    const std::u32string scalars = lower_case_scalars(text);
    std::string ours_scalars;
    for (const char32_t m : scalars) append_utf8(ours_scalars, m);
    mismatches.check("lower_case_scalars", ours_scalars, icu, text);
    const bool white = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
    mismatches.check("white space", trim_white_space(text).empty() ? "yes" : "no",
                     white ? "yes" : "no", text);
    // ICU's alphanumerics are the letters (L*) and decimal digits (Nd).
    mismatches.check("letter or digit", is_letter_or_digit(c) ? "yes" : "no",
                     u_isalnum(static_cast<UChar32>(c)) ? "yes" : "no", text);
  }
}

// The final-sigma rule next to every code point: "ΑΣx" and "xΣ" find the
// characters that count as cased letters, "ΑxΣ" those it looks past.
TEST(UnicodeIcu, FinalSigmaMatchesIcuBesideEveryCodePoint) {
  Mismatches mismatches;
  for (char32_t c = 0; c < kCodePointEnd; ++c) {
    const std::string x = utf8_of(c);
    for (const std::string& text : {"\u0391\u03A3" + x, x + "\u03A3", "\u0391" + x + "\u03A3",
                                    "\u0391\u03A3" + x + "\u0391"}) {
      mismatches.check("lower_case", lower_case(text), icu_lower_case(text), text);
    }
  }
}

TEST(UnicodeIcu, IllFormedBytesMatchIcu) {
  Mismatches mismatches;
  for (const std::string_view text :
       {"\xFF", "A\x80Z", "\xE4\xB8", "\xC3\xC3\x84", "\xF0\x9F\x98\x41\xC4", "\xED\xA0\x80\xC4",
        "\xCE\xA3\xFF", "\xCE\x91\xCE\xA3\xE2\x80", "\xCE\x91\xCE\xA3\xCC", "\xF4\x90\x80\x80"}) {
    mismatches.check("lower_case", lower_case(text), icu_lower_case(text), text);
  }
}

}  // namespace
}  // namespace tw::text
