/*
 * Loads the files that describe the translation tables and checks a table's text against them. The
 * manifest and a language give the allowed keys, which a caller puts into Rules together with
 * optional fixed texts, English texts and an allow-list. check_table then parses the table once,
 * walks its members in file order, and ends with passes for missing keys and outdated allow-list
 * entries. Faults are collected as text and not thrown, so one call can report many. The file
 * readers turn a file that cannot be opened into empty content.
 */
#include "table_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/base/json/reader.h"

namespace tw::i18n::table_rules {
namespace {

// The plural forms each table carries: Chinese carries "_one" though never chosen.
std::vector<std::string_view> plural_forms(Language lang) {
  // These names become key endings in allowed_keys: a base "n" gives just "n_other" for Japanese,
  // but "n_one", "n_few", "n_many" and "n_other" for Russian.
  if (lang == Language::kJaJp || lang == Language::kKoKr) return {"other"};
  if (lang == Language::kRuRu) return {"one", "few", "many", "other"};
  return {"one", "other"};
}

// Digits are allowed after the first character only. Upper case is refused, so key caps such as
// {ESC} can stand in a text without being declared. The empty test has to come before s[0] is
// read.
bool is_placeholder_name(std::string_view s) {
  const auto lower_or_underscore = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
  if (s.empty() || !lower_or_underscore(s[0])) return false;
  return std::ranges::all_of(
      s, [&](char c) { return lower_or_underscore(c) || (c >= '0' && c <= '9'); });
}

bool is_word_char(char c) {
  // The cast is needed because bytes of UTF-8 text can be negative as char, and std::isalnum is
  // undefined for such values.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Whether `word` stands in `text` as a word of its own (ASCII letter case ignored
// when `any_case`).
bool has_word(std::string_view text, std::string_view word, bool any_case) {
  const auto same = [&](char a, char b) {
    return any_case ? std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b))
                    : a == b;
  };
  for (auto at = text.begin(); at != text.end(); ++at) {
    const auto found = std::search(at, text.end(), word.begin(), word.end(), same);
    if (found == text.end()) return false;
    const auto end = found + static_cast<std::ptrdiff_t>(word.size());
    const bool starts = found == text.begin() || !is_word_char(*(found - 1));
    const bool ends = end == text.end() || !is_word_char(*end);
    if (starts && ends) return true;
    at = found;
  }
  return false;
}

// The words that mark a text nobody wrote yet.
std::optional<std::string_view> filler_word(std::string_view text) {
  constexpr std::array<std::string_view, 3> kMarkers = {"TODO", "TBD", "FIXME"};
  for (std::string_view m : kMarkers) {
    if (has_word(text, m, false)) return m;
  }
  if (has_word(text, "lorem", true)) return "lorem";
  return std::nullopt;
}

bool is_blank(std::string_view text) {
  // Empty text counts as blank, since all_of holds for an empty range.
  return std::ranges::all_of(text,
                             [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}

// Sets ok to false on a bad escape but never to true, so the caller has to start with true and
// drop the result on failure.
std::string unescape(std::string_view text, bool& ok) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      out += '\\';
    } else {
      ok = false;
    }
    // Steps over the character after the backslash. For a backslash at the very end this passes
    // the size, and the loop simply stops.
    ++i;
  }
  return out;
}

Names placeholder_names(std::string_view message) {
  Names names;
  // The search resumes right after each opening brace and not after the closing one. In "{a{b}"
  // the name "a{b" is refused, and the inner brace then gives "b".
  for (std::size_t open = message.find('{'); open != std::string_view::npos;
       open = message.find('{', open + 1)) {
    const std::size_t close = message.find('}', open + 1);
    // With no closing brace ahead, later opening braces cannot be closed either.
    if (close == std::string_view::npos) break;
    const std::string_view name = message.substr(open + 1, close - open - 1);
    if (is_placeholder_name(name)) names.emplace(name);
  }
  return names;
}

// The English text a key is translated from: Russian "_few" and "_many"
// forms come from "_other".
const std::string* english_source(const FixedTexts& english, std::string_view key) {
  std::string wanted(key);
  for (std::string_view form : {"_few", "_many"}) {
    if (wanted.ends_with(form)) wanted = wanted.substr(0, wanted.size() - form.size()) + "_other";
  }
  const auto found = english.find(wanted);
  return found == english.end() ? nullptr : &found->second;
}

