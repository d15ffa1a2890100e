#include "win/tray/control_window.h"

#include <chrono>

#include <functional>
#include <future>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/active.h"
#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/gesture/keyseq/key_sequence.h"
#include "core/os/location/environment.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/update/monitor.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/support/fake_host.h"
#include "labs/runtime/flags.h"
#include "platform/bridge/bridge.h"
#include "platform/clock/desktop_clock.h"
#include "platform/hotkey/hotkey.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/child_process.h"
#include "support/expected_matchers.h"
#include "support/fake_env.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "win/autostart/autostart.h"
#include "win/engine/labs_control.h"
#include "win/hooks/hooks.h"
#include "win/recorder/recorder.h"
#include "win/tray/commands.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::HasSubstr;
using ::testing::Not;
using tw::testing::IsOk;
using tw::testing::LogCapture;

constexpr std::uint32_t kSettingsPid = 77;
constexpr std::uint32_t kOtherPid = 88;
constexpr std::string_view kOwnExe = "C:\\Program Files\\Tracewhirl\\tracewhirl.exe";

std::string text_of(std::string_view key) {
  return i18n::translate(key);
}

struct Options {
  bool show_tray = true;
  std::string hotkey = "^%p";
  bool with_path = false;
  bool pet = false;  // the desktop pet is on
};

// One engine thread: an idle engine on a FakeHost in the slot, the hook
// state, and (by `start`) the control window; the body runs on it.
class ControlWindowTest : public ::testing::Test {
 protected:
  ControlWindowTest() {
    sim_.set_simulation_folder(dir_.path());
    i18n::set_active_language(i18n::Language::kEnUs);
    (void)notice_queue().take_newest();
  }

  void on_engine_thread(const std::function<void()>& body, Options options = {}) {
    std::thread t([&] {
      begin_hook_thread(p::desktop_clock());
      std::optional<std::filesystem::path> path;
      config::Config config;
      config.settings.pause_hotkey = options.hotkey;
      config.settings.labs.pet.enabled = options.pet;
      if (options.with_path) {
        path = config_path();
        ASSERT_THAT(store::write_config(*path, config), IsOk());
      }
      auto host = std::make_unique<engine::testing::FakeHost>(host_log_);
      auto e = engine::new_engine(config, path, std::move(host), p::desktop_clock(),
                                  tw::testing::fake_env({}));
      ASSERT_TRUE(e.has_value());
      engine::install_engine(std::move(*e));
      ASSERT_TRUE(create_control_window(options.show_tray, options.hotkey, path));
      window_ = control_window();
      body();
      remove_tray_icon(true);
      // A pet switched on by the body started the labs thread; the engine's
      // own shutdown stops it the same way.
      stop_labs();
    });
    t.join();
  }

  std::filesystem::path config_path() const { return dir_ / "config.json"; }

  // Runs what is queued for this thread's windows.
  static void pump() {
    p::Message m;
    while (p::peek_message(m)) p::dispatch_message(m);
  }
  p::LResult send(std::uint32_t message, p::WParam wparam, p::LParam lparam = 0) {
    return control_window_proc(window_, message, wparam, lparam);
  }
  // Writes a new configuration with `hotkey` and a later file time.
  void rewrite_config(std::string hotkey, int scopes = 1) {
    config::Config config;
    config.settings.pause_hotkey = std::move(hotkey);
    config.scopes.resize(static_cast<std::size_t>(scopes));
    const auto before = std::filesystem::last_write_time(config_path());
    ASSERT_THAT(store::write_config(config_path(), config), IsOk());
    std::filesystem::last_write_time(config_path(), before + std::chrono::seconds(1));
  }
  std::size_t hotkey_registrations() const {
    std::size_t n = 0;
    for (const auto& call : sim_.logs().hotkeys) n += call.registered ? 1 : 0;
    return n;
  }
  std::optional<std::string> newest_notice() {
    auto n = notice_queue().take_newest();
    if (!n) return std::nullopt;
    return n->text;
  }
  // The text of the pause row (id 1) in the last shown menu.
  std::string pause_row_text() const {
    const auto menus = sim_.logs().menus;
    if (menus.empty()) return "(no menu)";
    for (const auto& item : menus.back().items) {
      if (item.id == 1) return item.text;
    }
    return "(no pause row)";
  }
  p::Icon shown_icon() const {
    const auto icons = sim_.tray_icons();
    return icons.empty() ? p::Icon{} : icons[0].icon;
  }
  // The icon's pixel (x, y) as B, G, R, A.
  std::array<std::uint8_t, 4> icon_pixel(p::Icon icon, int x, int y) const {
    const auto image = sim_.icon_image(icon);
    if (!image) return {};
    const auto* px = &image->bgra[static_cast<std::size_t>(y * image->width + x) * 4];
    return {px[0], px[1], px[2], px[3]};
  }
  std::vector<std::string> balloon_texts() const {
    std::vector<std::string> out;
    for (const auto& b : sim_.logs().balloons) out.push_back(b.text);
    return out;
  }

