// tw-recognize: runs recorded strokes through the recogniser against a
// gesture library and prints every intermediate result, one JSON object per
// stroke. See tools/README.md.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "binding_match.h"
#include "core/config/config/config_json.h"
#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/base/text/utf8.h"
#include "recognizer.h"
#include "stroke_lines.h"

namespace {

constexpr double kDefaultCell = 30;  // the default min_stroke_px
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr std::string_view kUsage =
    "usage: tw-recognize (--config <config.json> | --templates <labelled.jsonl>) "
    "[--cell <px>] [--exe <path>] [--desktop] <strokes.jsonl|->\n";

struct Options {
  std::string templates;
  std::string config;
  double cell = kDefaultCell;
  std::string strokes;
  tw::tools::MatchTarget target;
  bool match_target = false;  // --exe or --desktop given: match bindings too
};

// Returns nothing for any misuse, which main answers with the usage text and exit code 2. When an
// option is repeated, the last value wins.
std::optional<Options> parse_args(int argc, char** argv) {
  Options o;
  bool have_strokes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Checked before the options are handled, so that each argv[++i] below stays within the array.
    const bool has_value = i + 1 < argc;
    if ((a == "--templates" || a == "--config" || a == "--cell" || a == "--exe") && !has_value) {
      return std::nullopt;
    }
    if (a == "--templates") {
      o.templates = argv[++i];
    } else if (a == "--config") {
      o.config = argv[++i];
    } else if (a == "--exe") {
      o.target.program_path = argv[++i];
      o.match_target = true;
    } else if (a == "--desktop") {
      o.target.desktop = true;
      o.match_target = true;
    } else if (a == "--cell") {
      const std::string text = argv[++i];
      std::size_t used = 0;
      try {
        o.cell = std::stod(text, &used);
      } catch (const std::exception&) {
        return std::nullopt;
      }
      // std::stod stops at the first character it cannot use: "30px" yields 30 with used = 2
      // against a size of 4, and is refused. It also accepts "inf" and "nan", hence the finite
      // test.
      if (used != text.size() || !std::isfinite(o.cell)) return std::nullopt;
    } else if ((a.starts_with("--") || (a.starts_with("-") && a != "-")) || have_strokes) {
      // A lone "-" names standard input and is let through as the strokes path. Other words with a
      // leading dash, and a second path, end here.
      return std::nullopt;
    } else {
      o.strokes = a;
      have_strokes = true;
    }
  }
  // The comparison is true when both library options are empty or both are set, so exactly one
  // must be given. An empty value counts as not given.
  if (!have_strokes || o.templates.empty() == o.config.empty()) return std::nullopt;
  // Bindings and scopes come from a configuration only.
  if (o.match_target && o.config.empty()) return std::nullopt;
  return o;
}

std::optional<std::string> read_all(const std::string& path) {
  if (path == "-") {
    return std::string(std::istreambuf_iterator<char>(std::cin), {});
  }
  // Nothing is returned when the file cannot be opened or a read breaks. An empty file is no
  // failure: inserting an empty buffer sets the fail bit on text, not on in, so the result is an
  // empty string.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(text).str();
}

// Prints each error on standard error, after `prefix` when it is not empty.
void report(const std::vector<std::string>& errors, std::string_view prefix) {
  for (const std::string& e : errors) {
    fmt::print(stderr, "{}{}{}\n", prefix, prefix.empty() ? "" : ": ", e);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = parse_args(argc, argv);
  if (!options) {
    fmt::print(stderr, "{}", kUsage);
    return kExitUsage;
  }
  // parse_args has made sure that exactly one of the two paths is non-empty.
  const std::string& library_path = options->config.empty() ? options->templates : options->config;
  const std::optional<std::string> library_text = read_all(library_path);
  const std::optional<std::string> strokes_text = read_all(options->strokes);
  // Pointers pair each text with its path without copying either, and the first one that could not
  // be read is named.
  for (const auto& [text, path] :
       {std::pair{&library_text, &library_path}, std::pair{&strokes_text, &options->strokes}}) {
    if (!*text) {
      fmt::print(stderr, "tw-recognize: cannot read {}\n", *path);
      return kExitFailure;
    }
  }

  std::vector<std::string> library_errors;
  std::vector<tw::tools::LibraryGesture> library;
  tw::config::Config config;
  if (!options->config.empty()) {
    tw::json::Parsed<tw::config::Config> parsed =
        tw::json::read<tw::config::Config>(tw::text::strip_leading_boms(*library_text));
    // A configuration that does not parse ends the run, whereas bad lines in a labelled file are
    // reported and left out.
    if (!parsed) {
      fmt::print(stderr, "tw-recognize: {}: {}\n", library_path, parsed.error().text());
      return kExitFailure;
    }
    // The configuration is kept beyond building the library, because the binding lookup for each
    // stroke reads its scopes.
    config = std::move(*parsed);
    library = tw::tools::library_from_config(config);
  } else {
    const std::vector<tw::tools::StrokeLine> labelled =
        tw::tools::parse_stroke_lines(*library_text, library_errors);
    // Adds to the same error list as the parsing above, so one report covers both, with parse
    // errors first.
    library = tw::tools::library_from_labelled(labelled, library_errors);
    report(library_errors, library_path);
  }

  std::vector<std::string> stroke_errors;
  const std::vector<tw::tools::StrokeLine> strokes =
      tw::tools::parse_stroke_lines(*strokes_text, stroke_errors);
  report(stroke_errors, "");

  const tw::config::Scope scope = tw::tools::matching_scope(library);
  for (const tw::tools::StrokeLine& stroke : strokes) {
    std::string line;
    tw::json::Writer out(line, tw::json::Layout::kCompact);
    // Stays empty without a target, and write_recognition then adds no member. The lambda captures
    // by reference, which holds because it is called within this same pass of the loop.
    std::function<void(tw::json::Writer&)> binding;
    if (options->match_target) {
      binding = [&](tw::json::Writer& w) {
        tw::tools::write_binding_match(w, config, options->target, stroke, options->cell);
      };
    }
    tw::tools::write_recognition(out, stroke, library, scope, options->cell, binding);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  }
  // Good strokes are still printed when other lines were bad, but the exit code is then 1, so a
  // caller can tell that the output is incomplete.
  return library_errors.empty() && stroke_errors.empty() ? 0 : kExitFailure;
}
