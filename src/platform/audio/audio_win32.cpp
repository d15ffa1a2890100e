/*
 * Implements the audio interface over Core Audio's COM objects. AudioDevices::open() creates the
 * enumerator, which hands out devices; a device is activated for its volume or its session
 * manager, and a session control is queried for its own volume. The impl structs hold the COM
 * references, which copies of a handle share. A failing HRESULT goes back to the caller, except
 * that a single session that cannot be fetched is skipped.
 */
#include <windows.h>

#include <audioclient.h>
#include <audiopolicy.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include <utility>

#include "platform/audio/audio.h"
#include "platform/detail/com_win32.h"

namespace tw::platform {

namespace detail {

struct AudioDevicesImpl {
  Com<IMMDeviceEnumerator> enumerator;
};
struct AudioEndpointImpl {
  Com<IMMDevice> device;
};
struct AudioSessionImpl {
  Com<IAudioSessionControl2> control;
};
// One of the two is set.
struct AudioVolumeImpl {
  // AudioVolume's methods test this one first and otherwise dereference session without a check,
  // so an impl must not be handed out with both empty.
  Com<IAudioEndpointVolume> endpoint;
  Com<ISimpleAudioVolume> session;
};

}  // namespace detail

namespace {

using detail::Com;

// {BCDE0395-E52F-467C-8E3D-C4579291692E}
constexpr CLSID kClsidDeviceEnumerator = {
    0xbcde0395, 0xe52f, 0x467c, {0x8e, 0x3d, 0xc4, 0x57, 0x92, 0x91, 0x69, 0x2e}};

// HRESULT is signed and its failures are negative; the cast keeps the bits, so -2147023728 becomes
// 0x80070490.
std::unexpected<SystemError> failed(HRESULT hr) {
  return sys_fail(static_cast<std::uint32_t>(hr));
}

// Taking the interface id from T keeps it in step with the pointer's type, which the
// reinterpret_cast would not check.
template <typename T>
HRESULT query(IUnknown* from, Com<T>& to) {
  return from->QueryInterface(__uuidof(T), reinterpret_cast<void**>(to.out()));
}

// Pairs id and type as query() does. A device gives its volume and session manager through
// Activate and not through QueryInterface.
template <typename T>
HRESULT activate(IMMDevice* device, Com<T>& to) {
  return device->Activate(__uuidof(T), CLSCTX_ALL, nullptr, reinterpret_cast<void**>(to.out()));
}

AudioEndpoint endpoint_of(Com<IMMDevice> device) {
  auto impl = std::make_shared<detail::AudioEndpointImpl>();
  impl->device = std::move(device);
  return AudioEndpoint(std::move(impl));
}

}  // namespace

SysResult<float> AudioVolume::level() const {
  float level = 0;
  const HRESULT hr = impl_->endpoint ? impl_->endpoint->GetMasterVolumeLevelScalar(&level)
                                     : impl_->session->GetMasterVolume(&level);
  if (FAILED(hr)) return failed(hr);
  return level;
}

SysResult<void> AudioVolume::set_level(float level) {
  const HRESULT hr = impl_->endpoint ? impl_->endpoint->SetMasterVolumeLevelScalar(level, nullptr)
                                     : impl_->session->SetMasterVolume(level, nullptr);
  if (FAILED(hr)) return failed(hr);
  return {};
}

SysResult<bool> AudioVolume::muted() const {
  BOOL muted = FALSE;
  const HRESULT hr =
      impl_->endpoint ? impl_->endpoint->GetMute(&muted) : impl_->session->GetMute(&muted);
  if (FAILED(hr)) return failed(hr);
  // Any nonzero BOOL counts as muted, not just TRUE.
  return muted != FALSE;
}

SysResult<void> AudioVolume::set_muted(bool muted) {
  const BOOL value = muted ? TRUE : FALSE;
  const HRESULT hr = impl_->endpoint ? impl_->endpoint->SetMute(value, nullptr)
                                     : impl_->session->SetMute(value, nullptr);
  if (FAILED(hr)) return failed(hr);
  return {};
}

bool AudioSession::is_system_sounds() const {
  // Compared with S_OK because the answer "no" is S_FALSE, which SUCCEEDED would also accept.
  return impl_->control->IsSystemSoundsSession() == S_OK;
}

SysResult<AudioSessionState> AudioSession::state() const {
  ::AudioSessionState state = AudioSessionStateInactive;
  if (const HRESULT hr = impl_->control->GetState(&state); FAILED(hr)) return failed(hr);
  // The numbers agree on both sides: inactive 0, active 1, expired 2. The system's enum needs its
  // leading :: above, as the plain name finds this namespace's own.
  return static_cast<AudioSessionState>(state);
}

SysResult<std::uint32_t> AudioSession::process_id() const {
  DWORD pid = 0;
  // FAILED lets success codes other than S_OK through, so a session spanning several processes
  // still gives the id the system filled in.
  if (const HRESULT hr = impl_->control->GetProcessId(&pid); FAILED(hr)) return failed(hr);
  return static_cast<std::uint32_t>(pid);
}

SysResult<AudioVolume> AudioSession::volume() const {
  auto impl = std::make_shared<detail::AudioVolumeImpl>();
  // The session's own object answers for ISimpleAudioVolume. Filling only `session` is what steers
  // AudioVolume's methods to it.
  if (const HRESULT hr = query(impl_->control.get(), impl->session); FAILED(hr)) {
    return failed(hr);
  }
  return AudioVolume(std::move(impl));
}

SysResult<AudioVolume> AudioEndpoint::volume() const {
  auto impl = std::make_shared<detail::AudioVolumeImpl>();
  if (const HRESULT hr = activate(impl_->device.get(), impl->endpoint); FAILED(hr)) {
    return failed(hr);
  }
  return AudioVolume(std::move(impl));
}

SysResult<std::vector<AudioSession>> AudioEndpoint::sessions() const {
  Com<IAudioSessionManager2> manager;
  // The manager and the list are held for this call only; the returned handles keep their own
  // session controls.
  HRESULT hr = activate(impl_->device.get(), manager);
  if (FAILED(hr)) return failed(hr);
  Com<IAudioSessionEnumerator> list;
  if (hr = manager->GetSessionEnumerator(list.out()); FAILED(hr)) return failed(hr);
  int count = 0;
  if (hr = list->GetCount(&count); FAILED(hr)) return failed(hr);
  std::vector<AudioSession> out;
  for (int i = 0; i < count; ++i) {
    Com<IAudioSessionControl> session;
    // One bad session does not fail the list. The null test guards query(), which dereferences the
    // pointer.
    if (FAILED(list->GetSession(i, session.out())) || !session) continue;
    auto impl = std::make_shared<detail::AudioSessionImpl>();
    // The process id and the system sounds test come with IAudioSessionControl2, not with the
    // interface the list hands out.
    if (FAILED(query(session.get(), impl->control))) continue;
    out.emplace_back(std::move(impl));
  }
  return out;
}

SysResult<AudioDevices> AudioDevices::open() {
  auto impl = std::make_shared<detail::AudioDevicesImpl>();
  // COM must be initialised on this thread first, otherwise this fails and its HRESULT is
  // returned.
  const HRESULT hr = ::CoCreateInstance(kClsidDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER,
                                        __uuidof(IMMDeviceEnumerator),
                                        reinterpret_cast<void**>(impl->enumerator.out()));
  if (FAILED(hr)) return failed(hr);
  return AudioDevices(std::move(impl));
}

SysResult<AudioEndpoint> AudioDevices::default_endpoint(AudioFlow flow) const {
  Com<IMMDevice> device;
  const HRESULT hr = impl_->enumerator->GetDefaultAudioEndpoint(
      flow == AudioFlow::kRender ? eRender : eCapture, eConsole, device.out());
  if (FAILED(hr)) return failed(hr);
  return endpoint_of(std::move(device));
}

SysResult<std::vector<AudioEndpoint>> AudioDevices::active_render_endpoints() const {
  Com<IMMDeviceCollection> devices;
  HRESULT hr = impl_->enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, devices.out());
  if (FAILED(hr)) return failed(hr);
  UINT count = 0;
  if (hr = devices->GetCount(&count); FAILED(hr)) return failed(hr);
  std::vector<AudioEndpoint> out;
  for (UINT i = 0; i < count; ++i) {
    Com<IMMDevice> device;
    // Unlike in sessions(), one device that cannot be fetched fails the whole call, and those
    // collected so far are dropped.
    if (hr = devices->Item(i, device.out()); FAILED(hr)) return failed(hr);
    out.push_back(endpoint_of(std::move(device)));
  }
  return out;
}

}  // namespace tw::platform