template <typename Fault>
void check_against_english(const std::string& key, const std::string& message, const Names& names,
                           const Rules& rules, const Fault& fault) {
  // Reads rules.english without a test, so the caller has to check that it is set.
  const std::string* source = english_source(*rules.english, key);
  if (!source) return;
  const bool listed = rules.same_as_english && rules.same_as_english->contains(key);
  if (*source == message && !listed) fault(key, "equal to the en-US text and not allow-listed");
  // A listed "_one" form may spell the number out, so the check for dropped placeholders ends here
  // for it.
  if (listed && key.ends_with("_one")) return;
  // Only names lost from the English text are reported here; names the key may not use are found
  // in check_table.
  for (const std::string& name : placeholder_names(*source)) {
    if (!names.contains(name)) fault(key, "drops {" + name + "}, which the en-US text uses");
  }
}

}  // namespace

std::string read_file(const std::filesystem::path& path) {
  // Binary mode leaves line ends alone, so a carriage return would stay at the end of each line
  // that lines_of returns.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(read_file(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

// A line holds a key, then optionally a tab and placeholder names split by white space. A star at
// the end marks a plural base, so "n*", a tab and "count" makes base "n" with the name "count".
// Without a tab substr takes the whole line. A repeated key keeps its first entry and adds nothing
// to the counts.
Manifest load_manifest() {
  Manifest m;
  for (const std::string& line : lines_of(kI18nDir / "keys.txt")) {
    const std::size_t tab = line.find('\t');
    std::string key = line.substr(0, tab);
    Names names;
    std::istringstream rest(tab == std::string::npos ? "" : line.substr(tab + 1));
    for (std::string name; rest >> name;) names.insert(name);
    if (key.ends_with('*')) {
      key.pop_back();
      m.plural_bases.emplace(std::move(key), std::move(names));
    } else {
      m.placeholders.emplace(std::move(key), std::move(names));
    }
  }
  return m;
}

AllowedKeys allowed_keys(const Manifest& m, Language lang) {
  // Works on a copy, so the manifest can serve further languages. All forms of a base share the
  // same placeholder names.
  auto keys = m.placeholders;
  for (const auto& [base, names] : m.plural_bases) {
    for (std::string_view form : plural_forms(lang)) {
      keys.emplace(base + "_" + std::string(form), names);
    }
  }
  return keys;
}

Names complete_codes() {
  Names codes;
  for (const std::string& code : lines_of(kI18nDir / "complete.txt")) codes.insert(code);
  return codes;
}

FixedTable parse_fixed_texts(std::string_view text) {
  FixedTable table;
  std::istringstream in{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before comments and blank lines are skipped, so faults give the real line number.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find('\t');
    // A missing first tab is carried over as npos, so the test below covers lines with no tab and
    // with one tab together. It also refuses a third tab.
    const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
    const auto fault = [&](std::string_view what) {
      table.faults.push_back("fixed-texts.tsv:" + std::to_string(number) + ": " +
                             std::string(what));
    };
    if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
      fault("not three tab-separated columns");
      continue;
    }
    bool ok = true;
    std::string value = unescape(std::string_view(line).substr(second + 1), ok);
    if (!ok) {
      fault("a backslash that is neither \\n nor \\\\");
      continue;
    }
    const std::string key = line.substr(0, first);
    const std::string code = line.substr(first + 1, second - first - 1);
    // emplace leaves an existing text alone, so the first line for a key and language wins and the
    // later one is reported.
    if (!table.by_language[code].emplace(key, std::move(value)).second) {
      fault("repeats `" + key + "` for " + code);
    }
  }
  return table;
}

