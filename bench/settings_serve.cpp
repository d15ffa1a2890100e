// The settings window's page files: answering the request for a script
// bundle of the interface's size (decompressed afresh each time) and for
// the page with its policy.
#include <brotli/encode.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "settings/context/answer.h"
#include "settings/context/app_description.h"
#include "settings/context/embedded_files.h"

namespace tw::settings {
namespace {

// Length of the plain bundle. bundle_text cuts its text to it and BM_AnswerBundle checks each
// answer against it.
constexpr std::size_t kBundleBytes = 1'956'490;

// Script-like text: identifiers and punctuation drawn from a small set, as
// a minified bundle repeats them.
std::string bundle_text() {
  static constexpr const char* kWords[] = {
      "function", "return",  "const ", "let ",   "=>",     "this.",   "props", "state",
      "useState", "useMemo", "(",      ")",      "{",      "}",       ";",     ",",
      "null",     "true",    "false",  "await ", "async ", "import ", "0",     "1",
      "\"ui.",    "key\"",   "render", "view",   "list",   "item",    ".map(", "\n"};
  // The seed is fixed, so every run with the same standard library builds the same text, and its
  // stored size and timings can be compared.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> letter('a', 'z');
  std::string out;
  while (out.size() < kBundleBytes) {
    out += kWords[pick(random)];
    // pick gives 0 to 31 for the 32 words, so about one word in eight is followed by a random
    // letter. That keeps the text from being a plain repeat of the word list.
    if (pick(random) < 4) out += static_cast<char>(letter(random));
  }
  // The last word can run past the target, so the cut makes the length exact.
  out.resize(kBundleBytes);
  return out;
}

std::string compressed(const std::string& plain) {
  std::string out(BrotliEncoderMaxCompressedSize(plain.size()), '\0');
  // Goes in as the room in the buffer, which is the encoder's worst case for this input, and comes
  // back as the bytes written. The resize below needs that second value to drop the unused tail.
  std::size_t size = out.size();
  BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, plain.size(),
                        reinterpret_cast<const std::uint8_t*>(plain.data()), &size,
                        reinterpret_cast<std::uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// The member initializers run before the constructor's body, so the bundle text is complete when
// it is compressed. Both stored strings must be filled before the entries that are built from
// them.
struct Fixture {
  Fixture() {
    const std::string page =
        R"(<!doctype html><script type="module" src="/assets/index.js"></script>)";
    stored_bundle = compressed(bundle);
    stored_page = compressed(page);
    // The last value of an entry is the length of the plain text, not of the stored bytes.
    entries = {{"/assets/index.js", stored_bundle, bundle.size()},
               {"/index.html", stored_page, page.size()}};
  }
  std::string bundle = bundle_text();
  std::string stored_bundle;
  std::string stored_page;
  std::vector<EmbeddedEntry> entries;
  std::vector<std::string_view> hashes = {"'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"};
  // After the constructor has filled the entries.
  EmbeddedFiles files() const { return EmbeddedFiles({entries, hashes}); }
};

// Built once, on the first call, and shared by both benchmarks. They call it ahead of their loops,
// so the slow compression at maximum quality is not timed.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_AnswerBundle(benchmark::State& state) {
  Fixture& f = fixture();
  const EmbeddedFiles files = f.files();
  for (auto _ : state) {
    auto answer = answer_request(files, "/assets/index.js", kContentSecurityPolicy);
    if (!answer || answer->body.size() != kBundleBytes) state.SkipWithError("no bundle");
    benchmark::DoNotOptimize(answer);
  }
  state.counters["stored_bytes"] = static_cast<double>(f.stored_bundle.size());
  // The rate counts plain bytes produced, not stored bytes read; stored_bytes above reports the
  // other side.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBundleBytes));
}
BENCHMARK(BM_AnswerBundle)->Unit(benchmark::kMillisecond);

// Asks for "/", which is not the name of an entry, so the step from the root to the stored page is
// timed too. An answer without a policy counts as a failure.
void BM_AnswerPage(benchmark::State& state) {
  const EmbeddedFiles files = fixture().files();
  for (auto _ : state) {
    auto answer = answer_request(files, "/", kContentSecurityPolicy);
    if (!answer || !answer->content_security_policy) state.SkipWithError("no page");
    benchmark::DoNotOptimize(answer);
  }
}
BENCHMARK(BM_AnswerPage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tw::settings

BENCHMARK_MAIN();