  p::sim::Desktop sim_;
  tw::testing::TempDir dir_;
  std::shared_ptr<engine::testing::CallLog> host_log_ =
      std::make_shared<engine::testing::CallLog>();
  p::Window window_{};
};

TEST_F(ControlWindowTest, MakesAHiddenFindableWindowWithIconAndHotkey) {
  on_engine_thread([&] {
    EXPECT_FALSE(p::is_window_visible(window_));
    const auto found = find_control_window();
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->window, window_);
    EXPECT_EQ(found->pid, p::current_process_id());
    const auto icons = sim_.tray_icons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].tip, text_of("tray.tip"));
    EXPECT_EQ(icons[0].callback_message, kTrayCallbackMessage);
    EXPECT_EQ(icon_pixel(icons[0].icon, 2, 2), (std::array<std::uint8_t, 4>{242, 158, 0, 255}));
    EXPECT_EQ(icon_pixel(icons[0].icon, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    const auto hotkeys = sim_.hotkeys();
    ASSERT_EQ(hotkeys.size(), 1u);
    EXPECT_EQ(hotkeys[0].modifiers, p::kModNoRepeat | p::kModControl | p::kModAlt);
    EXPECT_EQ(hotkeys[0].vk, 'P');
    EXPECT_FALSE(stored_config_path().has_value());
  });
  // Torn down with the thread's end: no icon.
  EXPECT_TRUE(sim_.tray_icons().empty());
}

TEST_F(ControlWindowTest, WithoutTheTrayIconBalloonsAndIconCallsDoNothing) {
  on_engine_thread(
      [&] {
        EXPECT_TRUE(sim_.tray_icons().empty());
        EXPECT_TRUE(set_tray_icon(p::TrayAction::kModify, true));
        EXPECT_FALSE(show_balloon("hello"));
        EXPECT_TRUE(sim_.logs().tray.empty());
      },
      {.show_tray = false});
}

TEST_F(ControlWindowTest, RightClickShowsResumeWhilePausedAndPauseWhileTheSlotIsBusy) {
  on_engine_thread([&] {
    ASSERT_TRUE(engine::with_engine([](engine::Engine& e) { e.paused = true; }));
    send(kTrayCallbackMessage, 1, p::kWmRButtonUp);
    EXPECT_EQ(pause_row_text(), text_of("tray.menu.resume"));
    // A right click that arrives inside an engine call.
    ASSERT_TRUE(engine::with_engine(
        [&](engine::Engine&) { send(kTrayCallbackMessage, 1, p::kWmContextMenu); }));
    EXPECT_EQ(pause_row_text(), text_of("tray.menu.pause"));
    const auto menus = sim_.logs().menus;
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].owner, window_);
    EXPECT_EQ(menus[0].items.size(), 8u);  // no update, labs, pet or floater rows
  });
}

