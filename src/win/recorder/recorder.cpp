#include "win/recorder/recorder.h"

#include <algorithm>
#include <utility>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/input/input.h"
#include "platform/message/message.h"

namespace tw::win {

namespace {

constexpr std::uint32_t kFetchTimeoutMs = 2001;
constexpr std::uint32_t kDrainLimitMs = 3000;

enum class Modifier : std::uint8_t { kNone, kShift, kCtrl, kAlt, kWin };

Modifier modifier_of(std::uint32_t vk) {
  switch (vk) {
    case 16:
    case 160:
    case 161:
      return Modifier::kShift;
    case 17:
    case 162:
    case 163:
      return Modifier::kCtrl;
    case 18:
    case 164:
    case 165:
      return Modifier::kAlt;
    case 91:
    case 92:
      return Modifier::kWin;
    default:
      return Modifier::kNone;
  }
}

}  // namespace

ShortcutRecorder::ShortcutRecorder(KeyState key_state, Ticks ticks)
    : key_state_(std::move(key_state)), ticks_(std::move(ticks)) {}

void ShortcutRecorder::start_recording() {
  std::lock_guard lock(mutex_);
  Recording fresh;
  fresh.ctrl = key_state_(17);
  fresh.alt = key_state_(18);
  fresh.shift = key_state_(16);
  fresh.win = key_state_(91) || key_state_(92);
  fresh.last_poll = ticks_();
  state_ = std::move(fresh);
  recording_.store(true, std::memory_order_release);
  log_line(logtext::labs::kHotkeyRecorderStarted);
}

void ShortcutRecorder::stop_recording() {
  std::lock_guard lock(mutex_);
  if (!state_) return;
  if (state_->held.empty()) {
    finish(false);
    return;
  }
  if (!state_->draining) {
    state_->draining = true;
    state_->draining_since = ticks_();
  }
}

std::uint64_t ShortcutRecorder::fetch_packet() {
  std::lock_guard lock(mutex_);
  if (!state_) return 0;
  state_->last_poll = ticks_();
  if (state_->packets.empty()) return 0;
  const std::uint64_t packet = state_->packets.front();
  state_->packets.pop_front();
  return packet;
}

RecordVerdict ShortcutRecorder::record_key(std::uint32_t vk, bool down, bool extended) {
  if (!recording_.load(std::memory_order_acquire)) return RecordVerdict::kNotMine;
  std::lock_guard lock(mutex_);
  if (!state_) return RecordVerdict::kNotMine;
  Recording& r = *state_;
  // Tick differences wrap with the tick count.
  const std::uint32_t now = ticks_();
  bool accepting = false;
  if (r.draining) {
    if (now - r.draining_since > kDrainLimitMs) {
      finish(true);
      return RecordVerdict::kNotMine;
    }
  } else if (now - r.last_poll >= kFetchTimeoutMs) {
    log_line(logtext::labs::kHotkeyRecorderAbandoned, 2);
    r.draining = true;
    r.draining_since = now;
  } else {
    accepting = true;
  }

  const Modifier modifier = modifier_of(vk);
  switch (modifier) {
    case Modifier::kShift:
      r.shift = down;
      break;
    case Modifier::kCtrl:
      r.ctrl = down;
      break;
    case Modifier::kAlt:
      r.alt = down;
      break;
    case Modifier::kWin:
      r.win = down;
      break;
    case Modifier::kNone:
      break;
  }

  const auto held = std::find(r.held.begin(), r.held.end(), vk);
  if (down) {
    if (!accepting) return held != r.held.end() ? RecordVerdict::kSwallow : RecordVerdict::kPassOn;
    r.presses += 1;
    if (held == r.held.end()) r.held.push_back(vk);
    // Past the queue's room the key is still taken, just not recorded.
    if (modifier == Modifier::kNone && r.packets.size() < kMaxPackets) {
      std::uint64_t packet = (vk & 0xFF) | kPacket;
      if (extended) packet |= kExtended;
      if (r.ctrl) packet |= kCtrl;
      if (r.alt) packet |= kAlt;
      if (r.shift) packet |= kShift;
      if (r.win) packet |= kWin;
      r.packets.push_back(packet);
      r.groups += 1;
    }
    return RecordVerdict::kSwallow;
  }
  if (held == r.held.end()) return RecordVerdict::kNotMine;
  r.held.erase(held);
  if (r.held.empty() && r.draining) finish(false);
  return RecordVerdict::kSwallow;
}

void ShortcutRecorder::finish(bool timed_out) {
  const std::uint32_t presses = state_->presses;
  const std::uint32_t groups = state_->groups;
  state_.reset();
  recording_.store(false, std::memory_order_release);
  if (timed_out) {
    log_line(logtext::labs::kHotkeyRecorderDrainTimedOut, presses, groups);
  } else {
    log_line(logtext::labs::kHotkeyRecorderFinished, presses, groups);
  }
}

ShortcutRecorder& process_recorder() {
  static ShortcutRecorder recorder(platform::key_down, platform::tick_count);
  return recorder;
}

std::optional<engine::Verdict> hotkey_record_filter(std::uint32_t vk, bool down, bool extended) {
  switch (process_recorder().record_key(vk, down, extended)) {
    case RecordVerdict::kSwallow:
      return engine::Verdict::kSwallow;
    case RecordVerdict::kPassOn:
      return engine::Verdict::kPass;
    case RecordVerdict::kNotMine:
      break;
  }
  return std::nullopt;
}

void start_hotkey_recording(bool on) {
  if (on) {
    process_recorder().start_recording();
  } else {
    process_recorder().stop_recording();
  }
}

void stop_recording() {
  process_recorder().stop_recording();
}

std::int64_t hotkey_recording_result() {
  return static_cast<std::int64_t>(process_recorder().fetch_packet());
}

bool hotkey_recording_running() {
  return process_recorder().recording();
}

}  // namespace tw::win
