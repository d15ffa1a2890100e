// Build-time generator of core/text's Unicode tables: reads Debian's
// unicode-data files and writes the C++ rows that
// core/base/text/unicode.cpp includes (the lower-case mappings, the casing
// classes the final-sigma rule needs, the White_Space set and the letters
// and decimal digits).
//
//   tw_unicode_table_gen <UnicodeData.txt> <SpecialCasing.txt> <PropList.txt>
//                        <DerivedCoreProperties.txt> <unicode_data.inc>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/generated_file.h"

namespace {

using tw::gen::failure;
using tw::gen::Outcome;

constexpr char32_t kCodePointCount = 0x110000;

// ---------------------------------------------------------------------------
// Reading the data files

std::string_view trim(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// The fields of a data line, without its "#" comment; empty fields are kept.
std::vector<std::string_view> fields_of(std::string_view line) {
  line = line.substr(0, line.find('#'));
  std::vector<std::string_view> fields;
  if (trim(line).empty()) return fields;
  for (;;) {
    const std::size_t end = line.find(';');
    fields.push_back(trim(line.substr(0, end)));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

// Calls `each(fields, line_number)` for every data line of `content`.
template <typename Each>
Outcome<void> for_each_line(std::string_view content, const Each& each) {
  std::size_t line_number = 0;
  while (!content.empty()) {
    ++line_number;
    const std::size_t end = content.find('\n');
    const std::vector<std::string_view> fields = fields_of(content.substr(0, end));
    if (!fields.empty()) {
      if (Outcome<void> done = each(fields, line_number); !done) {
        return failure(fmt::format("line {}: {}", line_number, done.error()));
      }
    }
    if (end == std::string_view::npos) break;
    content.remove_prefix(end + 1);
  }
  return {};
}

Outcome<char32_t> parse_code_point(std::string_view hex) {
  if (hex.empty() || hex.size() > 6) return failure(fmt::format("bad code point \"{}\"", hex));
  std::uint32_t value = 0;
  for (const char c : hex) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return failure(fmt::format("bad code point \"{}\"", hex));
    }
    value = value * 16 + digit;
  }
  if (value >= kCodePointCount) return failure(fmt::format("code point {} out of range", hex));
  return static_cast<char32_t>(value);
}

// Space-separated code points, as SpecialCasing.txt lists a full mapping.
Outcome<std::u32string> parse_code_points(std::string_view text) {
  std::u32string out;
  while (!(text = trim(text)).empty()) {
    const std::size_t end = text.find(' ');
    Outcome<char32_t> c = parse_code_point(text.substr(0, end));
    if (!c) return failure(c.error());
    out.push_back(*c);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end);
  }
  return out;
}

// "XXXX" or "XXXX..YYYY", as property files give code points.
struct Span {
  char32_t first;
  char32_t last;
};
Outcome<Span> parse_span(std::string_view text) {
  const std::size_t dots = text.find("..");
  Outcome<char32_t> first = parse_code_point(text.substr(0, dots));
  if (!first) return failure(first.error());
  if (dots == std::string_view::npos) return Span{*first, *first};
  Outcome<char32_t> last = parse_code_point(text.substr(dots + 2));
  if (!last) return failure(last.error());
  if (*last < *first) return failure(fmt::format("descending range {}", text));
  return Span{*first, *last};
}

using CodePointSet = std::vector<bool>;

// The code points that a property file ("span ; Name") gives `property`.
Outcome<CodePointSet> read_property(std::string_view content, std::string_view property) {
  CodePointSet set(kCodePointCount, false);
  bool seen = false;
  Outcome<void> read =
      for_each_line(content, [&](const std::vector<std::string_view>& fields, std::size_t) {
        if (fields.size() < 2 || fields[1] != property) return Outcome<void>{};
        Outcome<Span> span = parse_span(fields[0]);
        if (!span) return Outcome<void>{failure(span.error())};
        for (char32_t c = span->first; c <= span->last; ++c) set[c] = true;
        seen = true;
        return Outcome<void>{};
      });
  if (!read) return failure(read.error());
  if (!seen) return failure(fmt::format("no code point has {}", property));
  return set;
}

// The code points whose General_Category (field 2 of UnicodeData.txt) is a
// letter (L*) or a decimal digit (Nd); a "<…, First>" line and the
// "<…, Last>" line after it give the whole range between them.
Outcome<CodePointSet> read_letters_and_digits(std::string_view content) {
  CodePointSet set(kCodePointCount, false);
  std::optional<char32_t> range_first;
  Outcome<void> read =
      for_each_line(content, [&](const std::vector<std::string_view>& fields, std::size_t) {
        if (fields.size() < 3) return Outcome<void>{failure("fewer than 3 fields")};
        Outcome<char32_t> code = parse_code_point(fields[0]);
        if (!code) return Outcome<void>{failure(code.error())};
        if (fields[1].ends_with(", First>")) {
          range_first = *code;
          return Outcome<void>{};
        }
        const char32_t first = fields[1].ends_with(", Last>") && range_first ? *range_first : *code;
        range_first.reset();
        const std::string_view category = fields[2];
        if (category.starts_with('L') || category == "Nd") {
          for (char32_t c = first; c <= *code; ++c) set[c] = true;
        }
        return Outcome<void>{};
      });
  if (!read) return failure(read.error());
  return set;
}

// ---------------------------------------------------------------------------
// The lower-case mappings

struct LowerMappings {
  // One entry per code point: its full lower-case mapping, empty when it is
  // its own.
  std::vector<std::u32string> full = std::vector<std::u32string>(kCodePointCount);
  // Mappings that apply only where the character ends a word (final sigma).
  std::vector<std::array<char32_t, 2>> final_sigma;
};

// Simple mappings: field 13 of UnicodeData.txt.
Outcome<void> read_simple_lower(std::string_view content, LowerMappings& mappings) {
  return for_each_line(content, [&](const std::vector<std::string_view>& fields, std::size_t) {
    if (fields.size() < 14) return Outcome<void>{failure("fewer than 14 fields")};
    if (fields[13].empty()) return Outcome<void>{};
    Outcome<char32_t> code = parse_code_point(fields[0]);
    Outcome<char32_t> lower = code ? parse_code_point(fields[13]) : code;
    if (!lower) return Outcome<void>{failure(lower.error())};
    if (*lower != *code) mappings.full[*code] = std::u32string(1, *lower);
    return Outcome<void>{};
  });
}

// The casing contexts of the default case algorithms; any other condition
// word names a language.
constexpr std::string_view kContexts[] = {"Final_Sigma", "After_Soft_Dotted", "More_Above",
                                          "Before_Dot", "After_I"};

bool is_context(std::string_view condition) {
  const auto equal_ignoring_case = [](std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
      const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
      };
      return lower(x) == lower(y);
    });
  };
  if (condition.size() > 4 && equal_ignoring_case(condition.substr(0, 4), "Not_")) {
    condition.remove_prefix(4);
  }
  return std::ranges::any_of(
      kContexts, [&](std::string_view context) { return equal_ignoring_case(context, condition); });
}

