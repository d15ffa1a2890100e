/*
 * Simulates the audio interface over an endpoint list held in the shared State. Handles store list
 * positions, not pointers, so a call that needs the data takes the state's mutex and resolves its
 * position afresh. Calls that can report an error first ask failure() for a queued one. Volume
 * calls run through read() and write(), which choose between a session's field and the endpoint's.
 */
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/audio/audio.h"
#include "platform/com/com.h"
#include "platform/detail/state.h"

namespace tw::platform {

namespace detail {

// What a device of a replaced endpoint list answers.
constexpr std::uint32_t kHresultDeviceInvalidated = 0x88890004;

// An endpoint by its place in the desktop's list.
struct AudioEndpointImpl {
  // An index and not a pointer, as the list can be replaced while a handle is still held.
  std::size_t endpoint = 0;
};
struct AudioSessionImpl {
  std::size_t endpoint = 0;
  std::size_t session = 0;
};
struct AudioVolumeImpl {
  std::size_t endpoint = 0;
  std::optional<std::size_t> session;  // none: the endpoint's own volume
};

// Counts the open enumerators in the shared state, along with the highest number alive at once.
// Copying is deleted because a copy would be counted down without having been counted up.
struct AudioDevicesImpl {
  AudioDevicesImpl() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The increment happens inside the call, so the peak includes this object: 1 user with a peak
    // of 1 becomes 2 with a peak of 2.
    s.audio_peak_users = std::max(s.audio_peak_users, ++s.audio_users);
  }
  ~AudioDevicesImpl() {
    // The state may be gone by now; then there is no count to lower.
    if (State* s = live_state()) {
      std::lock_guard lock(s->mutex);
      --s->audio_users;
    }
  }
  AudioDevicesImpl(const AudioDevicesImpl&) = delete;
  AudioDevicesImpl& operator=(const AudioDevicesImpl&) = delete;
};

}  // namespace detail

namespace {

using detail::State;

// The queued HRESULT failure of `api`, if any. Lock held.
std::optional<SystemError> failure(State& s, sim::Api api) {
  // Callers ask before they resolve their handle, so a queued failure wins over an invalidated
  // device.
  if (auto code = detail::take_code_failure(s, api)) return SystemError{*code};
  return std::nullopt;
}

// Null for an index past the end: with two endpoints, 0 and 1 resolve and 2 does not. The pointer
// leads into the shared vector, so use it only while the lock is held.
sim::AudioEndpointSpec* endpoint_of(State& s, std::size_t endpoint) {
  return endpoint < s.audio_endpoints.size() ? &s.audio_endpoints[endpoint] : nullptr;
}

// A missing endpoint and a session index past the end both give null, so callers need one check.
sim::AudioSessionSpec* session_of(State& s, std::size_t endpoint, std::size_t session) {
  auto* e = endpoint_of(s, endpoint);
  return e != nullptr && session < e->sessions.size() ? &e->sessions[session] : nullptr;
}

// The level and mute a volume stands for; null when its device went.
template <typename Field>
Field* field_of(State& s, const detail::AudioVolumeImpl& v,
                Field sim::AudioSessionSpec::*in_session,
                Field sim::AudioEndpointSpec::*in_endpoint) {
  // Sessions and endpoints keep the same fields in different structs, hence the two member
  // pointers; a session index, when present, picks the first.
  if (v.session) {
    auto* session = session_of(s, v.endpoint, *v.session);
    return session != nullptr ? &(session->*in_session) : nullptr;
  }
  auto* endpoint = endpoint_of(s, v.endpoint);
  return endpoint != nullptr ? &(endpoint->*in_endpoint) : nullptr;
}

// Returns a copy made under the lock, so later changes to the state do not reach the caller's
// value.
template <typename Field>
SysResult<Field> read(const detail::AudioVolumeImpl& v, sim::Api api,
                      Field sim::AudioSessionSpec::*in_session,
                      Field sim::AudioEndpointSpec::*in_endpoint) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, api)) return std::unexpected(*e);
  const Field* f = field_of(s, v, in_session, in_endpoint);
  if (f == nullptr) return sys_fail(detail::kHresultDeviceInvalidated);
  return *f;
}

// Keeps the order of read(), so a queued failure or a vanished device leaves the stored value
// untouched.
template <typename Field>
SysResult<void> write(const detail::AudioVolumeImpl& v, sim::Api api, Field value,
                      Field sim::AudioSessionSpec::*in_session,
                      Field sim::AudioEndpointSpec::*in_endpoint) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, api)) return std::unexpected(*e);
  Field* f = field_of(s, v, in_session, in_endpoint);
  if (f == nullptr) return sys_fail(detail::kHresultDeviceInvalidated);
  *f = value;
  return {};
}

AudioEndpoint endpoint_at(std::size_t endpoint) {
  return AudioEndpoint(std::make_shared<detail::AudioEndpointImpl>(endpoint));
}

}  // namespace

SysResult<float> AudioVolume::level() const {
  return read(*impl_, sim::Api::kAudioGetLevel, &sim::AudioSessionSpec::level,
              &sim::AudioEndpointSpec::level);
}

