#include "win/panel/panel_window.h"

#include <algorithm>
#include <functional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/shell/raster/pixel.h"
#include "platform/message/message.h"
#include "platform/registry/registry.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::win {
namespace {

using tw::testing::IsOk;
namespace p = platform;

constexpr std::uint32_t kWmPaintPanel = p::kWmApp + 1;
constexpr std::string_view kEditor = "C:\\Apps\\editor.exe";

struct Rig {
  p::sim::Desktop sim;
  tw::testing::TempDir dir;

  Rig() {
    sim.set_simulation_folder(dir.path());
    sim.add_monitor(
        {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
  }
  // `body` on a thread of its own, as the engine thread.
  void run(const std::function<void()>& body) { std::thread(body).join(); }
  static void pump() {
    p::Message m;
    while (p::peek_message(m)) p::dispatch_message(m);
  }
  std::size_t paints_posted() const {
    const auto posts = sim.logs().posts;
    return static_cast<std::size_t>(std::ranges::count_if(
        posts, [](const p::sim::PostRecord& r) { return r.message == kWmPaintPanel; }));
  }
  void set_light_theme(std::uint32_t value) {
    auto key = p::reg_create_key(
        p::RootKey::kCurrentUser,
        "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", p::kKeyWrite);
    ASSERT_TRUE(key.has_value());
    ASSERT_TRUE(p::reg_set_value(*key, "AppsUseLightTheme", p::reg_dword(value)).has_value());
  }
};

cheatsheet::PanelModel model_at(std::int32_t anchor_x) {
  cheatsheet::CheatsheetGroup group;
  group.label = cheatsheet::OwnGroup{};
  group.entries.push_back({"Close tab", {}, {}});
  group.entries.push_back(
      {"Reopen a tab that was closed a moment ago, with all of its history", {}, {}});
  return cheatsheet::new_panel("editor.exe", {group}, anchor_x, 300, {0, 0, 1920, 1040, 1});
}

TEST(PanelWindow, ShowsInABurstPaintOnceWithTheLastModel) {
  Rig rig;
  rig.run([&] {
    const cheatsheet::PanelModel first = model_at(400);
    const cheatsheet::PanelModel second = model_at(900);
    ASSERT_NE(first.window_x, second.window_x);
    show_panel_window(first);
    show_panel_window(second);
    const p::Window window = p::find_window("TracewhirlGesturePanel");
    ASSERT_TRUE(window);
    EXPECT_FALSE(p::is_window_visible(window));
    EXPECT_EQ(rig.paints_posted(), 1u);
    Rig::pump();
    EXPECT_TRUE(p::is_window_visible(window));
    const auto rect = p::window_rect(window);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, second.window_x);
    EXPECT_EQ(rect->top, second.window_y);
    EXPECT_EQ(rect->right - rect->left, 352);
    EXPECT_EQ(p::send_message(window, 0x0021, 0, 0), 3);  // never activated
    EXPECT_TRUE(p::window_ex_style(window).value_or(0) & p::kWsExNoActivate);

    // Shown again after the paint: a new request.
    show_panel_window(first);
    EXPECT_EQ(rig.paints_posted(), 2u);
    Rig::pump();
    EXPECT_EQ(p::window_rect(window)->left, first.window_x);
  });
}

TEST(PanelWindow, AHideBeforeThePaintKeepsItHidden) {
  Rig rig;
  rig.run([&] {
    show_panel_window(model_at(400));
    hide_panel_window();
    Rig::pump();
    const p::Window window = p::find_window("TracewhirlGesturePanel");
    EXPECT_FALSE(p::is_window_visible(window));
    EXPECT_TRUE(rig.sim.logs().presents.empty());
  });
}

TEST(PanelWindow, TheRegistrysThemeChoosesTheLook) {
  Rig rig;
  // The card's background a little inside its top-left corner.
  const auto background = [&](const cheatsheet::PanelModel& model) {
    show_panel_window(model);
    Rig::pump();
    const p::Window window = p::find_window("TracewhirlGesturePanel");
    return rig.sim.pixel(window, 20, 150).value_or(0);
  };
  rig.run([&] {
    const cheatsheet::PanelModel model = model_at(400);
    const std::uint32_t absent = background(model);
    rig.set_light_theme(0);
    const std::uint32_t dark = background(model);
    rig.set_light_theme(1);
    const std::uint32_t light = background(model);
    EXPECT_EQ(absent, light);
    EXPECT_LT(raster::red_of(dark), 0x40);
    EXPECT_GT(raster::red_of(light), 0xC0);
  });
}

TEST(PanelWindow, ProgramInformationIsReadOncePerPathAndSide) {
  Rig rig;
  p::FileIcon icon{30, std::vector<std::uint8_t>(30 * 30 * 4, 0x80), {}};
  rig.sim.set_file_icon(kEditor, icon);
  rig.sim.set_file_info(kEditor, std::string(" Text Editor \0\0", 15));
  rig.sim.set_file_info("C:\\Apps\\blank.exe", std::string("  \0", 3));
  rig.run([&] {
    EXPECT_EQ(panel_icon_side(1.5f), 30);
    EXPECT_EQ(program_info(kEditor, 30).description, "Text Editor");
    EXPECT_EQ(program_info("C:\\Apps\\blank.exe", 30).description, std::nullopt);
    EXPECT_EQ(panel_icon_side(1.25f), 25);
    const ProgramInfo& at30 = program_info(kEditor, 30);
    EXPECT_EQ(at30.icon_side, 30);
    ASSERT_EQ(at30.icon.size(), 900u);
    // Alpha bytes there: each pixel's own alpha premultiplies it.
    EXPECT_EQ(at30.icon[0], raster::pack_bgra(0x40, 0x40, 0x40, 0x80));
    // Another size from the file, or no icon at all: none, and no error.
    EXPECT_TRUE(program_info(kEditor, 20).icon.empty());
    EXPECT_TRUE(program_info("C:\\Apps\\none.exe", 30).icon.empty());
    EXPECT_FALSE(program_info("C:\\Apps\\none.exe", 30).description.has_value());
    // Read once: a later change of the file is not seen.
    rig.sim.set_file_icon(kEditor, std::nullopt);
    EXPECT_EQ(&program_info(kEditor, 30), &at30);
    EXPECT_EQ(program_info(kEditor, 30).icon.size(), 900u);
  });
}

TEST(PanelWindow, IconsWithoutAlphaTakeTheirMask) {
  Rig rig;
  p::FileIcon icon{
      2, {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0}, {0, 0xFFFFFF, 0xFFFFFF, 0}};
  rig.sim.set_file_icon(kEditor, icon);
  rig.run([&] {
    const ProgramInfo& info = program_info(kEditor, 2);
    const raster::Pixel opaque = raster::pack_bgra(10, 20, 30, 255);
    EXPECT_EQ(info.icon, (std::vector<raster::Pixel>{opaque, 0, 0, opaque}));
  });
}

}  // namespace
}  // namespace tw::win
