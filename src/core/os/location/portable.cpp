#include "core/os/location/portable.h"

#include <fmt/format.h>

#include "core/base/text/ascii.h"
#include "core/base/text/unicode.h"
#include "core/base/text/utf8.h"
#include "core/os/files/path_text.h"

namespace tw::location {

namespace {

std::string_view strip_quotes(std::string_view v) {
  while (!v.empty() && v.front() == '"') v.remove_prefix(1);
  while (!v.empty() && v.back() == '"') v.remove_suffix(1);
  return v;
}

// Turns the sample into tracewhirl.ini without ever replacing an ini that
// appeared meanwhile; every failure is ignored, the sample's text is used anyway.
void install_sample(files::FileSystem& fs, const std::filesystem::path& dir, std::string_view bytes,
                    std::uint32_t pid) {
  const std::filesystem::path ini = dir / kPortableIniName;
  const std::filesystem::path temp = dir / fmt::format("{}.{}.tmp", kPortableIniName, pid);
  auto file = fs.create(temp, files::CreateMode::kTruncate);
  if (file) {
    bool ok = (*file)->write(bytes) && (*file)->close();
    if (ok && !fs.status(ini)) (void)fs.rename(temp, ini);
  }
  (void)fs.remove(temp);
}

}  // namespace

PortableSettings parse_portable_settings(std::string_view text, const EnvLookup& env) {
  PortableSettings out;
  while (true) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = text::trim_white_space(text::strip_leading_boms(line));

    std::size_t eq = line.find('=');
    bool comment = !line.empty() && (line[0] == '#' || line[0] == ';' || line[0] == '[');
    if (eq != std::string_view::npos && !comment) {
      std::string_view key = text::trim_white_space(line.substr(0, eq));
      std::string_view value =
          text::trim_white_space(strip_quotes(text::trim_white_space(line.substr(eq + 1))));
      if (text::ascii_iequals(key, "edition")) {
        out.portable = text::ascii_iequals(value, "portable");
      } else if (text::ascii_iequals(key, "data")) {
        if (!value.empty()) out.data = value;
      } else if (text::ascii_iequals(key, "local")) {
        out.local = expand_env_refs(value, env);
        if (out.local && out.local->empty()) out.local.reset();
      }
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

std::optional<PortablePaths> compute_portable_paths(const PortableInputs& in) {
  if (!in.executable || in.fs == nullptr) return std::nullopt;
  const std::filesystem::path dir = in.executable->parent_path();
  if (dir.empty()) return std::nullopt;
  files::FileSystem& fs = *in.fs;

  Result<std::string> bytes;
  if (fs.status(dir / kPortableIniName)) {
    bytes = fs.read_file(dir / kPortableIniName);
  } else {
    bytes = fs.read_file(dir / kPortableSampleName);
    if (bytes) install_sample(fs, dir, *bytes, in.pid);
  }
  // There is no ANSI code page to fall back on here: other bytes mean off.
  if (!bytes || !text::validate_utf8(*bytes)) return std::nullopt;

  PortableSettings settings = parse_portable_settings(*bytes, in.env);
  if (!settings.portable) return std::nullopt;
  // The text is UTF-8 (checked above), so its values always name a path.
  const auto in_dir = [&](const std::string& value) {
    return dir / files::path_from_utf8(value).value_or(std::filesystem::path());
  };
  PortablePaths out{in_dir(settings.data), std::nullopt};
  if (settings.local) out.local_dir = in_dir(*settings.local);
  return out;
}

}  // namespace tw::location