// Full mappings of SpecialCasing.txt, for no particular language: the
// unconditional ones replace the simple mapping; of the conditional ones
// only Final_Sigma can apply without a language, and it is the only context
// the program knows.
Outcome<void> read_special_lower(std::string_view content, LowerMappings& mappings) {
  return for_each_line(content, [&](const std::vector<std::string_view>& fields, std::size_t) {
    if (fields.size() < 4) return Outcome<void>{failure("fewer than 4 fields")};
    Outcome<char32_t> code = parse_code_point(fields[0]);
    if (!code) return Outcome<void>{failure(code.error())};
    Outcome<std::u32string> lower = parse_code_points(fields[1]);
    if (!lower) return Outcome<void>{failure(lower.error())};
    std::vector<std::string_view> conditions;
    if (fields.size() > 4) {
      std::string_view list = fields[4];
      while (!(list = trim(list)).empty()) {
        const std::size_t end = list.find(' ');
        conditions.push_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end);
      }
    }
    if (conditions.empty()) {
      if (lower->empty() || lower->size() > 3) {
        return Outcome<void>{failure("a full lower-case mapping has 1 to 3 characters")};
      }
      mappings.full[*code] = *lower == std::u32string(1, *code) ? std::u32string() : *lower;
      return Outcome<void>{};
    }
    if (!std::ranges::all_of(conditions, is_context)) return Outcome<void>{};  // a language's
    if (conditions.size() != 1 || conditions[0] != "Final_Sigma" || lower->size() != 1) {
      return Outcome<void>{failure(fmt::format("unsupported casing condition \"{}\"", fields[4]))};
    }
    mappings.final_sigma.push_back({*code, (*lower)[0]});
    return Outcome<void>{};
  });
}

