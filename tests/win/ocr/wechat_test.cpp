#include "win/ocr/wechat.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "platform/registry/registry.h"
#include "platform/shell_path/shell_path.h"
#include "platform/sim/desktop.h"
#include "platform/text/utf16.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "wechat_fixture.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using tw::testing::IsOk;
using Segments = std::vector<ocr::TextSegment>;

CaptureImage image() {
  return {std::vector<raster::Pixel>(4, 0xFF336699), 2, 2};
}

std::string error_of(const Result<Segments>& r) {
  return r ? "ok" : r.error().message();
}

// A request on a thread of its own, as a pin or session makes it.
class Pending {
 public:
  Pending()
      : thread_([this] {
          result_ = recognize_wechat(image());
          done_.store(true);
        }) {}
  ~Pending() {
    if (thread_.joinable()) thread_.join();
  }
  bool done() const { return done_.load(); }
  Result<Segments> take() {
    thread_.join();
    return std::move(result_);
  }

 private:
  Result<Segments> result_ = Segments{};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

void set_install_path(p::RootKey root, const std::string& folder) {
  auto key = p::reg_create_key(root, "Software\\Tencent\\Weixin", p::kKeyWrite);
  ASSERT_TRUE(key.has_value());
  ASSERT_TRUE(p::reg_set_value(*key, "InstallPath", p::reg_sz(folder)).has_value());
}

struct Wechat : ::testing::Test {
  Wechat() {
    desk.set_simulation_folder(dir.path());
    i18n::set_active_language(i18n::Language::kEnUs);
    reset_wechat_client_for_testing();
    install_wechat(desk);
    fake.install(desk);
  }
  ~Wechat() override {
    // Lets every idle thread close its environment and end before the
    // desktop goes; one may not have reached its first wait yet.
    for (int i = 0; i < 500 && !fake.all_removed(); ++i) {
      (void)desk.advance(30'000);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    i18n::set_active_language(previous_language);
  }

  std::string temp_file(std::uint64_t n) const {
    return fmt::format("C:\\Users\\User\\AppData\\Local\\Temp\\tracewhirl-ocr-{}-{}.png",
                       desk.own_pid(), n);
  }
  bool exists(const std::string& path) const {
    std::error_code ec;
    return std::filesystem::exists(p::local_path(path), ec);
  }

  const i18n::Language previous_language = i18n::active_language();
  const tw::testing::TempDir dir;
  sim::Desktop desk;
  FakeMojo& fake = fake_mojo();
};

TEST_F(Wechat, LocatesTheNewestVersions) {
  make_file(std::string(kWechatFolder) + "\\4.0.10\\mmmojo_64.dll");
  make_file(std::string(kWechatFolder) + "\\4.0.9\\mmmojo_64.dll");
  make_file(std::string(kWechatFolder) + "\\9.0\\readme.txt");  // no library: not a candidate
  const auto where = locate_wechat_ocr();
  ASSERT_TRUE(where.has_value());
  EXPECT_EQ(where->library_folder, std::string(kWechatFolder) + "\\4.0.10");
  EXPECT_EQ(where->weixin_exe, std::string(kWechatFolder) + "\\Weixin.exe");
  EXPECT_EQ(where->plugin_folder, kPluginFolder);
}

TEST_F(Wechat, RegistryFolderFirstThenProgramFiles) {
  set_install_path(p::RootKey::kCurrentUser, "D:\\Gone");  // no Weixin.exe there
  EXPECT_EQ(locate_wechat_ocr()->weixin_exe, std::string(kWechatFolder) + "\\Weixin.exe");

  make_file("D:\\WeChat\\Weixin.exe");
  make_file("D:\\WeChat\\4.1\\mmmojo_64.dll");
  set_install_path(p::RootKey::kLocalMachine, "D:\\WeChat");
  EXPECT_EQ(locate_wechat_ocr()->weixin_exe, std::string(kWechatFolder) + "\\Weixin.exe")
      << "the user's value, though wrong, is read before the machine's";
  set_install_path(p::RootKey::kCurrentUser, "");  // under 4 bytes: missing
  EXPECT_EQ(locate_wechat_ocr()->library_folder, "D:\\WeChat\\4.1");

  desk.set_env("APPDATA", "");
  EXPECT_FALSE(locate_wechat_ocr().has_value());
}

TEST_F(Wechat, ElevatedProcessNeverLoadsTheLibrary) {
  desk.own_process(desk.own_pid(), std::string(sim::kOwnExePath), true);
  EXPECT_FALSE(wechat_ocr_available());
  tw::testing::LogCapture log;
  EXPECT_EQ(error_of(recognize_wechat(image())),
            "WeChat OCR component not found. Install and sign in to WeChat first, or choose the "
            "Windows recognizer.");
  EXPECT_THAT(log.take(), HasSubstr("管理员"));
  EXPECT_EQ(fake.initialized, 0U);
}

TEST_F(Wechat, MissingEntryPointStaysForTheProcess) {
  fake.install(desk, {"StartMMMojoEnvironment"});
  EXPECT_EQ(error_of(recognize_wechat(image())), "mmmojo_64.dll has no StartMMMojoEnvironment");
  fake.install(desk);
  EXPECT_EQ(error_of(recognize_wechat(image())), "mmmojo_64.dll has no StartMMMojoEnvironment");
}

TEST_F(Wechat, RequestRoundTrip) {
  fake.respond = [](std::uint64_t n, const std::string&) {
    return response_body(n, {{"你好", 1, 2, 30, 14}, {"World", 1, 20, 40, 32}});
  };
  const auto result = recognize_wechat(image());
  ASSERT_TRUE(result.has_value()) << error_of(result);
  EXPECT_THAT(*result, ElementsAre(ocr::TextSegment{"你好", 1, 2, 30, 14},
                                   ocr::TextSegment{"World", 1, 20, 40, 32}));

  EXPECT_EQ(fake.initialized, 1U);
  EXPECT_EQ(fake.callbacks[0] != nullptr && fake.callbacks[1] == fake.callbacks[2] &&
                fake.callbacks[2] == fake.callbacks[3] && fake.callbacks[5] == fake.callbacks[7] &&
                fake.callbacks[6] == fake.callbacks[8] && fake.callbacks[4] != fake.callbacks[5],
            true);
  EXPECT_THAT(fake.number_params, ElementsAre(std::pair{0, 1}));
  EXPECT_THAT(fake.pointer_params, ElementsAre(u"C:\\Program Files\\Tencent\\Weixin\\Weixin.exe"));
  EXPECT_THAT(
      fake.switches,
      ElementsAre(std::pair<std::string, std::u16string>{"no-sandbox", u""},
                  std::pair<std::string, std::u16string>{
                      "user-lib-dir", u"C:\\Program Files\\Tencent\\Weixin\\4.0.3.22"},
                  std::pair<std::string, std::u16string>{"app-path", p::to_utf16(kPluginFolder)},
                  std::pair<std::string, std::u16string>{"type", u"wxocr"}));

  const std::string path = temp_file(1);
  ASSERT_EQ(fake.requests.size(), 1U);
  FakeMojo::Body expected{0x08, 0x01, 0x12, static_cast<std::uint8_t>(path.size())};
  expected.insert(expected.end(), path.begin(), path.end());
  expected.insert(expected.end(), {0x32, 0x06, 0x08, 0x01, 0x10, 0x01, 0x18, 0x00});
  EXPECT_EQ(fake.requests[0], expected);
  EXPECT_THAT(fake.file_existed, ElementsAre(true));
  EXPECT_FALSE(exists(path));
  EXPECT_EQ(fake.read_infos_open, 0U);

  // The environment serves the next request too.
  EXPECT_TRUE(recognize_wechat(image()).has_value());
  EXPECT_EQ(fake.created.size(), 1U);
  EXPECT_EQ(fake.requests.size(), 2U);
}

TEST_F(Wechat, ResponsesWithoutLines) {
  struct Case {
    const char* name;
    FakeMojo::Body body;  // after the request number
    std::string outcome;
  };
  const Case cases[] = {
      {"code 3", {0x10, 0x03}, "WeChat OCR error 3"},
      {"neither", {}, "WeChat OCR error -1"},
      {"result without lines", {0x1A, 0x00}, "ok"},
  };
  std::uint64_t n = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.respond = [&c](std::uint64_t id, const std::string&) {
      FakeMojo::Body body{0x08, static_cast<std::uint8_t>(id)};
      body.insert(body.end(), c.body.begin(), c.body.end());
      return body;
    };
    const auto result = recognize_wechat(image());
    EXPECT_EQ(error_of(result), c.outcome);
    if (result) {
      EXPECT_TRUE(result->empty());
    }
    EXPECT_FALSE(exists(temp_file(n++)));
  }
}

TEST_F(Wechat, ImageAndSendFailures) {
  EXPECT_EQ(error_of(recognize_wechat({{}, 0, 3})), "Empty image");
  EXPECT_EQ(error_of(recognize_wechat({{1, 2, 3}, 2, 2})), "Bad image size");
  EXPECT_EQ(error_of(recognize_wechat({{}, 0x20000000, 1})), "Bad image size");
  make_file(temp_file(4));  // someone else's file under the next name
  const auto taken = recognize_wechat(image());
  EXPECT_THAT(error_of(taken), HasSubstr(temp_file(4) + ": "));
  EXPECT_TRUE(exists(temp_file(4)));
  fake.refuse_write_info = true;
  EXPECT_EQ(error_of(recognize_wechat(image())), "WeChat OCR send failed");
  fake.refuse_write_info = false;
  fake.refuse_send = true;
  EXPECT_EQ(error_of(recognize_wechat(image())), "WeChat OCR send failed");
  EXPECT_FALSE(exists(temp_file(6)));
}

TEST_F(Wechat, StartFailures) {
  fake.start_status = FakeMojo::Body{0x08, 0x00};
  EXPECT_EQ(error_of(recognize_wechat(image())), "WeChat OCR failed to start");
  EXPECT_EQ(fake.stopped, fake.created);
  EXPECT_EQ(fake.removed, fake.created);

  fake.refuse_environment = true;
  EXPECT_EQ(error_of(recognize_wechat(image())), "CreateMMMojoEnvironment failed");
}

TEST_F(Wechat, DownDuringStartEndsItAtOnce) {
  struct Case {
    const char* name;
    std::function<void()> notify;
  };
  const Case cases[] = {
      {"connect false", [&] { fake.call_connect(false); }},
      {"slot 5", [&] { fake.call_slot(5); }},
      {"slot 7", [&] { fake.call_slot(7); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake.start_status.reset();
    Pending request;
    ASSERT_THAT(desk.wait_blocked(1), IsOk());
    c.notify();
    EXPECT_EQ(error_of(request.take()), "WeChat OCR failed to start");
  }
}

TEST_F(Wechat, StartTimesOutWhenOnlyHarmlessNoticesCome) {
  fake.start_status.reset();
  Pending request;
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  fake.call_connect(true);
  fake.call_slot(6);
  fake.call_slot(8);
  ASSERT_THAT(desk.advance(14'999), IsOk());
  EXPECT_FALSE(request.done());
  ASSERT_THAT(desk.advance(1), IsOk());
  EXPECT_EQ(error_of(request.take()), "WeChat OCR start timed out");
  EXPECT_EQ(fake.removed, fake.created);
}

TEST_F(Wechat, PoisonedStateKeepsItsStatus) {
  poison_wechat_state_for_testing();
  fake.start_status.reset();
  Pending request;
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  fake.call_slot(5);  // cannot write the status: the start waits on
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  EXPECT_FALSE(request.done());
  ASSERT_THAT(desk.advance(15'000), IsOk());
  EXPECT_EQ(error_of(request.take()), "WeChat OCR start timed out");
}

TEST_F(Wechat, ReplyWaitIgnoresOthersAndDownNotices) {
  fake.respond = [](std::uint64_t, const std::string&) {
    return response_body(99, {{"not mine", 0, 0, 1, 1}});
  };
  {
    Pending request;
    ASSERT_THAT(desk.wait_blocked(2), IsOk());  // the request and the idle thread
    fake.call_slot(7);
    ASSERT_THAT(desk.advance(9'999), IsOk());
    EXPECT_FALSE(request.done());
    fake.call_read(10011, response_body(1, {{"mine", 0, 0, 1, 1}}));
    const auto result = request.take();
    ASSERT_TRUE(result.has_value()) << error_of(result);
    EXPECT_EQ((*result)[0].text, "mine");
  }
  // Down since: the next request closes that environment and starts anew.
  fake.respond = nullptr;
  Pending silent;
  ASSERT_THAT(desk.wait_blocked(3), IsOk());  // and the new idle thread
  EXPECT_EQ(fake.stopped.size(), 1U);
  EXPECT_EQ(fake.created.size(), 2U);
  ASSERT_THAT(desk.advance(10'000), IsOk());
  EXPECT_EQ(error_of(silent.take()), "WeChat OCR timed out");
  EXPECT_TRUE(fake.file_existed.back());
  EXPECT_FALSE(exists(temp_file(2)));
}

TEST_F(Wechat, IdleEnvironmentClosesAfterThreeMinutes) {
  fake.respond = [](std::uint64_t n, const std::string&) { return response_body(n, {}); };
  ASSERT_TRUE(recognize_wechat(image()).has_value());
  ASSERT_THAT(desk.wait_blocked(1), IsOk());
  ASSERT_THAT(desk.advance(170'000), IsOk());
  EXPECT_TRUE(fake.stopped.empty());
  ASSERT_THAT(desk.advance(30'000), IsOk());
  EXPECT_EQ(fake.stopped, fake.created);
  EXPECT_EQ(fake.removed, fake.created);

  ASSERT_TRUE(recognize_wechat(image()).has_value());
  EXPECT_EQ(fake.created.size(), 2U);
}

}  // namespace
}  // namespace tw::win
