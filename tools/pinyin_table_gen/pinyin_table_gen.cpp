// Build-time generator of core/cheatsheet's pinyin table: reads the Unihan
// readings file (bzip2-compressed, as Debian's unicode-data ships it) and
// writes the C++ arrays that core/shell/cheatsheet/pinyin_table.cpp includes.
//
//   tw_pinyin_table_gen <Unihan_Readings.txt.bz2> <pinyin_data.inc>

#include <bzlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/generated_file.h"
#include "core/shell/cheatsheet/pinyin_table.h"

namespace {

using tw::gen::failure;
using tw::gen::Outcome;

// ---------------------------------------------------------------------------
// Reading a bzip2 file

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Returns the whole decompressed content. Files made of several concatenated
// bzip2 streams are read to the end.
[[nodiscard]] Outcome<std::string> read_bzip2(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return failure(fmt::format("cannot open {}", path));
  std::string out;
  std::vector<char> unused;
  std::array<char, 1 << 16> buffer;
  for (;;) {
    int status = BZ_OK;
    BZFILE* bz =
        BZ2_bzReadOpen(&status, file.get(), 0, 0, unused.data(), static_cast<int>(unused.size()));
    if (status != BZ_OK) {
      BZ2_bzReadClose(&status, bz);
      return failure(fmt::format("cannot read {} as bzip2", path));
    }
    while (status == BZ_OK) {
      const int n = BZ2_bzRead(&status, bz, buffer.data(), static_cast<int>(buffer.size()));
      if (status == BZ_OK || status == BZ_STREAM_END) out.append(buffer.data(), n);
    }
    if (status != BZ_STREAM_END) {
      int ignored = BZ_OK;
      BZ2_bzReadClose(&ignored, bz);
      return failure(fmt::format("{} is not valid bzip2 data (code {})", path, status));
    }
    void* rest = nullptr;
    int rest_size = 0;
    BZ2_bzReadGetUnused(&status, bz, &rest, &rest_size);
    unused.assign(static_cast<char*>(rest), static_cast<char*>(rest) + rest_size);
    BZ2_bzReadClose(&status, bz);
    if (unused.empty()) {
      const int c = std::fgetc(file.get());
      if (c == EOF) return out;
      unused.push_back(static_cast<char>(c));
    }
  }
}

// ---------------------------------------------------------------------------
// Plain readings

// Tone-marked letters of the Unihan pinyin fields and their plain letters;
// ü and ê stay themselves. Combining tone marks are dropped.
struct Letter {
  std::string_view utf8;
  std::u32string_view plain;
};
constexpr Letter kLetters[] = {
    {"ā", U"a"}, {"á", U"a"}, {"ǎ", U"a"},     {"à", U"a"},     {"ē", U"e"},     {"é", U"e"},
    {"ě", U"e"}, {"è", U"e"}, {"ī", U"i"},     {"í", U"i"},     {"ǐ", U"i"},     {"ì", U"i"},
    {"ō", U"o"}, {"ó", U"o"}, {"ǒ", U"o"},     {"ò", U"o"},     {"ū", U"u"},     {"ú", U"u"},
    {"ǔ", U"u"}, {"ù", U"u"}, {"ü", U"ü"},     {"ǖ", U"ü"},     {"ǘ", U"ü"},     {"ǚ", U"ü"},
    {"ǜ", U"ü"}, {"ê", U"ê"}, {"ế", U"ê"},     {"ề", U"ê"},     {"ḿ", U"m"},     {"ń", U"n"},
    {"ň", U"n"}, {"ǹ", U"n"}, {"\u0300", U""}, {"\u0301", U""}, {"\u0304", U""}, {"\u030C", U""},
};

// Strips the tones of one reading; false when a letter is not pinyin.
bool plain_reading(std::string_view toned, std::u32string& out) {
  out.clear();
  while (!toned.empty()) {
    if (toned[0] >= 'a' && toned[0] <= 'z') {
      out.push_back(static_cast<char32_t>(toned[0]));
      toned.remove_prefix(1);
      continue;
    }
    const Letter* found = nullptr;
    for (const Letter& letter : kLetters) {
      if (toned.starts_with(letter.utf8)) found = &letter;
    }
    if (found == nullptr) return false;
    out.append(found->plain);
    toned.remove_prefix(found->utf8.size());
  }
  return !out.empty();
}

// ---------------------------------------------------------------------------
// Collecting the readings

// The fields read, in the order their readings are listed.
constexpr std::string_view kFields[] = {"kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013"};
constexpr std::size_t kFieldCount = std::size(kFields);

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t end = text.find(separator);
    if (end != 0) parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

// The toned readings of one field value. kMandarin lists readings; the others
// list "locations:reading,reading" entries.
std::vector<std::string_view> field_readings(std::size_t field, std::string_view value) {
  if (field == 0) return split(value, ' ');
  std::vector<std::string_view> readings;
  for (std::string_view entry : split(value, ' ')) {
    const std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) continue;
    for (std::string_view reading : split(entry.substr(colon + 1), ',')) {
      readings.push_back(reading);
    }
  }
  return readings;
}