// ---------------------------------------------------------------------------
// Writing the tables

std::string hex(char32_t c) {
  return fmt::format("0x{:04X}", static_cast<std::uint32_t>(c));
}

// The lower-case mappings as a two-stage table: kLowerBlockIndex gives each
// block of 64 code points below kLowerLimit one of the distinct kLowerBlocks,
// whose bytes pick a row of kLowerMappings (row 0: the code point itself).
constexpr unsigned kBlockShift = 6;
constexpr std::uint32_t kBlockSize = std::uint32_t{1} << kBlockShift;

Outcome<void> write_lower(const LowerMappings& mappings, std::string& text) {
  char32_t limit = 0;  // past the last code point with a mapping, rounded to a block
  for (char32_t c = 0; c < kCodePointCount; ++c) {
    if (!mappings.full[c].empty()) limit = (c / kBlockSize + 1) * kBlockSize;
  }
  if (limit == 0 || mappings.final_sigma.empty()) {
    return failure("expected lower-case mappings and a final-sigma mapping");
  }
  // Rows are "delta, false" for one code point, "index, true" for several.
  std::vector<std::string> rows{"{0, false}"};
  std::vector<std::u32string> expansions;
  std::vector<std::vector<std::size_t>> blocks;
  std::vector<std::size_t> block_index;
  for (char32_t block_start = 0; block_start < limit; block_start += kBlockSize) {
    std::vector<std::size_t> block;
    for (char32_t c = block_start; c < block_start + kBlockSize; ++c) {
      const std::u32string& full = mappings.full[c];
      std::string row = "{0, false}";
      if (full.size() == 1) {
        row = fmt::format("{{{}, false}}", static_cast<std::int64_t>(full[0]) - c);
      } else if (full.size() > 1) {
        auto found = std::ranges::find(expansions, full);
        if (found == expansions.end()) found = expansions.insert(found, full);
        row = fmt::format("{{{}, true}}", found - expansions.begin());
      }
      auto at = std::ranges::find(rows, row);
      if (at == rows.end()) at = rows.insert(at, row);
      block.push_back(static_cast<std::size_t>(at - rows.begin()));
    }
    auto at = std::ranges::find(blocks, block);
    if (at == blocks.end()) at = blocks.insert(at, block);
    block_index.push_back(static_cast<std::size_t>(at - blocks.begin()));
  }
  if (rows.size() > 256 || blocks.size() > 256) {
    return failure("the lower-case table outgrows its 8-bit indices");
  }

  text += fmt::format("// {} distinct blocks of {} code points, {} distinct mappings.\n",
                      blocks.size(), kBlockSize, rows.size());
  text += fmt::format("constexpr unsigned kLowerBlockShift = {};\n", kBlockShift);
  text += fmt::format("constexpr char32_t kLowerLimit = {};\n\n", hex(limit));
  text += "constexpr LowerMapping kLowerMappings[] = {\n";
  for (const std::string& row : rows) text += "    " + row + ",\n";
  text += "};\n\nconstexpr std::uint8_t kLowerBlockIndex[] = {";
  for (std::size_t i = 0; i < block_index.size(); ++i) {
    text += fmt::format("{}{},", i % 16 == 0 ? "\n    " : " ", block_index[i]);
  }
  text += fmt::format("\n}};\n\nconstexpr std::uint8_t kLowerBlocks[][{}] = {{\n", kBlockSize);
  for (const std::vector<std::size_t>& block : blocks) {
    text += "    {";
    for (std::size_t i = 0; i < block.size(); ++i) {
      text += fmt::format("{}{},", i % 16 == 0 ? "\n        " : " ", block[i]);
    }
    text += "\n    },\n";
  }
  text += "};\n\nconstexpr LowerExpansion kLowerExpansions[] = {\n";
  for (const std::u32string& full : expansions) {
    std::array<char32_t, 3> padded{};
    std::ranges::copy(full, padded.begin());
    text += fmt::format("    {{{{{}, {}, {}}}, {}}},\n", hex(padded[0]), hex(padded[1]),
                        hex(padded[2]), full.size());
  }
  if (expansions.empty()) text += "    {{0, 0, 0}, 0},\n";  // an array may not be empty
  text += "};\n\nconstexpr FinalSigmaMapping kFinalSigmaMappings[] = {\n";
  for (const auto& [capital, final_form] : mappings.final_sigma) {
    text += fmt::format("    {{{}, {}}},\n", hex(capital), hex(final_form));
  }
  text += "};\n\n";
  return {};
}

