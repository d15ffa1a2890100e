/*
 * Sets the system volume and changes or mutes the volume of one program or of the default
 * microphone through Core Audio. Each public action opens COM, then the devices, then the volume
 * it needs, and turns a failing step into an error text with its own prefix. Program and
 * microphone actions also hold one shared lock and queue a notice with the result; the system
 * volume does neither. All level arithmetic goes through whole percents, converted to Core Audio's
 * 0 to 1 scale just before the call.
 */
#include "win/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/base/text/unicode.h"
#include "core/config/i18n/translate.h"
#include "core/gesture/scopes/exe_match.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/audio/audio.h"
#include "platform/com/com.h"
#include "win/target/target_windows.h"

namespace tw::win {
namespace {

namespace p = platform;

constexpr std::uint64_t kChangedNoticeMs = 900;
constexpr std::uint64_t kNothingNoticeMs = 1500;
constexpr std::string_view kSetVolumeFailed = "Set volume failed: ";
constexpr std::string_view kAppVolumeFailed = "App volume failed: ";
constexpr std::string_view kMicVolumeFailed = "Microphone volume failed: ";

// Held across an application or microphone action's Core Audio calls.
std::mutex& audio_lock() {
  static std::mutex lock;
  return lock;
}

// Gives the platform's error code as text after the action's prefix, so that a caller can tell
// which action failed.
std::unexpected<Error> failed(std::string_view prefix, p::SystemError e) {
  return std::unexpected(
      Error(ErrorCode::kIo, fmt::format("{}{}", prefix, p::hresult_text(e.code))));
}

// A key's text without placeholders; the key itself when no table has it.
std::string text_of(std::string_view key) {
  return std::string(i18n::lookup_text(key).value_or(key));
}

float as_level(std::int32_t percent) {
  return static_cast<float>(percent) / 100.0f;
}

// One session to change, with the path its display name is taken from. The volume is a COM
// interface, so it must be gone before the caller's ComScope ends.
struct MatchedSession {
  std::string path;
  p::AudioVolume volume;
};

// The sessions of every active output endpoint whose process's file name,
// lower-cased, is `match`; the system sounds and expired sessions left out.
p::SysResult<std::vector<MatchedSession>> matching_sessions(const p::AudioDevices& devices,
                                                            std::string_view match) {
  auto endpoints = devices.active_render_endpoints();
  // Failing to list endpoints or sessions ends the whole search, whereas a single session whose
  // process, path or volume cannot be read is merely skipped below.
  if (!endpoints) return std::unexpected(endpoints.error());
  std::vector<MatchedSession> out;
  for (const p::AudioEndpoint& endpoint : *endpoints) {
    auto sessions = endpoint.sessions();
    if (!sessions) return std::unexpected(sessions.error());
    for (const p::AudioSession& session : *sessions) {
      if (session.is_system_sounds()) continue;
      // A state that cannot be read does not leave the session out.
      if (const auto state = session.state(); state && *state == p::AudioSessionState::kExpired) {
        continue;
      }
      const auto pid = session.process_id();
      if (!pid) continue;
      auto path = process_image_path(*pid);
      // Compared with the same normalisation that made `match`; a caller passing mixed case would
      // find nothing.
      if (!path || app_match(*path) != match) continue;
      auto volume = session.volume();
      if (!volume) continue;
      // A program can appear several times, for instance once per endpoint it plays on, and each
      // entry is changed later.
      out.push_back({std::move(*path), std::move(*volume)});
    }
  }
  return out;
}

// The description of the program, else its file name without ".exe".
std::string display_name(std::string_view path) {
  if (auto description = file_description(path)) return std::move(*description);
  std::string_view name = exe_file_name(path);
  if (name.size() > 3 && (name.ends_with(".exe") || name.ends_with(".EXE"))) {
    name.remove_suffix(4);
  }
  return std::string(name);
}

// Needs at least one session, since the first one decides the mute direction and the number shown.
// A failure part way returns at once: sessions already changed stay so, and no notice is queued.
p::SysResult<void> change_sessions(std::vector<MatchedSession>& sessions, VolumeMode mode,
                                   std::int8_t amount, std::string_view app) {
  if (mode == VolumeMode::kToggleMute) {
    const auto was_muted = sessions.front().volume.muted();
    if (!was_muted) return std::unexpected(was_muted.error());
    // All sessions get the opposite of the first one's state rather than of their own, so a muted
    // and an unmuted session end up alike.
    for (MatchedSession& s : sessions) {
      if (auto done = s.volume.set_muted(!*was_muted); !done) return done;
    }
    queue_notice(
        i18n::translate(*was_muted ? "overlay.app_unmuted" : "overlay.app_muted", {{"app", app}}),
        kChangedNoticeMs);
    return {};
  }
  std::int32_t first = 0;
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    const auto level = sessions[i].volume.level();
    if (!level) return std::unexpected(level.error());
    // A relative step starts from each session's own level: 20 and 50 percent with +10 become 30
    // and 60, and the notice shows 30.
    const std::int32_t percent = next_volume_percent(*level, mode, amount);
    if (auto done = sessions[i].volume.set_level(as_level(percent)); !done) return done;
    if (i == 0) first = percent;
  }
  queue_notice(
      i18n::translate("overlay.app_volume", {{"app", app}, {"value", fmt::format("{}", first)}}),
      kChangedNoticeMs);
  return {};
}

// The notice is queued after the device has accepted the change, so a failed call shows none.
p::SysResult<void> change_microphone(p::AudioVolume& volume, VolumeMode mode, std::int8_t amount) {
  if (mode == VolumeMode::kToggleMute) {
    const auto was_muted = volume.muted();
    if (!was_muted) return std::unexpected(was_muted.error());
    if (auto done = volume.set_muted(!*was_muted); !done) return done;
    queue_notice(text_of(*was_muted ? "overlay.mic_unmuted" : "overlay.mic_muted"),
                 kChangedNoticeMs);
    return {};
  }
  const auto level = volume.level();
  if (!level) return std::unexpected(level.error());
  const std::int32_t percent = next_volume_percent(*level, mode, amount);
  if (auto done = volume.set_level(as_level(percent)); !done) return done;
  queue_notice(i18n::translate("overlay.mic_volume", {{"value", fmt::format("{}", percent)}}),
               kChangedNoticeMs);
  return {};
}

}  // namespace

