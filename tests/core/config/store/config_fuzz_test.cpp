// Seeded random mutations of configuration texts: each gives a configuration
// or an error, and a configuration written reads back to the same bytes. The
// held reader, which reads steps and actions from values read whole, gets the
// same texts and agrees with the stream reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/json/held.h"
#include "core/base/json/reader.h"
#include "core/config/config/config_json.h"
#include "core/config/schema/default_document.h"
#include "core/config/store/store.h"
#include "support/mutations.h"

namespace tw::store {
namespace {

// The built-in document whole and each of its scopes on its own (small texts
// with every step and action form), and the other forms the readers take.
testing::Mutator config_mutator() {
  const std::string_view document = schema::default_config_text();
  std::vector<std::string> samples{std::string(document)};
  if (Result<config::Config> config = parse_config(document)) {
    for (const config::Scope& scope : config->scopes) {
      config::Config one;
      one.scopes = {scope};
      samples.push_back(config_to_json(one));
    }
  }
  samples.push_back(R"({"version":2,"scopes":[{"id":"g","name":"G","kind":"global","bindings":[
      {"name":"n","pattern":[["press","mouse:right"],["trace",[0,0,0,50]],["edge",12],
       {"type":"shape","templates":[[-1000,1000],[]]},{"type":"wheel","horizontal":true}],
       "action":{"type":"key_sequence","keys":"^c","mode":{"toggle":null}}}]}],
      "settings":{"language":"en","webdav":{"enabled":true,"password":"p\u0041ss"}}})");
  return testing::Mutator(std::move(samples),
                          {"{",
                           "}",
                           "[",
                           "]",
                           ",",
                           ":",
                           "\"",
                           "null",
                           "true",
                           "-1",
                           "4294967296",
                           "1e400",
                           "\\u0000",
                           "\xef\xbb\xbf",
                           R"("type":)",
                           R"("press")",
                           R"("trace")",
                           R"("long_press")",
                           R"("key_sequence")",
                           R"("open_url")",
                           R"("version":)",
                           R"("scopes":)",
                           R"("bindings":)",
                           R"("pattern":)",
                           R"("action":)",
                           R"("settings":)",
                           R"("kind":"app")",
                           R"("id":"")"},
                          20261231);
}

TEST(ConfigFuzz, EveryTextGivesAConfigurationOrAnErrorAndWrittenOnesReadBack) {
  testing::Mutator mutator = config_mutator();
  std::size_t read = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    const Result<config::Config> config = parse_config(text);
    if (!config) {
      EXPECT_FALSE(config.error().text().empty());
      continue;
    }
    ++read;
    const std::string written = config_to_json(*config);
    const Result<config::Config> again = parse_config(written);
    ASSERT_TRUE(again.has_value()) << written << "\n" << again.error().text();
    EXPECT_EQ(config_to_json(*again), written);
  }
  EXPECT_GT(read, 100u);  // enough stay valid to reach normalising and writing
}

TEST(ConfigFuzz, TheHeldReaderReadsWhatTheStreamReaderReads) {
  testing::Mutator mutator = config_mutator();
  std::size_t both = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string text = mutator.next();
    SCOPED_TRACE(text);
    const json::Parsed<json::Value> value = json::parse(text);
    if (!value) continue;
    const json::Parsed<config::Config> held = json::read_held<config::Config>(*value);
    const json::Parsed<config::Config> streamed = json::read<config::Config>(text);
    ASSERT_EQ(held.has_value(), streamed.has_value())
        << (held ? streamed.error().text() : held.error().text());
    if (!held) continue;
    ++both;
    EXPECT_EQ(*held, *streamed);
  }
  EXPECT_GT(both, 100u);
}

}  // namespace
}  // namespace tw::store