TEST_F(ControlWindowTest, ChoosingPauseInTheMenuPausesAndShowsThePausedLook) {
  on_engine_thread([&] {
    sim_.choose_in_menu(std::uint32_t{1});
    LogCapture cap;
    send(kTrayCallbackMessage, 1, p::kWmRButtonUp);
    pump();
    EXPECT_THAT(cap.take(), HasSubstr("已暂停（再次按暂停热键恢复）"));
    EXPECT_TRUE(engine::engine_paused_now());
    EXPECT_TRUE(engine_paused_copy());
    EXPECT_EQ(newest_notice(), text_of("tray.paused_toast"));
    EXPECT_EQ(sim_.tray_icons()[0].tip, text_of("tray.tip_paused"));
    EXPECT_EQ(icon_pixel(shown_icon(), 2, 2), (std::array<std::uint8_t, 4>{153, 145, 140, 255}));
    // The hotkey flips it back.
    ASSERT_TRUE(sim_.press_hotkey(p::kModControl | p::kModAlt, 'P'));
    pump();
    EXPECT_FALSE(engine::engine_paused_now());
    EXPECT_EQ(newest_notice(), text_of("tray.resumed_toast"));
  });
}

TEST_F(ControlWindowTest, PauseHotkeyTexts) {
  struct Case {
    std::string text;
    std::size_t hotkeys;
    std::string log;  // expected in the output; empty: nothing logged
  };
  sim_.take_hotkey_elsewhere(p::kModWin, 'K');
  const Case cases[] = {
      {"", 0, ""},
      {"^%p", 1, ""},
      {"^{P", 0, "暂停热键无法解析: " + text_of(keyseq::kMissingBrace)},
      {"{MOUSE_LEFT}", 0, "暂停热键无法解析: {MOUSE_LEFT}"},
      {"#k", 0, "暂停热键注册失败（可能被其他程序占用）: #k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string out;
    on_engine_thread(
        [&] {
          LogCapture cap;
          register_pause_hotkey(window_, c.text);
          out = cap.take();
          EXPECT_EQ(sim_.hotkeys().size(), c.hotkeys);
        },
        {.hotkey = ""});
    if (c.log.empty()) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_THAT(out, HasSubstr(c.log));
    }
  }
}

TEST_F(ControlWindowTest, ReloadsKeepTheHotkeyAndOwnWritesStayQuiet) {
  on_engine_thread(
      [&] {
        const std::size_t registered = hotkey_registrations();
        EXPECT_EQ(registered, 1u);
        for (int round = 1; round <= 2; ++round) {
          rewrite_config("^%p", round);
          LogCapture cap;
          send(p::kWmTimer, kReloadTimer);
          EXPECT_THAT(cap.take(),
                      HasSubstr(fmt::format("配置已热加载: {} 作用域 / 0 绑定", round)));
          EXPECT_EQ(newest_notice(), text_of("toast.config_updated"));
        }
        EXPECT_EQ(hotkey_registrations(), registered);

        // The engine's own save: no notice.
        rewrite_config("^%p", 3);
        const auto time = std::filesystem::last_write_time(config_path());
        ASSERT_TRUE(engine::with_engine([&](engine::Engine& e) { e.own_write_time = time; }));
        send(p::kWmTimer, kReloadTimer);
        EXPECT_EQ(newest_notice(), std::nullopt);

        // A new hotkey text is registered in place of the old one.
        rewrite_config("^%q");
        send(p::kWmTimer, kReloadTimer);
        ASSERT_EQ(sim_.hotkeys().size(), 1u);
        EXPECT_EQ(sim_.hotkeys()[0].vk, 'Q');

        // A broken file keeps the old configuration and says so.
        tw::testing::write_bytes(config_path(), "{ not json");
        std::filesystem::last_write_time(config_path(), time + std::chrono::seconds(10));
        LogCapture cap;
        send(p::kWmTimer, kReloadTimer);
        EXPECT_THAT(cap.take(), HasSubstr("配置热加载失败（保持旧配置）: "));
        EXPECT_THAT(balloon_texts(), ::testing::ElementsAre(text_of("tray.reload_failed")));
        EXPECT_EQ(sim_.hotkeys()[0].vk, 'Q');
        // Its balloon opens nothing when clicked.
        ASSERT_THAT(sim_.tray_event(window_, 1, p::kNinBalloonUserClick), IsOk());
        pump();
        EXPECT_TRUE(sim_.logs().launches.empty());
      },
      {.with_path = true});
}