std::vector<std::string> check_table(std::string_view file, std::string_view text,
                                     const Rules& rules) {
  std::vector<std::string> faults;
  const auto fault = [&](std::string_view key, std::string_view what) {
    faults.push_back(std::string(file) + ": `" + std::string(key) + "`: " + std::string(what));
  };
  const auto root = json::parse(text);
  if (!root) {
    // Without a readable object there are no members to check, so this fault and the next name the
    // file alone and end the check.
    faults.push_back(std::string(file) + ": " + root.error().text());
    return faults;
  }
  if (!root->is_object()) {
    faults.push_back(std::string(file) + ": not one JSON object");
    return faults;
  }
  // seen takes members of any type, so a key with a non-string value is not reported as missing
  // too. texts takes only allowed strings, which the allow-list pass needs.
  Names seen;
  FixedTexts texts;
  std::string_view previous;
  for (const json::Member& member : root->as_object()) {
    const std::string& key = member.key;
    // Using <= catches a repeat as well as a wrong order. previous moves on even after a fault: in
    // the order a, z, b, c only b is reported, because c is compared with b.
    if (!previous.empty() && key <= previous) fault(key, "out of byte order or repeated");
    previous = key;
    seen.insert(key);
    if (!member.value.is_string()) {
      fault(key, "not a string");
      continue;
    }
    const auto entry = rules.allowed.find(key);
    if (entry == rules.allowed.end()) {
      fault(key, "not in the key manifest for this language");
      continue;
    }
    const std::string& message = member.value.as_string();
    texts.emplace(key, message);
    if (is_blank(message)) {
      fault(key, "empty text");
      // A blank text gets this one fault, as the checks below would add nothing useful.
      continue;
    }
    if (message == key) fault(key, "the text is its own key");
    if (auto word = filler_word(message)) fault(key, "filler text \"" + std::string(*word) + "\"");
    const Names names = placeholder_names(message);
    for (const std::string& name : names) {
      if (!entry->second.contains(name)) fault(key, "placeholder {" + name + "} is not allowed");
    }
    if (rules.english) check_against_english(key, message, names, rules, fault);
    std::size_t stars = 0;
    // Stepping by two keeps runs from overlapping, so "**bold**" counts 2 and "**half" counts 1,
    // which is odd and therefore unpaired.
    for (std::size_t at = message.find("**"); at != std::string::npos;
         at = message.find("**", at + 2)) {
      ++stars;
    }
    if (stars % 2 != 0) fault(key, "unpaired ** run");
    if (rules.fixed) {
      const auto want = rules.fixed->find(key);
      if (want != rules.fixed->end() && want->second != message) {
        fault(key, "differs from fixed-texts.tsv");
      }
    }
    // An optional check supplied by the caller; it returns a reason when it objects to the text.
    if (rules.script) {
      if (auto why = rules.script(message)) fault(key, *why);
    }
  }
  if (rules.complete) {
    for (const auto& [key, names] : rules.allowed) {
      if (!seen.contains(key)) fault(key, "missing from a complete table");
    }
  }
  // Finds list entries that no longer hold: the key is absent from the table or from English, or
  // the texts now differ. "_one" forms are exempt, since being listed also lets them spell out the
  // number.
  if (rules.english && rules.same_as_english) {
    for (const std::string& key : *rules.same_as_english) {
      const auto own = texts.find(key);
      const std::string* source = english_source(*rules.english, key);
      const bool same = own != texts.end() && source && *source == own->second;
      if (!same && !key.ends_with("_one")) fault(key, "allow-listed but not equal to en-US");
    }
  }
  return faults;
}

std::string table_file_name(Language lang) {
  return std::string(language_code(lang)) + ".json";
}

// Does not judge the content: members that are not strings are left out, and the first text of a
// repeated key is kept.
std::optional<FixedTexts> table_texts(std::string_view text) {
  const auto root = json::parse(text);
  if (!root || !root->is_object()) return std::nullopt;
  FixedTexts texts;
  for (const json::Member& m : root->as_object()) {
    if (m.value.is_string()) texts.emplace(m.key, m.value.as_string());
  }
  return texts;
}

Names same_as_english_keys(Language lang) {
  Names keys;
  const auto path = kI18nDir / ("same-as-en." + std::string(language_code(lang)) + ".txt");
  // Whatever follows a tab on the line is ignored. A language without such a file gets an empty
  // set, so none of its texts may equal English by this list.
  for (const std::string& line : lines_of(path)) keys.insert(line.substr(0, line.find('\t')));
  return keys;
}

// Needs the exact code, unlike language_from_tag: "en" finds nothing here, so shortened codes in
// the data files are noticed.
std::optional<Language> language_from_code(std::string_view code) {
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    const auto lang = static_cast<Language>(i);
    if (language_code(lang) == code) return lang;
  }
  return std::nullopt;
}

}  // namespace tw::i18n::table_rules
