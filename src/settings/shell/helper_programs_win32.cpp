#include <array>

#include "platform/registry/registry.h"
#include "settings/shell/detail/system_browser.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings {
namespace {

namespace p = tw::platform;

bool is_file(const std::filesystem::path& file) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(file, ignored);
}

std::optional<std::filesystem::path> registered_program(std::string_view exe) {
  const std::string key =
      std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + std::string(exe);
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
    const std::filesystem::path program(*text);
    if (is_file(program)) return program;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  const location::EnvLookup& env) {
  if (name.empty()) return std::nullopt;
  const std::filesystem::path given(name);
  const bool has_extension = given.has_extension();
  if (name.find_first_of("\\/:") != std::string_view::npos) {
    if (is_file(given)) return given;
    if (!has_extension && is_file(std::filesystem::path(given).concat(".exe"))) {
      return std::filesystem::path(given).concat(".exe");
    }
    return std::nullopt;
  }
  const std::string folders = env("PATH").value_or("");
  for (std::size_t start = 0; start <= folders.size();) {
    const auto end = std::min(folders.find(';', start), folders.size());
    if (end > start) {
      auto candidate = std::filesystem::path(folders.substr(start, end - start)) / given;
      if (is_file(candidate)) return candidate;
      if (!has_extension && is_file(candidate.concat(".exe"))) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

namespace detail {

bool can_show_windows(const location::EnvLookup&) {
  return true;
}

std::optional<std::filesystem::path> system_browser(const location::EnvLookup&) {
  for (const std::string_view exe : {"msedge.exe", "chrome.exe"}) {
    if (auto found = registered_program(exe)) return found;
  }
  return std::nullopt;
}

}  // namespace detail
}  // namespace tw::settings
