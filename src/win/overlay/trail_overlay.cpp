#include "win/overlay/trail_overlay.h"

#include "win/hooks/hooks.h"

namespace tw::win {
namespace {

// Covers the virtual screen and draws nothing.
class PlaceholderOverlay final : public engine::Overlay {
 public:
  explicit PlaceholderOverlay(zones::Rect bounds) : bounds_(bounds) {}
  void set_trail_color(std::string_view) override {}
  void set_trail_width(double) override {}
  void set_label_font_size(std::uint32_t) override {}
  void begin_trail(std::int32_t, std::int32_t) override {}
  void extend_trail(std::int32_t, std::int32_t) override {}
  void clear_trail() override {}
  void fade_trail() override {}
  void fade_tick() override {}
  void show_label(std::string_view, std::int32_t, std::int32_t, std::string_view) override {}
  void hide_label() override {}
  zones::Rect bounds() override { return bounds_; }

 private:
  zones::Rect bounds_;
};

}  // namespace

std::unique_ptr<engine::Overlay> create_trail_overlay(std::string_view, double) {
  return std::make_unique<PlaceholderOverlay>(virtual_screen_rect());
}

}  // namespace tw::win
