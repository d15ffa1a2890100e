// Core Audio: the device enumerator, the default output and recording
// endpoints, the active output endpoints with their audio sessions, and the
// master level and mute of an endpoint or a session. A failing call gives the
// system's HRESULT. Objects are the calling thread's, used inside its COM
// apartment (platform/com) and dropped before it leaves; copies share the
// system's object.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/types/system_error.h"

namespace tw::platform {

namespace detail {
struct AudioDevicesImpl;
struct AudioEndpointImpl;
struct AudioSessionImpl;
struct AudioVolumeImpl;
}  // namespace detail

enum class AudioFlow : std::uint8_t { kRender = 0, kCapture = 1 };
enum class AudioSessionState : std::uint8_t { kInactive = 0, kActive = 1, kExpired = 2 };

// A master level (0.0 to 1.0) and mute: an endpoint's IAudioEndpointVolume or
// a session's ISimpleAudioVolume. Changes pass no event context.
class AudioVolume {
 public:
  explicit AudioVolume(std::shared_ptr<detail::AudioVolumeImpl> impl) : impl_(std::move(impl)) {}

  [[nodiscard]] SysResult<float> level() const;
  [[nodiscard]] SysResult<void> set_level(float level);
  [[nodiscard]] SysResult<bool> muted() const;
  [[nodiscard]] SysResult<void> set_muted(bool muted);

 private:
  std::shared_ptr<detail::AudioVolumeImpl> impl_;
};

// An audio session of an output endpoint (IAudioSessionControl2).
class AudioSession {
 public:
  explicit AudioSession(std::shared_ptr<detail::AudioSessionImpl> impl) : impl_(std::move(impl)) {}

  // IsSystemSoundsSession answered S_OK.
  bool is_system_sounds() const;
  [[nodiscard]] SysResult<AudioSessionState> state() const;
  [[nodiscard]] SysResult<std::uint32_t> process_id() const;
  [[nodiscard]] SysResult<AudioVolume> volume() const;

 private:
  std::shared_ptr<detail::AudioSessionImpl> impl_;
};

class AudioEndpoint {
 public:
  explicit AudioEndpoint(std::shared_ptr<detail::AudioEndpointImpl> impl)
      : impl_(std::move(impl)) {}

  [[nodiscard]] SysResult<AudioVolume> volume() const;
  // The sessions in the order of the endpoint's session enumerator; one the
  // enumerator cannot hand out, or without a session control, is left out.
  [[nodiscard]] SysResult<std::vector<AudioSession>> sessions() const;

 private:
  std::shared_ptr<detail::AudioEndpointImpl> impl_;
};

// The device enumerator (IMMDeviceEnumerator).
class AudioDevices {
 public:
  [[nodiscard]] static SysResult<AudioDevices> open();

  // The default endpoint of `flow` in the console role; kHresultElementNotFound
  // when there is none.
  [[nodiscard]] SysResult<AudioEndpoint> default_endpoint(AudioFlow flow) const;
  [[nodiscard]] SysResult<std::vector<AudioEndpoint>> active_render_endpoints() const;

 private:
  explicit AudioDevices(std::shared_ptr<detail::AudioDevicesImpl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<detail::AudioDevicesImpl> impl_;
};

}  // namespace tw::platform
