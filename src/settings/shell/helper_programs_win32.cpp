/*
 * Supplies the Windows answers for helper_programs.cpp, taking browsers from the registry instead
 * of PATH. registered_program turns an executable's name into a path that exists, and
 * system_browser tries Edge before Chrome with it.
 */
#include "platform/registry/registry.h"
#include "settings/shell/detail/system_browser.h"

namespace tw::settings::detail {
namespace {

namespace p = tw::platform;

bool is_file(const std::filesystem::path& file) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(file, ignored);
}

std::optional<std::filesystem::path> registered_program(std::string_view exe) {
  const std::string key =
      std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + std::string(exe);
  // The user's own registration comes before the machine's. A root that fails at any step, or
  // names a file that is gone, only moves the search on to the next.
  for (const p::RootKey root : {p::RootKey::kCurrentUser, p::RootKey::kLocalMachine}) {
    auto opened = p::reg_open_key(root, key, p::kKeyQueryValue);
    if (!opened) continue;
    auto value = p::reg_query_value(*opened, "");
    if (!value) continue;
    auto text = p::reg_text(*value);
    if (!text) continue;
    // Stored with quotes at times.
    if (text->size() >= 2 && text->front() == '"' && text->back() == '"') {
      *text = text->substr(1, text->size() - 2);
    }
    if (is_file(*text)) return std::filesystem::path(*text);
  }
  return std::nullopt;
}

}  // namespace

const char kPathListSeparator = ';';

// The colon makes a drive form such as C:tool.exe a path too.
bool names_a_path(std::string_view name) {
  return name.find_first_of("\\/:") != std::string_view::npos;
}

std::optional<std::filesystem::path> runnable(const std::filesystem::path& file) {
  if (is_file(file)) return file;
  if (!file.has_extension()) {
    // concat extends the file name itself, so tool becomes tool.exe; a name like tool.bat has an
    // extension and is tried only as it stands.
    auto with = std::filesystem::path(file).concat(".exe");
    if (is_file(with)) return with;
  }
  return std::nullopt;
}

bool can_show_windows(const location::EnvLookup&) {
  return true;
}

Result<std::filesystem::path> redirect_folder(const location::EnvLookup&,
                                              const std::filesystem::path& profile) {
  return profile;
}

std::optional<PageBrowser> system_browser(const location::EnvLookup&) {
  for (const std::string_view exe : {"msedge.exe", "chrome.exe"}) {
    if (auto found = registered_program(exe)) return PageBrowser{std::move(found)};
  }
  // A PageBrowser without an app asks for the default browser, whereas nullopt would mean that no
  // browser is to be used.
  return PageBrowser{};
}

}  // namespace tw::settings::detail
