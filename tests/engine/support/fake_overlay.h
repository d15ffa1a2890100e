// A recording overlay: every operation is logged as "overlay<N>.<op>(args)"
// (N counts the overlays a FakeHost made, from 1); `bounds` answers with the
// rectangle it was made with.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/host/overlay.h"
#include "engine/support/call_log.h"

namespace tw::engine::testing {

class FakeOverlay final : public Overlay {
 public:
  FakeOverlay(std::shared_ptr<CallLog> log, int id, zones::Rect bounds)
      : log_(std::move(log)), id_(id), bounds_(bounds) {}
  ~FakeOverlay() override {
    record("destroyed()");
    if (on_destroy) on_destroy();
  }

  // Called when the overlay is destroyed (with the engine that owns it).
  std::function<void()> on_destroy;

  void set_trail_color(std::string_view color) override {
    record(fmt::format("set_trail_color({})", color));
  }
  void set_trail_width(double width) override { record(fmt::format("set_trail_width({})", width)); }
  void set_label_font_size(std::uint32_t size) override {
    record(fmt::format("set_label_font_size({})", size));
  }
  void begin_trail(std::int32_t x, std::int32_t y) override {
    record(fmt::format("begin_trail({},{})", x, y));
  }
  void extend_trail(std::int32_t x, std::int32_t y) override {
    record(fmt::format("extend_trail({},{})", x, y));
  }
  void clear_trail() override { record("clear_trail()"); }
  void fade_trail() override { record("fade_trail()"); }
  void fade_tick() override { record("fade_tick()"); }
  void show_label(std::string_view text, std::int32_t x, std::int32_t y,
                  std::string_view color) override {
    record(fmt::format("show_label({},{},{},{})", text, x, y, color));
  }
  void hide_label() override { record("hide_label()"); }
  zones::Rect bounds() override {
    record("bounds()");
    return bounds_;
  }

  int id() const { return id_; }

 private:
  void record(std::string_view call) { log_->add(fmt::format("overlay{}.{}", id_, call)); }

  std::shared_ptr<CallLog> log_;
  int id_;
  zones::Rect bounds_;
};

}  // namespace tw::engine::testing
