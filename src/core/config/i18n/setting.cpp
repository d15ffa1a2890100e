#include "core/config/i18n/setting.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "core/config/i18n/active.h"
#include "core/base/json/reader.h"
#include "core/base/text/utf8.h"

namespace tw::i18n {

namespace {

// stdio rather than a stream: libstdc++ streams throw when the read itself
// fails (a folder in place of the file).
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  const std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"),
                                                                &std::fclose);
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[1 << 14];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
  if (std::ferror(file.get()) != 0) return std::nullopt;
  return bytes;
}

}  // namespace

std::string read_language_setting(const std::filesystem::path& path) {
  // Every failure reads as "no setting": the UI languages and then English decide.
  const std::optional<std::string> bytes = read_whole_file(path);
  if (!bytes) return {};
  const auto root = json::parse(text::strip_leading_boms(*bytes));
  if (!root || !root->is_object()) return {};
  const json::Value* settings = root->find("settings");
  if (settings == nullptr || !settings->is_object()) return {};
  const json::Value* language = settings->find("language");
  if (language == nullptr || !language->is_string()) return {};
  return language->as_string();
}

Language init_language(const std::filesystem::path& path,
                       std::span<const std::string> ui_languages) {
  const Language lang = select_language(read_language_setting(path), ui_languages);
  set_active_language(lang);
  return lang;
}

}  // namespace tw::i18n