TEST_F(ControlWindowTest, PauseControlCodesFromTheSettingsProgram) {
  on_engine_thread([&] {
    const auto own = p::current_process_id();
    // 3 while not paused: only the icon is sent again.
    sim_.clear_logs();
    send(kSettingsRequestMessage, 3);
    EXPECT_FALSE(engine::engine_paused_now());
    ASSERT_EQ(sim_.logs().tray.size(), 1u);
    EXPECT_EQ(sim_.logs().tray[0].action, p::TrayAction::kModify);
    EXPECT_EQ(newest_notice(), std::nullopt);
    struct Step {
      p::WParam code;
      bool paused_after;
    };
    constexpr Step steps[] = {{2, true}, {2, true}, {99, true}, {3, false}, {1, true}, {1, false}};
    for (const Step& s : steps) {
      SCOPED_TRACE(s.code);
      EXPECT_EQ(handle_settings_request(s.code, 0, own), 0);
      EXPECT_EQ(engine::engine_paused_now(), s.paused_after);
    }
    EXPECT_EQ(newest_notice(), std::nullopt);  // announced without a notice
  });
}

TEST_F(ControlWindowTest, ShellRestartAddsTheIconBackWithTheCurrentLook) {
  on_engine_thread([&] {
    toggle_pause();
    const p::Icon paused = shown_icon();
    sim_.restart_shell();
    EXPECT_TRUE(sim_.tray_icons().empty());
    pump();
    ASSERT_EQ(sim_.tray_icons().size(), 1u);
    EXPECT_EQ(shown_icon(), paused);
    EXPECT_EQ(sim_.tray_icons()[0].tip, text_of("tray.tip_paused"));
  });
}

TEST_F(ControlWindowTest, TogglingAutostartTwiceRestoresItAndTellsBothTimes) {
  on_engine_thread([&] {
    const bool before = autostart_enabled();
    send(p::kWmCommand, 5);
    EXPECT_NE(autostart_enabled(), before);
    send(p::kWmCommand, 5);
    EXPECT_EQ(autostart_enabled(), before);
    EXPECT_THAT(balloon_texts(), ::testing::ElementsAre(text_of("tray.autostart_on"),
                                                        text_of("tray.autostart_off")));
  });
}

TEST_F(ControlWindowTest, TheKeyRecorderAnswersOnlyTheSettingsProgramThatStartedIt) {
  sim_.add_process(kSettingsPid, {.image_path = std::string(kOwnExe)});
  sim_.add_process(kOtherPid, {.image_path = "C:\\Tools\\spy.exe"});
  on_engine_thread([&] {
    const auto own = p::current_process_id();
    LogCapture cap;
    // Starts from another program or from the engine itself do nothing.
    EXPECT_EQ(handle_settings_request(5, 1, kOtherPid), 0);
    EXPECT_EQ(handle_settings_request(5, 1, own), 0);
    EXPECT_FALSE(hotkey_recording_running());
    EXPECT_EQ(handle_settings_request(5, 1, kSettingsPid), 1);
    EXPECT_TRUE(hotkey_recording_running());
    // Others can neither read the result nor stop it.
    EXPECT_EQ(handle_settings_request(6, 0, kOtherPid), 0);
    EXPECT_EQ(handle_settings_request(5, 0, kOtherPid), 0);
    EXPECT_TRUE(hotkey_recording_running());
    EXPECT_EQ(handle_settings_request(6, 0, kSettingsPid), 0);  // the recorder's own answer
    const std::string out = cap.take();
    EXPECT_THAT(out, HasSubstr(fmt::format("拒绝进程 {} 的开始/停止请求", kOtherPid)));
    EXPECT_THAT(out, HasSubstr(fmt::format("拒绝进程 {} 的开始/停止请求", own)));
    EXPECT_THAT(out, HasSubstr(fmt::format("拒绝进程 {} 读取结果", kOtherPid)));
    EXPECT_THAT(out, Not(HasSubstr(fmt::format("拒绝进程 {}", kSettingsPid))));

    // The settings program ends: so does its recording.
    sim_.remove_process(kSettingsPid);
    LogCapture gone;
    send(p::kWmTimer, kTickTimer);
    EXPECT_THAT(gone.take(),
                HasSubstr(fmt::format("设置程序（进程 {}）已退出，结束录制", kSettingsPid)));
    EXPECT_FALSE(hotkey_recording_running());
  });
}

