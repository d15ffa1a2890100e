// Seeded random mutations of sample texts, for fuzz-style tests of the text
// parsers: a seed gives the same inputs on every run and on both systems
// (the generator's output is fixed by the standard; no distribution is used).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tw::testing {

class Mutator {
 public:
  // `samples` are the texts mutated (at least one); `tokens` are pieces of
  // the syntax worth inserting whole: brackets, names, escapes.
  Mutator(std::vector<std::string> samples, std::vector<std::string> tokens, std::uint32_t seed)
      : samples_(std::move(samples)), tokens_(std::move(tokens)), random_(seed) {}

  // A sample with one mutation (half the time, so that many inputs stay
  // close to valid and reach the deeper code) or up to four.
  std::string next() {
    std::string s = samples_[below(samples_.size())];
    for (std::size_t n = below(2) == 0 ? 1 : 1 + below(4); n > 0; --n) mutate(s);
    return s;
  }

 private:
  std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

  std::string token() {
    if (tokens_.empty() || below(4) == 0) {
      // Bytes that parsers treat specially: ends, escapes, broken UTF-8.
      static constexpr char kBytes[] = {'\0',   '\x7f', '\x80', '\xbf', '\xc3', '\xe4', '\xed',
                                        '\xf4', '\xff', '"',    '\\',   '\n',   ' ',    '%'};
      return std::string(1, kBytes[below(sizeof kBytes)]);
    }
    return tokens_[below(tokens_.size())];
  }

  void mutate(std::string& s) {
    const std::size_t at = below(s.size() + 1);
    switch (below(7)) {
      case 0:  // flip one bit
        if (at < s.size()) s[at] = static_cast<char>(s[at] ^ (1 << below(8)));
        break;
      case 1:  // drop a stretch
        s.erase(at, 1 + below(16));
        break;
      case 2:  // insert a token
        s.insert(at, token());
        break;
      case 3: {  // repeat a token, deep enough to reach nesting limits
        const std::string t = token();
        std::string run;
        for (std::size_t n = 1 + below(200); n > 0; --n) run += t;
        s.insert(at, run);
        break;
      }
      case 4: {  // copy a stretch elsewhere
        const std::string piece = s.substr(at, 1 + below(32));
        s.insert(below(s.size() + 1), piece);
        break;
      }
      case 5:  // cut the end
        s.resize(at);
        break;
      default: {  // the end of another sample
        const std::string& other = samples_[below(samples_.size())];
        s = s.substr(0, at) + other.substr(std::min(other.size(), below(other.size() + 1)));
        break;
      }
    }
  }

  std::vector<std::string> samples_;
  std::vector<std::string> tokens_;
  std::mt19937 random_;
};

}  // namespace tw::testing
