// The outside programs the settings window leans on: the browser that shows
// the page in app mode and zenity for file dialogs, found by name, and the
// argument vectors they are started with. Starting and watching them is
// page_browser.h's and the shell's; nothing here runs a program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "core/os/location/environment.h"
#include "settings/shell/shell.h"

namespace tw::settings {

inline constexpr std::string_view kBrowserVariable = "TRACEWHIRL_BROWSER";
inline constexpr std::string_view kNoBrowserVariable = "TRACEWHIRL_NO_BROWSER";

// `name` as a program to start: a name holding a separator as it is when it
// exists, else the first executable file of that name in the folders of
// PATH; none when there is none.
std::optional<std::filesystem::path> find_on_path(std::string_view name,
                                                  const location::EnvLookup& env);

// How the page is shown: in the app window of `app`, or (none) in a tab of
// the system's default browser.
struct PageBrowser {
  std::optional<std::filesystem::path> app;
  friend bool operator==(const PageBrowser&, const PageBrowser&) = default;
};

// The browser to show the page in: TRACEWHIRL_BROWSER as an app window when
// set, else the system's Chromium-based browser (Linux: `chromium` on PATH;
// Windows: Edge or Chrome from the registry's App Paths, else the default
// browser). None (the address is printed) when TRACEWHIRL_NO_BROWSER is on,
// when Linux has no display to show it on, when a named browser is missing,
// or on Linux when there is no chromium.
std::optional<PageBrowser> page_browser(const location::EnvLookup& env);

// Where the page's redirect file goes (it holds the secret): a folder only
// this user reaches. `profile` is the browser's profile folder.
[[nodiscard]] Result<std::filesystem::path> page_redirect_folder(
    const location::EnvLookup& env, const std::filesystem::path& profile);

// The file: URL of an absolute path, bytes outside the plain ones %-escaped.
std::string file_url(const std::filesystem::path& file);

// The browser's arguments after its program: its own window for the page
// behind `redirect_file` (the address never appears on a command line), at
// the window's size, with its profile in `profile_folder`.
std::vector<std::string> browser_arguments(const std::filesystem::path& redirect_file,
                                           const std::filesystem::path& profile_folder, int width,
                                           int height);

// The small page that sends the browser on to `address`.
std::string redirect_page(std::string_view address);

// zenity's arguments (after its program) for `request`.
std::vector<std::string> zenity_arguments(const DialogRequest& request);
// The path zenity printed on a zero exit; none for a cancelled dialog (exit
// 1), any other end or an empty answer.
std::optional<std::filesystem::path> zenity_answer(int exit_code, std::string_view output);

}  // namespace tw::settings
