/*
 * Builds the contract desktop on a simulation. The constructor lays out one monitor, the pointer
 * and the screen image, and later calls go straight to that sim::Desktop. Input and cursor state
 * thus belong to one Impl, and shown_cursor reads back the simulation's own log.
 */
#include <cstddef>
#include <vector>

#include "platform/contract/support/contract_desktop.h"
#include "platform/sim/desktop.h"

namespace tw::platform::contract {
namespace {

constexpr std::int32_t kWidth = 1280;
constexpr std::int32_t kHeight = 800;

sim::Button sim_button(Button b) {
  switch (b) {
    case Button::kLeft:
      return sim::Button::kLeft;
    case Button::kRight:
      return sim::Button::kRight;
    case Button::kMiddle:
      return sim::Button::kMiddle;
  }
  return sim::Button::kLeft;
}

}  // namespace

struct Desktop::Impl {
  sim::Desktop sim;
};

Desktop::Desktop() : impl_(std::make_unique<Impl>()) {
  auto& sim = impl_->sim;
  sim.add_monitor({.rect = {0, 0, kWidth, kHeight}, .primary = true});
  sim.set_cursor({kWidth / 2, kHeight / 2});
  // A plain blue-grey screen, so composed pixels differ from what is behind.
  std::vector<std::uint8_t> screen(static_cast<std::size_t>(kWidth) * kHeight * 4);
  // Four bytes a pixel, blue first, with alpha 255 for opaque; the whole buffer is 1280 * 800 * 4
  // = 4,096,000 bytes.
  for (std::size_t i = 0; i < screen.size(); i += 4) {
    screen[i] = 150;
    screen[i + 1] = 120;
    screen[i + 2] = 90;
    screen[i + 3] = 255;
  }
  sim.set_screen_image(kWidth, kHeight, std::move(screen));
  (void)sim.follow_real_time();
}

Desktop::~Desktop() = default;

std::optional<std::string> Desktop::physical_input_missing() const {
  return std::nullopt;
}

Result<void> Desktop::physical_button(PointI at, Button button, bool down) {
  impl_->sim.mouse_move(at);
  // The button call takes no position, so the move has to come first.
  impl_->sim.mouse_button(sim_button(button), down);
  return {};
}

std::string Desktop::file_with_icon(std::int32_t side) {
  const std::string path = "C:\\Program Files\\Iconic\\iconic.exe";
  const auto count = static_cast<std::size_t>(side) * side;
  FileIcon icon{side, std::vector<std::uint8_t>(count * 4, 0),
                std::vector<std::uint32_t>(count, 0)};
  // Sets one colour byte a pixel, at offset 0, 1 or 2 in turn, and leaves the fourth byte 0: pixel
  // 4 writes byte 4 * 4 + 1 = 17.
  for (std::size_t i = 0; i < count; ++i) icon.colour[i * 4 + (i % 3)] = 0xC0;
  impl_->sim.set_file_icon(path, std::move(icon));
  return path;
}

std::optional<CursorShape> Desktop::shown_cursor() const {
  const auto cursors = impl_->sim.logs().cursors;
  if (cursors.empty()) return std::nullopt;
  return cursors.back();
}

}  // namespace tw::platform::contract
