// Stand-in browsers (shell scripts) show what the window does with the
// browser it starts: the redirect file, the browser's end and the page's.
#include "settings/shell/browser_window.h"

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

// The part after #t= is the secret; the tests look for it in the redirect file and in the
// browser's arguments.
constexpr std::string_view kAddress = "http://127.0.0.1:5000/#t=0123abcd";
// Runs until ended, and never outlives this test program.
constexpr std::string_view kLinger = "while kill -0 $PPID 2>/dev/null; do sleep 0.1; done";

// Polls done from the test's thread for up to 400 × 50 ms = 20 s, returning as soon as it holds.
// It is called many times, so it must have no side effects.
bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 400; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(50ms);
  }
  // One more look, for a condition that came true during the last sleep.
  return done();
}

// A file that cannot be opened reads as an empty text.
std::string file_text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Holds what the window's callbacks read and count. They fire while the test only sleeps in
// eventually(), so on another thread, hence the atomics; each test's window is a local and ends
// before these members do.
class BrowserWindowTest : public ::testing::Test {
 protected:
  // A browser that notes its arguments, what its --app file holds and that
  // file's mode, then runs `rest`.
  fs::path browser(std::string_view rest) {
    const fs::path script = dir_ / "browser";
    // The mode file is made under another name and renamed last, so once it exists args and seen
    // are complete too. The stream is a temporary that closes at the end of this statement; Linux
    // refuses to execute a file still open for writing.
    std::ofstream(script) << fmt::format(
        "#!/bin/sh\n"
        "for a in \"$@\"; do echo \"$a\" >> '{0}/args'; "
        "case \"$a\" in --app=*) f=\"${{a#--app=file://}}\";; esac; done\n"
        "cat \"$f\" > '{0}/seen'; stat -c %a \"$f\" > '{0}/mode.tmp'; mv '{0}/mode.tmp' "
        "'{0}/mode'\n"
        "{1}\n",
        dir_.path().string(), rest);
    ::chmod(script.c_str(), 0755);
    return script;
  }

  BrowserWindowOptions options(std::optional<fs::path> program) {
    // Not an error when the folder is already there, so a test may ask for options more than once.
    fs::create_directory(dir_ / "private");
    return {.program = std::move(program),
            .address = std::string(kAddress),
            .redirect_folder = dir_ / "private",
            .profile_folder = dir_ / "profile",
            .width = 1180,
            .height = 760,
            .page_arrived = [this] { return arrived_.load(); },
            .page_away_for = [this]() -> std::optional<std::chrono::milliseconds> {
              // A negative value, the starting one, stands for a page with no absence to report.
              if (away_ms_.load() < 0) return std::nullopt;
              return std::chrono::milliseconds(away_ms_.load());
            },
            .on_failed = [this] { ++failed_; },
            .on_closed = [this] { ++closed_; }};
  }

  tw::testing::TempDir dir_;
  std::atomic<bool> arrived_{false};
  std::atomic<int> away_ms_{-1};
  std::atomic<int> failed_{0};
  std::atomic<int> closed_{0};
};

TEST_F(BrowserWindowTest, OpensThePageThroughAPrivateRedirectAndEndsTheBrowser) {
  auto window = BrowserWindow::open(options(browser(kLinger)));
  ASSERT_TRUE(window.has_value()) << window.error().text();
  const fs::path redirect = (*window)->redirect_file();
  EXPECT_EQ(redirect.parent_path(), dir_ / "private");
  ASSERT_TRUE(eventually([&] { return fs::exists(dir_ / "mode"); }));
  EXPECT_EQ(file_text(dir_ / "mode"), "600\n");
  EXPECT_THAT(file_text(dir_ / "seen"), HasSubstr(fmt::format("url={}", kAddress)));
  const std::string args = file_text(dir_ / "args");
  EXPECT_EQ(args, fmt::format("--app=file://{}\n--window-size=1180,760\n--user-data-dir={}\n"
                              "--no-first-run\n--no-default-browser-check\n",
                              redirect.string(), (dir_ / "profile").string()));
  // Other users can usually list a process's arguments, so the secret may stand only in the file
  // with mode 600.
  EXPECT_THAT(args, Not(HasSubstr("0123abcd")));

  // The page's first bridge call: the secret leaves the disk.
  arrived_ = true;
  EXPECT_TRUE(eventually([&] { return !fs::exists(redirect); }));
  const pid_t pid = static_cast<pid_t>((*window)->pid());
  window->reset();
  // A browser that had ended but was not reaped would still make kill() return 0.
  EXPECT_EQ(::kill(pid, 0), -1);  // ended and reaped
  // Destroying the window from this side calls neither callback.
  EXPECT_EQ(failed_.load(), 0);
  EXPECT_EQ(closed_.load(), 0);
}