SysResult<void> AudioVolume::set_level(float level) {
  return write(*impl_, sim::Api::kAudioSetLevel, level, &sim::AudioSessionSpec::level,
               &sim::AudioEndpointSpec::level);
}

SysResult<bool> AudioVolume::muted() const {
  return read(*impl_, sim::Api::kAudioGetMute, &sim::AudioSessionSpec::muted,
              &sim::AudioEndpointSpec::muted);
}

SysResult<void> AudioVolume::set_muted(bool muted) {
  return write(*impl_, sim::Api::kAudioSetMute, muted, &sim::AudioSessionSpec::muted,
               &sim::AudioEndpointSpec::muted);
}

// There is no error to return here, so a session that is gone answers false.
bool AudioSession::is_system_sounds() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto* session = session_of(s, impl_->endpoint, impl_->session);
  return session != nullptr && session->system_sounds;
}

SysResult<AudioSessionState> AudioSession::state() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioSessionState)) return std::unexpected(*e);
  const auto* session = session_of(s, impl_->endpoint, impl_->session);
  if (session == nullptr) return sys_fail(detail::kHresultDeviceInvalidated);
  return session->state;
}

SysResult<std::uint32_t> AudioSession::process_id() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioSessionPid)) return std::unexpected(*e);
  const auto* session = session_of(s, impl_->endpoint, impl_->session);
  if (session == nullptr) return sys_fail(detail::kHresultDeviceInvalidated);
  return session->pid;
}

// Only builds a handle; whether the session still exists shows when the volume is read or set.
SysResult<AudioVolume> AudioSession::volume() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioSessionVolume)) return std::unexpected(*e);
  return AudioVolume(std::make_shared<detail::AudioVolumeImpl>(impl_->endpoint, impl_->session));
}

SysResult<AudioVolume> AudioEndpoint::volume() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioActivate)) return std::unexpected(*e);
  // Unlike a session's volume, an endpoint's is handed out only while the endpoint resolves.
  if (endpoint_of(s, impl_->endpoint) == nullptr) {
    return sys_fail(detail::kHresultDeviceInvalidated);
  }
  return AudioVolume(std::make_shared<detail::AudioVolumeImpl>(impl_->endpoint, std::nullopt));
}

SysResult<std::vector<AudioSession>> AudioEndpoint::sessions() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // Two steps can fail here, activating and listing, each with its own queued failure; the first
  // shares its Api value with volume().
  if (auto e = failure(s, sim::Api::kAudioActivate)) return std::unexpected(*e);
  if (auto e = failure(s, sim::Api::kAudioSessionList)) return std::unexpected(*e);
  const auto* endpoint = endpoint_of(s, impl_->endpoint);
  if (endpoint == nullptr) return sys_fail(detail::kHresultDeviceInvalidated);
  std::vector<AudioSession> out;
  for (std::size_t i = 0; i < endpoint->sessions.size(); ++i) {
    // A failure drops this session alone. The handle keeps i and not its place in the result: with
    // session 0 left out, out[0] still refers to session 1.
    if (failure(s, sim::Api::kAudioSession)) continue;
    out.emplace_back(std::make_shared<detail::AudioSessionImpl>(impl_->endpoint, i));
  }
  return out;
}

SysResult<AudioDevices> AudioDevices::open() {
  auto& s = detail::state();
  // Copied under the lock but run without it, so a gate that blocks does not hold up other calls
  // on the state.
  std::function<void()> gate;
  {
    std::lock_guard lock(s.mutex);
    if (auto e = failure(s, sim::Api::kAudioDevices)) return std::unexpected(*e);
    gate = s.audio_gate;
  }
  // The constructor locks the same mutex, so this stays outside the block above. It comes before
  // the gate, so an enumerator waiting there already counts as a user.
  auto impl = std::make_shared<detail::AudioDevicesImpl>();
  if (gate) gate();
  return AudioDevices(std::move(impl));
}

SysResult<AudioEndpoint> AudioDevices::default_endpoint(AudioFlow flow) const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioDefaultEndpoint)) return std::unexpected(*e);
  // The first match in list order wins. An endpoint marked default but not active is passed over,
  // which can end in kHresultElementNotFound.
  for (std::size_t i = 0; i < s.audio_endpoints.size(); ++i) {
    const auto& e = s.audio_endpoints[i];
    if (e.flow == flow && e.active && e.is_default) return endpoint_at(i);
  }
  return sys_fail(kHresultElementNotFound);
}

SysResult<std::vector<AudioEndpoint>> AudioDevices::active_render_endpoints() const {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = failure(s, sim::Api::kAudioEndpoints)) return std::unexpected(*e);
  std::vector<AudioEndpoint> out;
  for (std::size_t i = 0; i < s.audio_endpoints.size(); ++i) {
    const auto& e = s.audio_endpoints[i];
    // The handle keeps the position in the full list: a capture endpoint followed by an active
    // render endpoint gives one handle with index 1.
    if (e.flow == AudioFlow::kRender && e.active) out.push_back(endpoint_at(i));
  }
  return out;
}

}  // namespace tw::platform
