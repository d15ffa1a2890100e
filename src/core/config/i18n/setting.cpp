#include "core/config/i18n/setting.h"

#include "core/config/i18n/active.h"
#include "core/base/json/reader.h"
#include "core/base/text/utf8.h"
#include "core/os/files/file_system.h"

namespace tw::i18n {

std::string read_language_setting(const std::filesystem::path& path) {
  // Every failure reads as "no setting": the UI languages and then English decide.
  const Result<std::string> bytes = files::system_file_system().read_file(path);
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