TEST_F(BrowserWindowTest, TellsABrowserThatFailedFromOneThatClosed) {
  struct Case {
    std::string_view rest;
    int failed;
    int closed;
  };
  // One browser quits at once with status 1, the other after 2.5 s with status 0; each must give
  // exactly one callback.
  for (const Case& c : {Case{"exit 1", 1, 0}, Case{"sleep 2.5; exit 0", 0, 1}}) {
    SCOPED_TRACE(c.rest);
    failed_ = 0;
    closed_ = 0;
    auto window = BrowserWindow::open(options(browser(c.rest)));
    ASSERT_TRUE(window.has_value()) << window.error().text();
    ASSERT_TRUE(eventually([&] { return failed_ + closed_ > 0; }));
    EXPECT_EQ(failed_.load(), c.failed);
    EXPECT_EQ(closed_.load(), c.closed);
    // The page never arrived in these runs, so here it is the browser's end that removes the file.
    EXPECT_FALSE(fs::exists((*window)->redirect_file()));
    // The script appends to args, so the next run would otherwise add to this one's lines.
    fs::remove(dir_ / "args");
  }
}

TEST_F(BrowserWindowTest, ClosesWhenThePageStopsListening) {
  auto window = BrowserWindow::open(options(browser(kLinger)));
  ASSERT_TRUE(window.has_value()) << window.error().text();
  // One millisecond short of the 5000 that closes the window; the pause gives it time to look.
  away_ms_ = 4999;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(closed_.load(), 0);
  away_ms_ = 5000;
  EXPECT_TRUE(eventually([&] { return closed_ > 0; }));
  EXPECT_EQ(failed_.load(), 0);
}

TEST_F(BrowserWindowTest, RefusesAMissingBrowserAndLeavesNoRedirect) {
  auto window = BrowserWindow::open(options(dir_ / "no-such-browser"));
  ASSERT_FALSE(window.has_value());
  EXPECT_EQ(window.error().code(), ErrorCode::kNotFound);
  EXPECT_TRUE(fs::is_empty(dir_ / "private"));
}

// Without a browser of its own the default one gets the redirect file
// through the shell: the file's path alone, the address only inside it.
TEST_F(BrowserWindowTest, HandsTheRedirectFileToTheDefaultBrowser) {
  platform::sim::Desktop desk;
  auto window = BrowserWindow::open(options(std::nullopt));
  ASSERT_TRUE(window.has_value()) << window.error().text();
  const fs::path redirect = (*window)->redirect_file();
  EXPECT_EQ((*window)->pid(), 0u);
  const auto asked = desk.logs().shell;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].verb, "open");
  EXPECT_EQ(asked[0].file, redirect.string());
  EXPECT_EQ(asked[0].parameters, "");
  EXPECT_EQ(fs::status(redirect).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_THAT(file_text(redirect), HasSubstr(fmt::format("url={}", kAddress)));

  arrived_ = true;
  EXPECT_TRUE(eventually([&] { return !fs::exists(redirect); }));
  away_ms_ = 5000;
  // pid() is 0, so there is no process to watch and the page's absence alone tells of the close.
  EXPECT_TRUE(eventually([&] { return closed_ > 0; }));
  EXPECT_EQ(failed_.load(), 0);
}

TEST_F(BrowserWindowTest, LeavesNoRedirectWhenTheDefaultBrowserCannotBeAsked) {
  platform::sim::Desktop desk;
  desk.fail_next(platform::sim::Api::kShellExecute, Error(ErrorCode::kNotFound, "no association"));
  auto window = BrowserWindow::open(options(std::nullopt));
  ASSERT_FALSE(window.has_value());
  EXPECT_EQ(window.error().code(), ErrorCode::kNotFound);
  EXPECT_TRUE(fs::is_empty(dir_ / "private"));
}

}  // namespace
}  // namespace tw::settings