TEST_F(ControlWindowTest, ASettingsProcessRecordsThroughTheBridgeUntilItEnds) {
  constexpr std::uint32_t kDone = p::kWmApp + 99;
  tw::testing::Child settings([]() -> std::string {
    const auto folder = p::bridge::bridge_folder(location::process_environment());
    auto found = p::bridge::find_window(folder, kControlWindowClass);
    if (!found || !*found) return "not found";
    const p::SendTimeout how{.timeout_ms = 2000};
    auto start = p::bridge::send_timeout(**found, kSettingsRequestMessage, 5, 1, how);
    auto result = p::bridge::send_timeout(**found, kSettingsRequestMessage, 6, 0, how);
    return fmt::format("start {} result {}", start.value_or(-1), result.value_or(-1));
  });
  on_engine_thread([&] {
    std::string report;
    std::thread waiter([&] {
      report = settings.report();
      (void)p::post_message(window_, kDone, 0, 0);
    });
    settings.go();
    p::Message m;
    while (p::get_message(m) && m.message != kDone) p::dispatch_message(m);
    waiter.join();
    EXPECT_EQ(report, "start 1 result 0");
    EXPECT_TRUE(hotkey_recording_running());
    // Once the process has gone, the next tick ends its recording.
    const auto peer = static_cast<std::uint32_t>(settings.pid());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (p::process_image_path(peer) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    LogCapture cap;
    send(p::kWmTimer, kTickTimer);
    EXPECT_THAT(cap.take(), HasSubstr(fmt::format("设置程序（进程 {}）已退出，结束录制", peer)));
    EXPECT_FALSE(hotkey_recording_running());
  });
}

TEST_F(ControlWindowTest, ARecordingStartedBySettingsTakesTheKeysFromTheHook) {
  sim_.add_process(kSettingsPid, {.image_path = std::string(kOwnExe)});
  on_engine_thread([&] {
    ASSERT_THAT(install_hooks(), IsOk());
    EXPECT_TRUE(sim_.key(0x4B, true));  // not recording: the key passes
    EXPECT_TRUE(sim_.key(0x4B, false));
    ASSERT_EQ(handle_settings_request(5, 1, kSettingsPid), 1);
    EXPECT_FALSE(sim_.key(0xA2, true));  // left Ctrl
    EXPECT_FALSE(sim_.key(0xA0, true));  // left Shift
    EXPECT_FALSE(sim_.key(0x4B, true));
    EXPECT_FALSE(sim_.key(0x4B, false));
    EXPECT_FALSE(sim_.key(0xA0, false));
    EXPECT_FALSE(sim_.key(0xA2, false));
    EXPECT_EQ(handle_settings_request(6, 0, kSettingsPid), 0x10A4B);
    EXPECT_EQ(handle_settings_request(6, 0, kSettingsPid), 0);

    sim_.remove_process(kSettingsPid);
    send(p::kWmTimer, kTickTimer);
    EXPECT_FALSE(hotkey_recording_running());
    EXPECT_TRUE(sim_.key(0x4B, true));
    EXPECT_TRUE(sim_.key(0x4B, false));
    remove_hooks();
  });
}

TEST_F(ControlWindowTest, RecorderAreaFromPackedRectangles) {
  sim_.add_process(kSettingsPid, {.image_path = std::string(kOwnExe)});
  auto pack = [](std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
    auto u = [](std::int16_t v) {
      return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
    };
    return static_cast<p::LParam>(u(l) | u(t) << 16 | u(r) << 32 | u(b) << 48);
  };
  on_engine_thread([&] {
    auto area = [] {
      return *engine::with_engine([](engine::Engine& e) { return e.recorder_area; });
    };
    handle_settings_request(4, pack(-10, 20, 300, 400), kSettingsPid);
    EXPECT_TRUE(area().valid);
    EXPECT_EQ(area().left, -10);
    EXPECT_EQ(area().bottom, 400);
    handle_settings_request(4, pack(300, 20, 300, 400), kSettingsPid);
    EXPECT_FALSE(area().valid);
    EXPECT_EQ(area().right, 300);
    handle_settings_request(4, pack(1, 2, 3, 4), kSettingsPid);
    handle_settings_request(4, 0, kSettingsPid);
    EXPECT_FALSE(area().valid);
    EXPECT_EQ(area().right, 0);
    // An area whose settings program has gone is cleared.
    handle_settings_request(4, pack(1, 2, 3, 4), kSettingsPid);
    sim_.remove_process(kSettingsPid);
    send(p::kWmTimer, kTickTimer);
    EXPECT_FALSE(area().valid);
  });
}

TEST_F(ControlWindowTest, CommandLinesKeepPathsWithBlanksWhole) {
  const std::string path = "C:\\Users\\A B\\tracewhirl\\config.json";
  on_engine_thread([&] {
    ASSERT_TRUE(create_control_window(false, "", std::filesystem::path(path)));
    ASSERT_TRUE(open_settings_program(SettingsPage::kAbout).has_value());
    ASSERT_TRUE(restart_engine().has_value());
    open_config_folder();
    restart_as_admin();
    const auto logs = sim_.logs();
    ASSERT_EQ(logs.launches.size(), 3u);
    const std::string exe = "\"C:\\Program Files\\Tracewhirl\\tracewhirl.exe\"";
    EXPECT_EQ(logs.launches[0].command_line,
              exe + " settings \"C:\\Users\\A B\\tracewhirl\\config.json\" --about");
    EXPECT_EQ(logs.launches[1].command_line,
              exe + " --after-update 4242 0 --config \"C:\\Users\\A B\\tracewhirl\\config.json\"");
    EXPECT_THAT(logs.launches[2].command_line,
                ::testing::EndsWith("explorer.exe \"C:\\Users\\A B\\tracewhirl\""));
    ASSERT_EQ(logs.shell.size(), 1u);
    EXPECT_EQ(logs.shell[0].verb, "runas");
    EXPECT_EQ(logs.shell[0].parameters,
              "--after-update 4242 0 --config \"C:\\Users\\A B\\tracewhirl\\config.json\"");
  });
}

TEST_F(ControlWindowTest, AnUpdateWhoseToastFailsGetsABalloonThatOpensAbout) {
  on_engine_thread([&] {
    std::promise<bool> reply;
    auto reached = reply.get_future();
    update::update_monitor().put_notice({"2.0.0", std::move(reply)});
    sim_.fail_next(p::sim::Api::kToastShow, Error(ErrorCode::kIo, "notifications off"));
    LogCapture cap;
    send(p::kWmTimer, kTickTimer);
    EXPECT_THAT(cap.take(), HasSubstr("系统通知失败，改用托盘气泡: "));
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_TRUE(reached.get());
    EXPECT_THAT(balloon_texts(), ::testing::ElementsAre(
                                     i18n::translate("update.available", {{"version", "2.0.0"}})));
    ASSERT_THAT(sim_.tray_event(window_, 1, p::kNinBalloonUserClick), IsOk());
    pump();
    ASSERT_EQ(sim_.logs().launches.size(), 1u);
    EXPECT_THAT(sim_.logs().launches[0].command_line, ::testing::EndsWith(" settings --about"));
    // The flag is used up by the click.
    ASSERT_THAT(sim_.tray_event(window_, 1, p::kNinBalloonUserClick), IsOk());
    pump();
    EXPECT_EQ(sim_.logs().launches.size(), 1u);
  });
}

TEST_F(ControlWindowTest, DisplayChangeRebuildsTheOverlayOnlyWhenTheEngineIsFree) {
  on_engine_thread([&] {
    host_log_->clear();
    send(p::kWmDisplayChange, 0);
    EXPECT_EQ(host_log_->count("create_overlay"), 1u);
    ASSERT_TRUE(engine::with_engine([&](engine::Engine&) { send(p::kWmDisplayChange, 0); }));
    EXPECT_EQ(host_log_->count("create_overlay"), 1u);
  });
}

TEST_F(ControlWindowTest, LeftClickOpensSettingsAndAFailedStartIsLogged) {
  on_engine_thread([&] {
    send(kTrayCallbackMessage, 1, p::kWmLButtonUp);
    ASSERT_EQ(sim_.logs().launches.size(), 1u);
    EXPECT_THAT(sim_.logs().launches[0].command_line, ::testing::EndsWith(" settings"));
    sim_.fail_next(p::sim::Api::kCreateProcess, Error(ErrorCode::kIo, "denied"));
    LogCapture cap;
    send(kTrayCallbackMessage, 1, p::kWmLButtonUp);
    EXPECT_THAT(cap.take(), HasSubstr("打开设置失败: Open settings: "));
  });
}

TEST_F(ControlWindowTest, GestureListRequestsReachTheEngine) {
  on_engine_thread([&] {
    request_gesture_list({.x = 5, .y = 6});
    const auto posts = sim_.logs().posts;
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.back().message, kSettingsRequestMessage);
    EXPECT_EQ(posts.back().wparam, 7u);
    pump();
  });
  // Without a control window the request is logged.
  std::thread([&] {
    LogCapture cap;
    sim_.fail_next(p::sim::Api::kPostMessage, Error(ErrorCode::kIo, "full"));
    request_gesture_list({});
    EXPECT_THAT(cap.take(), HasSubstr("引擎控制窗口不可用，无法打开手势列表"));
  }).join();
}

