// The few Windows Runtime interfaces toasts need, declared from their
// documented IIDs and method orders (the compiler ships no projection of
// Windows.UI.Notifications or Windows.Data.Xml.Dom), and the runtime's entry
// points, looked up in combase.dll when first needed so that a system
// without them still starts. Windows builds only; private to the platform
// module.
#pragma once

#include <windows.h>

#include <eventtoken.h>
#include <hstring.h>
#include <inspectable.h>
#include <roapi.h>
#include <winstring.h>

#include <string_view>

namespace tw::platform::detail::winrt {

// COM interfaces have no virtual destructor: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// {f7f3a506-1e87-42d6-bcfb-b8c809fa5494}
inline constexpr IID kIidXmlDocument = {
    0xf7f3a506, 0x1e87, 0x42d6, {0xbc, 0xfb, 0xb8, 0xc8, 0x09, 0xfa, 0x54, 0x94}};
// {6cd0e74e-ee65-4489-9ebf-ca43e87ba637}
inline constexpr IID kIidXmlDocumentIO = {
    0x6cd0e74e, 0xee65, 0x4489, {0x9e, 0xbf, 0xca, 0x43, 0xe8, 0x7b, 0xa6, 0x37}};
// {50ac103f-d235-4598-bbef-98fe4d1a3ad4}
inline constexpr IID kIidToastNotificationManagerStatics = {
    0x50ac103f, 0xd235, 0x4598, {0xbb, 0xef, 0x98, 0xfe, 0x4d, 0x1a, 0x3a, 0xd4}};
// {04124b20-82c6-4229-b109-fd9ed4662b53}
inline constexpr IID kIidToastNotificationFactory = {
    0x04124b20, 0x82c6, 0x4229, {0xb1, 0x09, 0xfd, 0x9e, 0xd4, 0x66, 0x2b, 0x53}};
// {9dfb9fd1-143a-490e-90bf-b9fba7132de7}
inline constexpr IID kIidToastNotification2 = {
    0x9dfb9fd1, 0x143a, 0x490e, {0x90, 0xbf, 0xb9, 0xfb, 0xa7, 0x13, 0x2d, 0xe7}};
// {e3bf92f3-c197-436f-8265-0625824f8dac}
inline constexpr IID kIidToastActivatedEventArgs = {
    0xe3bf92f3, 0xc197, 0x436f, {0x82, 0x65, 0x06, 0x25, 0x82, 0x4f, 0x8d, 0xac}};
// ITypedEventHandler<ToastNotification, Object>: {ab54de2d-97d9-5528-b6ad-105afe156530}
inline constexpr IID kIidActivatedHandler = {
    0xab54de2d, 0x97d9, 0x5528, {0xb6, 0xad, 0x10, 0x5a, 0xfe, 0x15, 0x65, 0x30}};
// ITypedEventHandler<ToastNotification, ToastDismissedEventArgs>:
// {61c2402f-0ed0-5a18-ab69-59f4aa99a368}
inline constexpr IID kIidDismissedHandler = {
    0x61c2402f, 0x0ed0, 0x5a18, {0xab, 0x69, 0x59, 0xf4, 0xaa, 0x99, 0xa3, 0x68}};

inline constexpr std::wstring_view kXmlDocumentClass = L"Windows.Data.Xml.Dom.XmlDocument";
inline constexpr std::wstring_view kToastNotificationClass =
    L"Windows.UI.Notifications.ToastNotification";
inline constexpr std::wstring_view kToastNotificationManagerClass =
    L"Windows.UI.Notifications.ToastNotificationManager";

// Only passed along: its methods are not called.
struct IXmlDocument : IInspectable {};

struct IXmlDocumentIO : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE LoadXml(HSTRING xml) = 0;
  virtual HRESULT STDMETHODCALLTYPE LoadXmlWithSettings(HSTRING xml, IInspectable* settings) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveToFileAsync(IInspectable* file, IInspectable** op) = 0;
};

struct IToastNotification;

struct IActivatedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IToastNotification* sender, IInspectable* args) = 0;
};

struct IToastDismissedEventArgs : IInspectable {
  // ToastDismissalReason: 0 UserCanceled, 1 ApplicationHidden, 2 TimedOut.
  virtual HRESULT STDMETHODCALLTYPE get_Reason(INT32* reason) = 0;
};

struct IDismissedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(IToastNotification* sender,
                                           IToastDismissedEventArgs* args) = 0;
};

struct IToastActivatedEventArgs : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Arguments(HSTRING* arguments) = 0;
};

struct IToastNotification : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE get_Content(IXmlDocument** content) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_ExpirationTime(IInspectable* time) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ExpirationTime(IInspectable** time) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Dismissed(IDismissedHandler* handler,
                                                  EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Dismissed(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Activated(IActivatedHandler* handler,
                                                  EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Activated(EventRegistrationToken token) = 0;
  virtual HRESULT STDMETHODCALLTYPE add_Failed(IUnknown* handler,
                                               EventRegistrationToken* token) = 0;
  virtual HRESULT STDMETHODCALLTYPE remove_Failed(EventRegistrationToken token) = 0;
};

struct IToastNotification2 : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE put_Tag(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Tag(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Group(HSTRING value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Group(HSTRING* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_SuppressPopup(boolean value) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_SuppressPopup(boolean* value) = 0;
};

struct IToastNotificationFactory : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotification(IXmlDocument* content,
                                                            IToastNotification** toast) = 0;
};

struct IToastNotifier : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE Show(IToastNotification* toast) = 0;
  virtual HRESULT STDMETHODCALLTYPE Hide(IToastNotification* toast) = 0;
  // The scheduling methods that follow are not declared: never called.
};

struct IToastNotificationManagerStatics : IInspectable {
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotifier(IToastNotifier** notifier) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateToastNotifierWithId(HSTRING app_id,
                                                              IToastNotifier** notifier) = 0;
};

#pragma GCC diagnostic pop

// The runtime's functions, from combase.dll.
struct Runtime {
  decltype(&::RoInitialize) initialize = nullptr;
  decltype(&::RoGetActivationFactory) get_activation_factory = nullptr;
  decltype(&::RoActivateInstance) activate_instance = nullptr;
  decltype(&::WindowsCreateString) create_string = nullptr;
  decltype(&::WindowsDeleteString) delete_string = nullptr;
  decltype(&::WindowsGetStringRawBuffer) string_buffer = nullptr;
};

// The runtime once found, or null on a system without it. Any thread.
const Runtime* runtime();

// A string of the runtime, deleted when dropped.
class String {
 public:
  String(const Runtime& rt, std::wstring_view text) : rt_(rt) {
    if (FAILED(rt.create_string(text.data(), static_cast<UINT32>(text.size()), &s_))) s_ = nullptr;
  }
  String(const String&) = delete;
  String& operator=(const String&) = delete;
  ~String() {
    if (s_ != nullptr) rt_.delete_string(s_);
  }
  HSTRING get() const { return s_; }

 private:
  const Runtime& rt_;
  HSTRING s_ = nullptr;
};

}  // namespace tw::platform::detail::winrt
