// Build-time generator of the settings window's embedded interface files:
// reads an interface build folder that must hold exactly index.html and the
// one module script and one style sheet that it names (no inline script),
// compresses each with Brotli and writes the table with the script bundle's
// policy hash source.
//
//   tw_embed_ui <dist folder> <out.cpp> <function name>

#include <brotli/encode.h>
#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "common/generated_file.h"

namespace {

namespace fs = std::filesystem;
using tw::gen::failure;
using tw::gen::Outcome;

std::string lower(std::string_view text) {
  std::string out(text);
  std::ranges::transform(out, out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// The value of attribute `name` in the tag text `tag` ("<script …>"), or
// none. Values are quoted with " or '.
std::optional<std::string> attribute(std::string_view tag, std::string_view name) {
  const std::string low = lower(tag);
  std::size_t at = 0;
  while ((at = low.find(name, at)) != std::string::npos) {
    const bool starts = at > 0 && std::isspace(static_cast<unsigned char>(low[at - 1]));
    std::size_t eq = at + name.size();
    while (eq < low.size() && low[eq] == ' ') ++eq;
    if (starts && eq < low.size() && low[eq] == '=') {
      std::size_t q = eq + 1;
      while (q < low.size() && low[q] == ' ') ++q;
      if (q < low.size() && (low[q] == '"' || low[q] == '\'')) {
        const std::size_t end = low.find(low[q], q + 1);
        if (end == std::string::npos) return std::nullopt;
        return std::string(tag.substr(q + 1, end - q - 1));
      }
    }
    at += name.size();
  }
  return std::nullopt;
}

struct PageFiles {
  std::string script;
  std::string style;
};

// The script and style sheet the page names, as keys ("/assets/…").
Outcome<PageFiles> page_files(const std::string& html, const std::string& page) {
  const std::string low = lower(html);
  std::vector<std::string> scripts;
  std::vector<std::string> styles;
  for (std::size_t at = 0; (at = low.find("<script", at)) != std::string::npos;) {
    const std::size_t close = low.find('>', at);
    const std::size_t end = low.find("</script>", at);
    if (close == std::string::npos || end == std::string::npos || end < close) {
      return failure(fmt::format("{}: an unterminated script element", page));
    }
    const std::string_view tag(html.data() + at, close - at);
    const auto src = attribute(tag, "src");
    const std::string_view body(html.data() + close + 1, end - close - 1);
    if (!src || !std::ranges::all_of(body, [](unsigned char c) { return std::isspace(c); })) {
      return failure(fmt::format("{}: an inline script (the policy admits only the bundle)", page));
    }
    scripts.push_back(*src);
    at = end;
  }
  for (std::size_t at = 0; (at = low.find("<link", at)) != std::string::npos; ++at) {
    const std::size_t close = low.find('>', at);
    if (close == std::string::npos) return failure(fmt::format("{}: an unterminated link", page));
    const std::string_view tag(html.data() + at, close - at);
    const auto rel = attribute(tag, "rel");
    if (!rel || lower(*rel) != "stylesheet") continue;
    const auto href = attribute(tag, "href");
    if (!href) return failure(fmt::format("{}: a style sheet link without href", page));
    styles.push_back(*href);
  }
  if (scripts.size() != 1 || styles.size() != 1) {
    return failure(fmt::format("{}: names {} scripts and {} style sheets, not one of each", page,
                               scripts.size(), styles.size()));
  }
  for (const std::string* key : {&scripts[0], &styles[0]}) {
    if (!key->starts_with("/") || key->find("..") != std::string::npos) {
      return failure(fmt::format("{}: {} is not a path below the origin", page, *key));
    }
  }
  return PageFiles{scripts[0], styles[0]};
}

Outcome<std::string> compress(const std::string& plain, const std::string& name) {
  std::string out(BrotliEncoderMaxCompressedSize(plain.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             plain.size(), reinterpret_cast<const std::uint8_t*>(plain.data()),
                             &size, reinterpret_cast<std::uint8_t*>(out.data()))) {
    return failure(fmt::format("{}: Brotli compression failed", name));
  }
  out.resize(size);
  return out;
}

std::string hash_source(const std::string& plain) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  char text[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(text, sizeof text, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
  return fmt::format("'sha256-{}'", text);
}

std::string literal(std::string_view bytes) {
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 32 == 0) out += "\"\n    \"";
    out += fmt::format("\\x{:02x}", static_cast<unsigned char>(bytes[i]));
  }
  return out + "\"";
}

Outcome<void> run(const fs::path& dist, const std::string& out, const std::string& function) {
  const std::string page = "/index.html";
  auto html = tw::gen::read_file((dist / "index.html").string());
  if (!html) return failure(fmt::format("{}: {}", (dist / "index.html").string(), html.error()));
  auto named = page_files(*html, (dist / "index.html").string());
  if (!named) return failure(named.error());
  const std::set<std::string> wanted = {page, named->script, named->style};

  std::error_code ec;
  std::set<std::string> present;
  for (fs::recursive_directory_iterator it(dist, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory()) continue;
    const std::string key = fmt::format("/{}", fs::relative(it->path(), dist).generic_string());
    if (!wanted.contains(key)) {
      return failure(fmt::format("{}: not index.html or a file it names", it->path().string()));
    }
    present.insert(key);
  }
  if (ec) return failure(fmt::format("{}: {}", dist.string(), ec.message()));
  for (const std::string& key : wanted) {
    if (!present.contains(key)) {
      return failure(
          fmt::format("{}: names {}, which is missing", (dist / "index.html").string(), key));
    }
  }

  std::string body;
  std::string entries;
  std::string hash;
  int n = 0;
  for (const std::string& key : wanted) {  // in key order
    auto plain = tw::gen::read_file((dist / key.substr(1)).string());
    if (!plain) return failure(plain.error());
    auto stored = compress(*plain, key);
    if (!stored) return failure(stored.error());
    if (key == named->script) hash = hash_source(*plain);
    body += fmt::format("constexpr char kStored{}[] =\n    {};\n", n, literal(*stored));
    entries += fmt::format("    {{\"{}\", std::string_view(kStored{}, {}), {}}},\n", key, n,
                           stored->size(), plain->size());
    ++n;
  }
  const std::string text = fmt::format(
      "// Generated at build time by tools/embed_ui from {}; do not edit.\n"
      "#include \"settings/context/embedded_files.h\"\n\n"
      "namespace tw::settings {{\n\nnamespace {{\n\n{}\n"
      "constexpr EmbeddedEntry kEntries[] = {{\n{}}};\n"
      "constexpr std::string_view kScriptHashes[] = {{\"{}\"}};\n\n"
      "}}  // namespace\n\n"
      "EmbeddedTable {}() {{ return {{kEntries, kScriptHashes}}; }}\n\n"
      "}}  // namespace tw::settings\n",
      dist.filename().string(), body, entries, hash, function);
  return tw::gen::replace_file(out, text);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: tw_embed_ui <dist folder> <out.cpp> <function name>\n", stderr);
    return 2;
  }
  if (sodium_init() < 0) {
    std::fputs("tw_embed_ui: libsodium failed to start\n", stderr);
    return 1;
  }
  if (auto done = run(argv[1], argv[2], argv[3]); !done) {
    std::fprintf(stderr, "tw_embed_ui: %s\n", done.error().c_str());
    return 1;
  }
  return 0;
}