TEST_F(ControlWindowTest, ThePetMenuGroupsTheLabsItemsAndWritesTheChoice) {
  using p::sim::MenuItemKind;
  on_engine_thread(
      [&] {
        labs::labs_flags().reset();
        labs::labs_flags().pet_enabled = true;
        sim_.choose_in_menu(text_of("labs.tide"));
        send(kPetMenuMessage, 0);
        pump();
        const auto menus = sim_.logs().menus;
        ASSERT_EQ(menus.size(), 1u);
        std::vector<MenuItemKind> kinds;
        for (const auto& item : menus[0].items) kinds.push_back(item.kind);
        // Five series and the skins, then the toggles, hide and turn off.
        EXPECT_EQ(kinds,
                  (std::vector<MenuItemKind>{
                      MenuItemKind::kSubmenu, MenuItemKind::kSubmenu, MenuItemKind::kSubmenu,
                      MenuItemKind::kSubmenu, MenuItemKind::kSubmenu, MenuItemKind::kSubmenu,
                      MenuItemKind::kSeparator, MenuItemKind::kCommand, MenuItemKind::kCommand,
                      MenuItemKind::kCommand, MenuItemKind::kSeparator, MenuItemKind::kCommand,
                      MenuItemKind::kCommand}));
        EXPECT_EQ(menus[0].items[5].text, text_of("labs.board"));
        EXPECT_EQ(menus[0].items[5].items.size(), 9u);
        EXPECT_EQ(menus[0].items.back().id, 41u);
        EXPECT_TRUE(menus[0].items[7].checked);  // show_keys
        const auto stored = store::read_config(config_path());
        ASSERT_THAT(stored, IsOk());
        EXPECT_EQ(stored->settings.labs.pet.board, "tide");

        labs::labs_flags().pet_hidden = true;  // a hidden pet has no menu
        send(kPetMenuMessage, 0);
        EXPECT_EQ(sim_.logs().menus.size(), 1u);
        labs::labs_flags().reset();
      },
      {.with_path = true, .pet = true});
}

}  // namespace
}  // namespace tw::win
