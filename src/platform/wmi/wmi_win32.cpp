#include <windows.h>

#include <objbase.h>
#include <oleauto.h>
#include <wbemcli.h>

#include <optional>
#include <string>
#include <utility>

#include "platform/com/com.h"
#include "platform/detail/com_win32.h"
#include "platform/detail/handles_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/wmi/wmi.h"

namespace tw::platform {
namespace {

constexpr long kNextTimeoutMs = 5000;

using detail::Com;
using detail::Variant;

class Bstr {
 public:
  explicit Bstr(const wchar_t* text) : b_(::SysAllocString(text)) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  ~Bstr() { ::SysFreeString(b_); }
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

Error com_error(HRESULT hr, std::string_view what) {
  return Error(ErrorCode::kIo, std::string(what) + " failed (HRESULT " +
                                   std::to_string(static_cast<std::uint32_t>(hr)) + ")");
}

// The "DISPLAY\<hardware id>\" prefix of the monitor's WMI instances, from
// the device id of the monitor on the display device.
std::optional<std::wstring> instance_prefix(Monitor monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(detail::to_hmonitor(monitor), &info)) return std::nullopt;
  DISPLAY_DEVICEW device{};
  device.cb = sizeof device;
  if (!::EnumDisplayDevicesW(info.szDevice, 0, &device, 0)) return std::nullopt;
  // "MONITOR\BOE0812\{…}\0001"
  const std::wstring id = device.DeviceID;
  const auto first = id.find(L'\\');
  const auto second = first == std::wstring::npos ? first : id.find(L'\\', first + 1);
  if (second == std::wstring::npos) return std::nullopt;
  return L"DISPLAY\\" + id.substr(first + 1, second - first - 1) + L"\\";
}

bool has_prefix(const wchar_t* name, const std::wstring& prefix) {
  return name != nullptr && ::_wcsnicmp(name, prefix.c_str(), prefix.size()) == 0;
}

std::optional<std::uint32_t> as_uint(VARIANT* v) {
  switch (v->vt) {
    case VT_UI1:
      return v->bVal;
    case VT_I4:
      return v->lVal < 0 ? std::nullopt : std::optional<std::uint32_t>(v->lVal);
    case VT_UI4:
      return v->ulVal;
    default:
      return std::nullopt;
  }
}

// The root\WMI services.
Result<void> connect(Com<IWbemServices>& services) {
  Com<IWbemLocator> locator;
  HRESULT hr = ::CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWbemLocator, reinterpret_cast<void**>(locator.out()));
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Create the WMI locator"));
  const Bstr ns(L"root\\WMI");
  hr = locator->ConnectServer(ns.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                              services.out());
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Connect to root\\WMI"));
  hr = ::CoSetProxyBlanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                           RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Set the WMI proxy blanket"));
  return {};
}

// Calls `take(object)` for the class's objects until it answers true; false
// when none did.
template <typename Take>
Result<bool> each_object(IWbemServices* services, const wchar_t* query, Take take) {
  const Bstr language(L"WQL");
  const Bstr text(query);
  Com<IEnumWbemClassObject> objects;
  HRESULT hr = services->ExecQuery(language.get(), text.get(),
                                   WBEM_FLAG_RETURN_IMMEDIATELY | WBEM_FLAG_FORWARD_ONLY, nullptr,
                                   objects.out());
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Query WMI"));
  for (;;) {
    Com<IWbemClassObject> object;
    ULONG returned = 0;
    hr = objects->Next(kNextTimeoutMs, 1, object.out(), &returned);
    if (FAILED(hr)) return std::unexpected(com_error(hr, "Read a WMI object"));
    if (returned != 1) return false;
    if (take(object.get())) return true;
  }
}

bool instance_matches(IWbemClassObject* object, const std::wstring& prefix) {
  Variant name;
  return SUCCEEDED(object->Get(L"InstanceName", 0, name.get(), nullptr, nullptr)) &&
         name.get()->vt == VT_BSTR && has_prefix(name.get()->bstrVal, prefix);
}

Error no_instance() {
  return Error(ErrorCode::kNotFound, "WMI has no brightness instance for the monitor");
}

}  // namespace

