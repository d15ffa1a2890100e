/*
 * Works out which browser shows the page and builds the texts that browser and zenity are given.
 * The search rules here are the same on both systems and call into the detail functions for what
 * differs, such as the PATH separator and the test for a program that can run. For the page,
 * redirect_page gives the content of the redirect file and browser_arguments the command line that
 * opens it through file_url. For dialogs, zenity_arguments makes the request and zenity_answer
 * reads the result.
 */
#include "settings/shell/helper_programs.h"

#include <cctype>

#include <fmt/format.h>

#include "core/base/text/xml.h"
#include "settings/shell/detail/system_browser.h"

namespace tw::settings {

std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  const location::EnvLookup& env) {
  if (name.empty()) return std::nullopt;
  if (detail::names_a_path(name)) return detail::runnable(std::filesystem::path(name));
  const std::string folders = env("PATH").value_or("");
  // With ':' as separator, \"/a::/b\" gives /a, then an empty entry that is skipped, then /b;
  // start is then 7, past the size of 6, and the loop ends. When no separator is left, min turns
  // npos into the end of the text.
  for (std::size_t start = 0; start <= folders.size();) {
    const auto end = std::min(folders.find(detail::kPathListSeparator, start), folders.size());
    // An empty entry is not the working folder here: nothing is found there.
    if (end > start) {
      if (auto found = detail::runnable(std::filesystem::path(folders.substr(start, end - start)) /
                                        std::filesystem::path(name))) {
        return found;
      }
    }
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<PageBrowser> page_browser(const location::EnvLookup& env) {
  if (location::switch_on(env, kNoBrowserVariable) || !detail::can_show_windows(env)) {
    return std::nullopt;
  }
  // A variable set to an empty text counts as unset. A named browser that is not found ends the
  // search, so another browser is not started in its place.
  if (const auto named = env(kBrowserVariable); named && !named->empty()) {
    if (auto found = find_on_path(*named, env)) return PageBrowser{std::move(found)};
    return std::nullopt;
  }
  return detail::system_browser(env);
}

Result<std::filesystem::path> page_redirect_folder(const location::EnvLookup& env,
                                                   const std::filesystem::path& profile) {
  return detail::redirect_folder(env, profile);
}

std::string file_url(const std::filesystem::path& file) {
  const std::string text = file.generic_string();
  std::string out = "file://";
  if (!text.starts_with('/')) out += '/';  // a drive: file:///C:/…
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 || std::string_view("-._~/:").find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += fmt::format("%{:02X}", byte);
    }
  }
  return out;
}

std::vector<std::string> browser_arguments(const std::filesystem::path& redirect_file,
                                           const std::filesystem::path& profile_folder, int width,
                                           int height) {
  return {"--app=" + file_url(redirect_file), fmt::format("--window-size={},{}", width, height),
          "--user-data-dir=" + profile_folder.string(), "--no-first-run",
          "--no-default-browser-check"};
}

std::string redirect_page(std::string_view address) {
  // The address sits in the page, never in argv.
  const std::string target = text::xml_escape(address);
  return fmt::format(
      "<!doctype html><meta charset=\"utf-8\"><meta name=\"referrer\" content=\"no-referrer\">"
      "<meta http-equiv=\"refresh\" content=\"0;url={}\"><title>Tracewhirl</title>\n",
      target);
}

std::vector<std::string> zenity_arguments(const DialogRequest& request) {
  std::vector<std::string> args = {"--file-selection"};
  if (!request.title.empty()) args.push_back("--title=" + request.title);
  switch (request.kind) {
    case DialogKind::kOpenFile:
      break;
    case DialogKind::kSaveFile:
      args.insert(args.end(), {"--save", "--confirm-overwrite"});
      if (!request.file_name.empty()) args.push_back("--filename=" + request.file_name);
      break;
    case DialogKind::kFolder:
      args.push_back("--directory");
      break;
  }
  for (const auto& [name, extensions] : request.filters) {
    // zenity splits a filter at "|" and its patterns at spaces.
    std::string filter;
    // The name Images|Raw with the extensions png and * becomes \"Images/Raw | *.png *\".
    for (const char c : name) filter += c == '|' ? '/' : c;
    filter += " |";
    for (const std::string& extension : extensions) {
      // Such an extension would break the filter's syntax, so it is left out and the others stay.
      if (extension.empty() || extension.find_first_of(" |") != std::string::npos) continue;
      filter += extension == "*" ? " *" : " *." + extension;
    }
    args.push_back("--file-filter=" + filter);
  }
  return args;
}

std::optional<std::filesystem::path> zenity_answer(int exit_code, std::string_view output) {
  if (exit_code != 0) return std::nullopt;
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
    output.remove_suffix(1);
  }
  // A line break left inside the text means more than one line, which is not taken as a single
  // path.
  if (output.empty() || output.find('\n') != std::string_view::npos) return std::nullopt;
  return std::filesystem::path(std::string(output));
}

}  // namespace tw::settings
