// The engine's state: the configuration in force and what is derived from
// it, the gesture in progress (`Capture`), the label, and the host and
// overlay it owns. One per engine thread, reached through the engine slot;
// its operations are in lifecycle.h, reload.h, tick.h and label.h.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/action/vars/expand.h"
#include "core/base/clock/clock.h"
#include "core/config/config/config.h"
#include "core/config/config/mouse_button.h"
#include "core/config/config/step.h"
#include "core/gesture/recognition/geometry.h"
#include "core/gesture/recognition/quantizer.h"
#include "core/gesture/target/target_window.h"
#include "core/gesture/zones/edge_zones.h"
#include "engine/host/host.h"
#include "engine/host/overlay.h"
#include "engine/panel/open_panel.h"
#include "engine/stats/stats_thread.h"

namespace tw::engine {

using Instant = Clock::SteadyTime;

// A later press of a gesture: a mouse button, a keyboard key or a wheel
// notch, compared by kind and value.
using Press = config::StepKey;

enum class CaptureKind : std::uint8_t { kPressing, kTracing };
enum class CapturePhase : std::uint8_t { kCollecting, kHandedBack, kFinished, kTooLong };

// The gesture in progress, from its trigger to its release.
struct Capture {
  CaptureKind kind = CaptureKind::kPressing;
  std::uint64_t trace_position = 0;               // with kTracing: presses made before the stroke
  std::vector<Press> presses;                     // later presses in order
  std::vector<config::MouseButton> held_buttons;  // pressed during the capture, not yet released
  std::vector<Press> trigger_modifiers;           // modifier keys held when a button capture began
  Instant pressed_at{};
  ScreenPoint origin;
  std::optional<zones::Rect> armed_rect;  // monitor of an edge trigger
  bool edge_started = false;
  config::MouseButton trigger = config::MouseButton::kLeft;  // a button capture's trigger
  std::uint8_t edge_zone = 0;                                // an edge capture's zone mask
  // Edge capture: a trigger button pressed first after the edge.
  std::optional<config::MouseButton> held_trigger_button;
  bool moved = false;
  bool started = false;
  bool consumed = false;
  bool from_floater = false;
  CapturePhase phase = CapturePhase::kCollecting;
  // The label preview's last corner retry: when, with how many presses, and
  // its match (a copy: a fired binding may replace the configuration).
  std::optional<Instant> preview_retry_at;
  std::size_t preview_retry_presses = 0;
  std::optional<config::Binding> preview_retry_match;
};

// Left held with further keys, buttons or one wheel step; armed by a Left
// press while no capture runs.
struct LeftChord {
  std::optional<TargetWindow> target;
  std::vector<Press> presses;
  Instant pressed_at{};
  ScreenPoint position;
  bool expired = false;
  bool moved = false;
  bool wheel_tried = false;
  bool fired = false;
};

enum class ButtonEvent : std::uint8_t { kDown, kUp };

// An expected copy of a button event the engine had the host send.
struct SkipEntry {
  ButtonEvent event = ButtonEvent::kDown;
  config::MouseButton button = config::MouseButton::kLeft;
  Instant deadline{};
};

// The settings program's recorder area; right and bottom exclusive.
struct RecorderArea {
  bool valid = false;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

struct EdgeDwell {
  Instant since{};
  std::uint8_t zone = 0;
  zones::Rect monitor;
};

// What the reload poll knows of the configuration file's modification time.
struct ConfigWatch {
  enum class State : std::uint8_t { kNoFile, kTimeNotRead, kTimeKnown };
  State state = State::kNoFile;
  std::filesystem::file_time_type time{};
};

inline constexpr std::size_t kPointCapacity = 2048;

struct Engine {
  // The gesture in progress and the lists that decide what is swallowed.
  std::optional<Capture> capture;
  std::optional<LeftChord> left_chord;
  std::vector<std::uint16_t> held_keys;            // keys whose repeats and release are swallowed
  std::vector<config::MouseButton> swallowed_ups;  // buttons whose next release is swallowed
  std::vector<SkipEntry> skip_list;
  std::deque<Instant> replay_times;  // replays of the last second
  bool paused = false;
  RecorderArea recorder_area;

  // The stroke.
  recognition::StrokeQuantizer quantizer;
  std::vector<recognition::Point> points;
  ScreenPoint preview_point;
  ScreenPoint cursor;
  std::optional<TargetWindow> target;
  vars::Variables variables;

  // The label.
  std::optional<std::string> label_text;
  std::optional<Instant> label_deadline;
  ScreenPoint label_anchor;

  std::optional<Instant> last_activity;
  std::optional<Instant> last_bomb;

  // Edges and monitors.
  std::vector<zones::Rect> monitors;
  std::optional<EdgeDwell> edge_dwell;
  bool edge_latch = false;

  // The configuration and what is derived from it.
  config::Config config;
  std::vector<config::MouseButton> trigger_buttons;
  std::vector<std::uint8_t> trigger_edges;
  bool uses_left_chords = false;
  BindingScopes binding_scopes;  // credited by usage statistics
  ConfigWatch config_watch;
  std::optional<std::filesystem::path> config_path;
  std::optional<config::Config> pending_config;
  bool pending_is_own_write = false;
  std::optional<std::filesystem::file_time_type> own_write_time;

  std::optional<StatsSender> stats_sender;
  std::optional<OpenPanel> panel;
  bool shape_samples = false;  // TRACEWHIRL_SHAPE_SAMPLES is exactly "1"

  // The system, reached only through these. The overlay is never null.
  std::unique_ptr<Overlay> overlay;
  std::unique_ptr<Host> host;
  Clock* clock = nullptr;  // not owned; outlives the engine
};

}  // namespace tw::engine