Result<std::uint32_t> wmi_brightness(Monitor monitor) {
  const auto prefix = instance_prefix(monitor);
  if (!prefix) return std::unexpected(no_instance());
  const ComScope com(ComApartment::kMultithreaded);
  Com<IWbemServices> services;
  if (auto connected = connect(services); !connected) {
    return std::unexpected(std::move(connected.error()));
  }
  std::optional<std::uint32_t> current;
  auto found = each_object(
      services.get(), L"SELECT * FROM WmiMonitorBrightness", [&](IWbemClassObject* object) {
        if (!instance_matches(object, *prefix)) return false;
        Variant value;
        if (SUCCEEDED(object->Get(L"CurrentBrightness", 0, value.get(), nullptr, nullptr))) {
          current = as_uint(value.get());
        }
        return true;
      });
  if (!found) return std::unexpected(std::move(found.error()));
  if (!*found) return std::unexpected(no_instance());
  if (!current) return fail(ErrorCode::kIo, "CurrentBrightness is unreadable");
  return *current;
}

Result<void> set_wmi_brightness(Monitor monitor, std::uint8_t percent) {
  const auto prefix = instance_prefix(monitor);
  if (!prefix) return std::unexpected(no_instance());
  const ComScope com(ComApartment::kMultithreaded);
  Com<IWbemServices> services;
  if (auto connected = connect(services); !connected) {
    return std::unexpected(std::move(connected.error()));
  }
  std::wstring path;
  auto found = each_object(
      services.get(), L"SELECT * FROM WmiMonitorBrightnessMethods", [&](IWbemClassObject* object) {
        if (!instance_matches(object, *prefix)) return false;
        Variant value;
        if (SUCCEEDED(object->Get(L"__PATH", 0, value.get(), nullptr, nullptr)) &&
            value.get()->vt == VT_BSTR) {
          path = value.get()->bstrVal;
        }
        return true;
      });
  if (!found) return std::unexpected(std::move(found.error()));
  if (!*found || path.empty()) return std::unexpected(no_instance());

  const Bstr class_name(L"WmiMonitorBrightnessMethods");
  const Bstr method(L"WmiSetBrightness");
  Com<IWbemClassObject> klass;
  HRESULT hr = services->GetObject(class_name.get(), 0, nullptr, klass.out(), nullptr);
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Get WmiMonitorBrightnessMethods"));
  Com<IWbemClassObject> signature;
  hr = klass->GetMethod(method.get(), 0, signature.out(), nullptr);
  if (FAILED(hr) || signature.get() == nullptr) {
    return std::unexpected(com_error(hr, "Get WmiSetBrightness"));
  }
  Com<IWbemClassObject> params;
  hr = signature->SpawnInstance(0, params.out());
  if (FAILED(hr)) return std::unexpected(com_error(hr, "Make WmiSetBrightness parameters"));
  Variant timeout;
  timeout.get()->vt = VT_I4;
  timeout.get()->lVal = 0;
  Variant brightness;
  brightness.get()->vt = VT_UI1;
  brightness.get()->bVal = percent;
  if (FAILED(params->Put(L"Timeout", 0, timeout.get(), 0)) ||
      FAILED(params->Put(L"Brightness", 0, brightness.get(), 0))) {
    return fail(ErrorCode::kIo, "Fill WmiSetBrightness parameters failed");
  }
  const Bstr object_path(path.c_str());
  hr = services->ExecMethod(object_path.get(), method.get(), 0, nullptr, params.get(), nullptr,
                            nullptr);
  if (FAILED(hr)) return std::unexpected(com_error(hr, "WmiSetBrightness"));
  return {};
}

}  // namespace tw::platform