// Rows of runs of code points that `value_of` gives the same value other
// than none, as "{first, last}" or "{first, last, value}".
template <typename ValueOf>
std::string runs(const ValueOf& value_of, std::size_t& count) {
  std::string rows;
  count = 0;
  for (char32_t c = 0; c < kCodePointCount;) {
    const std::optional<std::string_view> value = value_of(c);
    if (!value) {
      ++c;
      continue;
    }
    char32_t last = c;
    while (last + 1 < kCodePointCount && value_of(last + 1) == value) ++last;
    rows += value->empty() ? fmt::format("    {{{}, {}}},\n", hex(c), hex(last))
                           : fmt::format("    {{{}, {}, {}}},\n", hex(c), hex(last), *value);
    ++count;
    c = last + 1;
  }
  return rows;
}

// Case_Ignorable wins where a character is also Cased: the final-sigma
// rule skips it either way.
void write_case_classes(const CodePointSet& cased, const CodePointSet& ignorable,
                        std::string& text) {
  std::size_t count = 0;
  const std::string rows = runs(
      [&](char32_t c) -> std::optional<std::string_view> {
        if (ignorable[c]) return "CaseClass::kIgnorable";
        if (cased[c]) return "CaseClass::kCased";
        return std::nullopt;
      },
      count);
  text += fmt::format("// {} runs of Cased or Case_Ignorable characters.\n", count);
  text += "constexpr CaseClassRange kCaseClasses[] = {\n" + rows + "};\n\n";
}

// A set as the rows of a CodePointRange table named `name`.
void write_code_point_set(const CodePointSet& set, std::string_view name, std::string& text) {
  std::size_t count = 0;
  const std::string rows = runs(
      [&](char32_t c) -> std::optional<std::string_view> {
        if (set[c]) return "";
        return std::nullopt;
      },
      count);
  text += fmt::format("constexpr CodePointRange {}[] = {{\n{}}};\n", name, rows);
}

Outcome<void> generate(char** paths) {
  std::array<std::string, 4> content;
  for (std::size_t i = 0; i < content.size(); ++i) {
    Outcome<std::string> read = tw::gen::read_file(paths[i]);
    if (!read) return failure(read.error());
    content[i] = std::move(*read);
  }
  const auto in = [&](std::size_t i, const std::string& error) {
    return failure(fmt::format("{}: {}", paths[i], error));
  };
  LowerMappings mappings;
  if (Outcome<void> r = read_simple_lower(content[0], mappings); !r) return in(0, r.error());
  if (Outcome<void> r = read_special_lower(content[1], mappings); !r) return in(1, r.error());
  Outcome<CodePointSet> letters_and_digits = read_letters_and_digits(content[0]);
  if (!letters_and_digits) return in(0, letters_and_digits.error());
  Outcome<CodePointSet> white_space = read_property(content[2], "White_Space");
  if (!white_space) return in(2, white_space.error());
  Outcome<CodePointSet> cased = read_property(content[3], "Cased");
  if (!cased) return in(3, cased.error());
  Outcome<CodePointSet> ignorable = read_property(content[3], "Case_Ignorable");
  if (!ignorable) return in(3, ignorable.error());

  std::string text =
      "// Generated by tools/unicode_table_gen from Debian's unicode-data; do not edit.\n";
  if (Outcome<void> r = write_lower(mappings, text); !r) return in(1, r.error());
  write_case_classes(*cased, *ignorable, text);
  write_code_point_set(*white_space, "kWhiteSpace", text);
  text += "\n// Letters and decimal digits.\n";
  write_code_point_set(*letters_and_digits, "kLettersAndDigits", text);
  return tw::gen::replace_file(paths[4], text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fputs(
        "usage: tw_unicode_table_gen <UnicodeData.txt> <SpecialCasing.txt> <PropList.txt> "
        "<DerivedCoreProperties.txt> <output.inc>\n",
        stderr);
    return 2;
  }
  if (const Outcome<void> written = generate(argv + 1); !written) {
    std::fprintf(stderr, "tw_unicode_table_gen: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
