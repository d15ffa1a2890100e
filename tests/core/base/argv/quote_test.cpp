#include "core/base/argv/quote.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tw::argv {
namespace {

// The splitter's rules for one argument: what the program would receive.
std::vector<std::string> split(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '\\') {
        std::size_t n = 0;
        while (i < line.size() && line[i] == '\\') ++n, ++i;
        if (i < line.size() && line[i] == '"') {
          arg.append(n / 2, '\\');
          if (n % 2 == 1) {
            arg += '"';
            continue;
          }
          --i;
          continue;
        }
        arg.append(n, '\\');
        --i;
        continue;
      }
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (!quoted && (c == ' ' || c == '\t')) break;
      arg += c;
    }
    out.push_back(arg);
  }
  return out;
}

TEST(QuoteArgument, EveryArgumentComesBackWhole) {
  const std::vector<std::string> args = {
      "plain",       "",         "two words",         R"(C:\Program Files\x\)",
      R"(say "hi")", R"(a\\"b)", R"(\\server\share)", "tab\there",
      R"(end\)",
  };
  for (const auto& a : args) {
    SCOPED_TRACE(a);
    const std::string q = quote_argument(a);
    EXPECT_EQ(split(q), std::vector<std::string>{a});
  }
  EXPECT_EQ(quote_argument("plain"), "plain");
  EXPECT_EQ(quote_argument(""), "\"\"");
  EXPECT_EQ(quote_argument(R"(C:\a b\)"), R"("C:\a b\\")");
  EXPECT_EQ(split(join_arguments(args)), args);
}

}  // namespace
}  // namespace tw::argv