bool covered(char32_t c) {
  for (const tw::CodePointRange& range : tw::kPinyinRanges) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

using FieldValues = std::array<std::string_view, kFieldCount>;

// Reads the lines "U+XXXX<TAB>field<TAB>value" of the fields above.
// The values borrow `content`.
[[nodiscard]] Outcome<std::map<char32_t, FieldValues>> collect(std::string_view content) {
  std::map<char32_t, FieldValues> out;
  std::size_t line_number = 0;
  for (std::string_view line : split(content, '\n')) {
    ++line_number;
    if (line.starts_with('#')) continue;
    const std::vector<std::string_view> columns = split(line, '\t');
    if (columns.size() != 3 || !columns[0].starts_with("U+")) continue;
    std::size_t field = 0;
    while (field < kFieldCount && kFields[field] != columns[1]) ++field;
    if (field == kFieldCount) continue;
    unsigned long code = 0;
    try {
      code = std::stoul(std::string(columns[0].substr(2)), nullptr, 16);
    } catch (const std::exception&) {
      return failure(fmt::format("line {}: bad code point {}", line_number, columns[0]));
    }
    if (covered(static_cast<char32_t>(code))) out[static_cast<char32_t>(code)][field] = columns[2];
  }
  return out;
}

// One character's plain readings, deduplicated, in field order.
[[nodiscard]] Outcome<std::vector<std::u32string>> character_readings(const FieldValues& values) {
  std::vector<std::u32string> out;
  std::u32string plain;
  for (std::size_t field = 0; field < kFieldCount; ++field) {
    for (std::string_view toned : field_readings(field, values[field])) {
      if (!plain_reading(toned, plain)) {
        return failure(fmt::format("{} reading \"{}\" is not pinyin", kFields[field], toned));
      }
      if (std::find(out.begin(), out.end(), plain) == out.end()) out.push_back(plain);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Writing the table

std::string literal(const std::u32string& reading) {
  std::string text = "U\"";
  for (char32_t c : reading) {
    if (c < 0x80) {
      text.push_back(static_cast<char>(c));
    } else {
      text += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(c));
    }
  }
  return text + "\"";
}

[[nodiscard]] Outcome<void> write_table(const std::map<char32_t, FieldValues>& values,
                                        const std::string& path) {
  // Identical reading lists are stored once.
  std::map<std::vector<std::u32string>, std::size_t> list_index{{{}, 0}};
  std::vector<const std::vector<std::u32string>*> lists{&list_index.begin()->first};
  std::vector<std::size_t> character_lists;
  std::size_t with_readings = 0;
  for (const tw::CodePointRange& range : tw::kPinyinRanges) {
    for (char32_t c = range.first; c <= range.last; ++c) {
      std::vector<std::u32string> readings;
      if (const auto it = values.find(c); it != values.end()) {
        Outcome<std::vector<std::u32string>> found = character_readings(it->second);
        if (!found) {
          return failure(fmt::format("U+{:04X}: {}", static_cast<std::uint32_t>(c), found.error()));
        }
        readings = std::move(*found);
      }
      if (!readings.empty()) ++with_readings;
      const auto [it, added] = list_index.try_emplace(readings, lists.size());
      if (added) lists.push_back(&it->first);
      character_lists.push_back(it->second);
    }
  }
  if (lists.size() > 0xFFFF) return failure("too many distinct reading lists for 16-bit indices");

  std::string text =
      "// Generated by tools/pinyin_table_gen from the Unihan readings; do not edit.\n";
  text += fmt::format("// {} characters have readings; {} distinct reading lists.\n\n",
                      with_readings, lists.size());
  text += "constexpr std::u32string_view kReadingPool[] = {\n";
  std::string list_text = "constexpr ReadingList kReadingLists[] = {\n";
  std::size_t pool_size = 0;
  for (const std::vector<std::u32string>* list : lists) {
    if (list->size() > 0xFF) return failure("a character has more than 255 readings");
    list_text += fmt::format("    {{{}, {}}},\n", pool_size, list->size());
    for (const std::u32string& reading : *list) text += fmt::format("    {},\n", literal(reading));
    pool_size += list->size();
  }
  if (pool_size == 0) text += "    U\"\",\n";  // an array may not be empty
  text += "};\n\n" + list_text + "};\n\n";
  text += "constexpr std::uint16_t kCharacterLists[] = {";
  for (std::size_t i = 0; i < character_lists.size(); ++i) {
    text += fmt::format("{}{},", i % 16 == 0 ? "\n    " : " ", character_lists[i]);
  }
  text += "\n};\n";
  return tw::gen::replace_file(path, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: tw_pinyin_table_gen <Unihan_Readings.txt.bz2> <output.inc>\n", stderr);
    return 2;
  }
  const Outcome<std::string> content = read_bzip2(argv[1]);
  Outcome<std::map<char32_t, FieldValues>> values =
      content ? collect(*content) : failure(content.error());
  const Outcome<void> written = values ? write_table(*values, argv[2]) : failure(values.error());
  if (!written) {
    std::fprintf(stderr, "tw_pinyin_table_gen: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