// For kSet the amount is read as an unsigned byte and capped: 60 stays 60, while -56 reads as 200
// and gives 100. In other modes it is added to the rounded level: 0.375 is 37.5, rounds to 38, and
// +5 gives 43; 95 with +10 stops at 100. Toggling mute is handled by the callers before they get
// here.
std::int32_t next_volume_percent(float level, VolumeMode mode, std::int8_t amount) {
  if (mode == VolumeMode::kSet)
    return std::min<std::int32_t>(static_cast<std::uint8_t>(amount), 100);
  // A level that is not a number counts as 0.
  const double scaled = std::clamp(std::isnan(level) ? 0.0 : level * 100.0, 0.0, 100.0);
  const auto percent = static_cast<std::int32_t>(std::round(scaled));
  return std::clamp(percent + amount, 0, 100);
}

// Both the configured name and a session's process path pass through here, which is what makes
// them comparable.
std::string app_match(std::string_view name_or_path) {
  return text::lower_case(exe_file_name(name_or_path));
}

Result<void> set_system_volume(std::uint8_t percent) {
  // Declared ahead of the interfaces, so that they are released while COM is still open.
  const p::ComScope com(p::ComApartment::kMultithreaded);
  auto devices = p::AudioDevices::open();
  if (!devices) return failed(kSetVolumeFailed, devices.error());
  auto endpoint = devices->default_endpoint(p::AudioFlow::kRender);
  if (!endpoint) return failed(kSetVolumeFailed, endpoint.error());
  auto volume = endpoint->volume();
  if (!volume) return failed(kSetVolumeFailed, volume.error());
  if (auto done = volume->set_level(as_level(std::min<std::int32_t>(percent, 100))); !done) {
    return failed(kSetVolumeFailed, done.error());
  }
  return {};
}

Result<void> adjust_app_volume(const std::optional<std::string>& name, VolumeMode mode,
                               std::int8_t amount, const std::optional<TargetWindow>& target) {
  std::string app;
  // A configured name wins over the gesture's target; an empty one counts as not given. With the
  // desktop as target, or no known program path, there is nothing to adjust, which is reported by
  // a notice and not as an error.
  if (name && !name->empty()) {
    app = *name;
  } else if (target && !target->desktop && target->program_path) {
    app = *target->program_path;
  } else {
    queue_notice(text_of("overlay.app_missing"), kNothingNoticeMs);
    return {};
  }
  const std::string match = app_match(app);
  // Reading a level and writing the new one are separate calls; without the lock two quick steps
  // could start from the same value and one would be lost.
  const std::lock_guard lock(audio_lock());
  // Every interface below goes before COM does.
  const p::ComScope com(p::ComApartment::kMultithreaded);
  auto devices = p::AudioDevices::open();
  if (!devices) return failed(kAppVolumeFailed, devices.error());
  auto found = matching_sessions(*devices, match);
  if (!found) return failed(kAppVolumeFailed, found.error());
  std::vector<MatchedSession>& sessions = *found;
  // Without a session there is no process path, so the name comes from the configured or target
  // program instead.
  const std::string shown = display_name(sessions.empty() ? app : sessions.front().path);
  // Returning here also keeps change_sessions from being called with an empty list.
  if (sessions.empty()) {
    queue_notice(i18n::translate("overlay.app_silent", {{"app", shown}}), kNothingNoticeMs);
    return {};
  }
  if (auto done = change_sessions(sessions, mode, amount, shown); !done) {
    return failed(kAppVolumeFailed, done.error());
  }
  return {};
}

Result<void> adjust_mic_volume(VolumeMode mode, std::int8_t amount) {
  const std::lock_guard lock(audio_lock());
  const p::ComScope com(p::ComApartment::kMultithreaded);
  auto devices = p::AudioDevices::open();
  if (!devices) return failed(kMicVolumeFailed, devices.error());
  auto endpoint = devices->default_endpoint(p::AudioFlow::kCapture);
  // A machine without a recording device is an expected case: it is logged and shown, and the
  // action succeeds. Other errors fall through to the failure below.
  if (!endpoint && endpoint.error().code == p::kHresultElementNotFound) {
    log_line(logtext::actions::kNoRecordingDevice);
    queue_notice(text_of("overlay.mic_unavailable"), kNothingNoticeMs);
    return {};
  }
  if (!endpoint) return failed(kMicVolumeFailed, endpoint.error());
  auto volume = endpoint->volume();
  if (!volume) return failed(kMicVolumeFailed, volume.error());
  if (auto done = change_microphone(*volume, mode, amount); !done) {
    return failed(kMicVolumeFailed, done.error());
  }
  return {};
}

}  // namespace tw::win
