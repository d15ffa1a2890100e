/*
 * Shows and hides toasts through the Windows Runtime, whose entry points are looked up in
 * combase.dll at run time. Creating a toast parses its XML and touches no system object; showing
 * it joins the thread to the runtime, makes a notifier for the application id, builds a system
 * toast from the stored XML and hooks up two event handlers. The system toast of a successful show
 * is kept in the shared toast state, from which a hide takes it again. Events come back through
 * handlers that hold that state weakly and copy the program's callback under its mutex before
 * calling it.
 */
#include <windows.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "platform/detail/com_win32.h"
#include "platform/detail/system_win32.h"
#include "platform/detail/toast_common.h"
#include "platform/detail/winrt_toast_win32.h"
#include "platform/toast/toast.h"

namespace tw::platform {

namespace detail {

// The shared state behind a Toast. It holds the system's toast, which holds the event handlers,
// which refer back here through weak pointers; a strong pointer there would close a cycle that
// keeps all of them alive.
struct ToastImpl : ToastCommon {
  // The system's toast of the last show, which a hide takes down; under the
  // mutex.
  Com<winrt::IToastNotification> shown;
};

// The conversion to the base needs the complete ToastImpl, so it is done here, where the struct is
// defined.
ToastCommon& toast_common(ToastImpl& impl) {
  return impl;
}

namespace winrt {

// Gives the table of runtime functions, or null when the library or one of its functions is
// missing. Initialising the static is thread-safe, and a null result is kept like a good one, so a
// failed lookup is not tried again.
const Runtime* runtime() {
  // Looked up once; the library stays loaded for the process.
  static const Runtime* const found = []() -> const Runtime* {
    const HMODULE dll = ::LoadLibraryW(L"combase.dll");
    if (dll == nullptr) return nullptr;
    static Runtime rt;
    // Writes the address into the function pointer it is given. As fn is a reference, decltype(fn)
    // is one too and has to be stripped before it can be the target of the cast.
    auto find = [dll](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
          reinterpret_cast<void*>(::GetProcAddress(dll, name)));
      return fn != nullptr;
    };
    // The chain stops at the first name not found, leaving later pointers unset; that is why the
    // table is given out only when all six were found.
    const bool all = find(rt.initialize, "RoInitialize") &&
                     find(rt.get_activation_factory, "RoGetActivationFactory") &&
                     find(rt.activate_instance, "RoActivateInstance") &&
                     find(rt.create_string, "WindowsCreateString") &&
                     find(rt.delete_string, "WindowsDeleteString") &&
                     find(rt.string_buffer, "WindowsGetStringRawBuffer");
    return all ? &rt : nullptr;
  }();
  return found;
}

}  // namespace winrt
}  // namespace detail

namespace {

using detail::Com;
using detail::ToastImpl;
namespace rt = detail::winrt;

// Kept unsigned because these codes have their top bit set: as a signed 32-bit HRESULT, 0x80070490
// is negative, which is what FAILED tests for.
constexpr std::uint32_t kHresultNotFound = 0x80070490;  // ERROR_NOT_FOUND
constexpr std::uint32_t kHresultInvalidArg = 0x80070057;
constexpr std::uint32_t kHresultPointer = 0x80004003;
constexpr std::uint32_t kHresultNoRuntime = 0x80040154;  // REGDB_E_CLASSNOTREG

// Returning std::unexpected rather than a Result lets functions with different value types return
// the same expression.
std::unexpected<Error> failed(HRESULT hr, std::string_view what) {
  return std::unexpected(hresult_error(static_cast<std::uint32_t>(hr), what));
}

// The runtime for this thread. Joins the multithreaded apartment, or stays
// in the one the thread is in already; never left, as the runtime's objects
// may outlive any one call.
Result<const rt::Runtime*> runtime_here() {
  const rt::Runtime* r = rt::runtime();
  if (r == nullptr) {
    return failed(static_cast<HRESULT>(kHresultNoRuntime), "the system has no Windows Runtime");
  }
  (void)r->initialize(RO_INIT_MULTITHREADED);
  return r;
}

// Asks the runtime for the manager's static interface, then that interface for a notifier bound to
// the application id. Show and hide both call this afresh, since ToastNotifier stores just the id.
Result<Com<rt::IToastNotifier>> system_notifier(const rt::Runtime& r, std::string_view app_id) {
  const rt::String cls(r, rt::kToastNotificationManagerClass);
  Com<rt::IToastNotificationManagerStatics> statics;
  HRESULT hr = r.get_activation_factory(cls.get(), rt::kIidToastNotificationManagerStatics,
                                        reinterpret_cast<void**>(statics.out()));
  if (FAILED(hr)) return failed(hr, "the system has no toast notifications");
  const rt::String id(r, detail::to_wide(app_id));
  Com<rt::IToastNotifier> notifier;
  hr = statics->CreateToastNotifierWithId(id.get(), notifier.out());
  if (FAILED(hr)) return failed(hr, "making the toast notifier");
  return notifier;
}

// COM interfaces have no virtual destructor: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The toast's events, kept by the system's toast; they reach the program's
// handlers for as long as it holds the toast.
template <typename Interface, const IID& kIid>
class Handler : public Interface {
 public:
  // Starts with a count of one, which stands for the reference of whoever called new.
  explicit Handler(std::weak_ptr<ToastImpl> toast) : toast_(std::move(toast)) {}
  // Virtual so that the delete in Release, which sees a Handler, destroys the derived handler as
  // well.
  virtual ~Handler() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    // IAgileObject has no methods of its own; answering to it tells COM that the handler may be
    // called directly from any apartment, without a proxy. Events can therefore arrive on a thread
    // other than the one that showed the toast.
    if (iid == kIid || iid == __uuidof(IUnknown) || iid == IID_IAgileObject) {
      AddRef();
      *object = this;
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++count_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count goes into a local because the object may be gone after the next line, when
    // count_ can no longer be read.
    const ULONG left = --count_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  std::shared_ptr<ToastImpl> toast() const { return toast_.lock(); }

 private:
  std::weak_ptr<ToastImpl> toast_;
  std::atomic<ULONG> count_{1};
};

class ActivatedHandler final : public Handler<rt::IActivatedHandler, rt::kIidActivatedHandler> {
 public:
  using Handler::Handler;
  HRESULT STDMETHODCALLTYPE Invoke(rt::IToastNotification*, IInspectable* args) override {
    auto impl = toast();
    // The program has dropped the toast, so there is nobody to tell; the event still counts as
    // handled.
    if (!impl) return S_OK;
    std::string arguments;
    Com<rt::IToastActivatedEventArgs> activated;
    // The arguments arrive as a plain IInspectable and must be asked for the activation interface.
    // If that fails, the handler below still runs, with an empty string.
    if (args != nullptr &&
        SUCCEEDED(args->QueryInterface(rt::kIidToastActivatedEventArgs,
                                       reinterpret_cast<void**>(activated.out())))) {
      HSTRING text = nullptr;
      // A null HSTRING is the runtime's form of the empty string, so it needs neither reading nor
      // deleting.
      if (SUCCEEDED(activated->get_Arguments(&text)) && text != nullptr) {
        const rt::Runtime* r = rt::runtime();
        UINT32 length = 0;
        const wchar_t* units = r->string_buffer(text, &length);
        arguments = detail::from_wide(std::wstring_view(units, length));
        // The getter hands over ownership of the string. It is deleted after the conversion, as
        // units points into its buffer.
        r->delete_string(text);
      }
    }
    ToastActivated handler;
    {
      // The callback is copied under the lock and called after it is released: a callback that
      // hides this toast takes the same mutex and would otherwise deadlock.
      std::lock_guard lock(impl->mutex);
      handler = impl->activated;
    }
    if (handler) handler(arguments);
    return S_OK;
  }
};

class DismissedHandler final : public Handler<rt::IDismissedHandler, rt::kIidDismissedHandler> {
 public:
  using Handler::Handler;
  HRESULT STDMETHODCALLTYPE Invoke(rt::IToastNotification*,
                                   rt::IToastDismissedEventArgs* args) override {
    auto impl = toast();
    if (!impl) return S_OK;
    INT32 reason = 0;
    if (args == nullptr || FAILED(args->get_Reason(&reason))) return S_OK;
    static constexpr ToastDismissReason kReasons[] = {ToastDismissReason::kUserCanceled,
                                                      ToastDismissReason::kApplicationHidden,
                                                      ToastDismissReason::kTimedOut};
    // The reason indexes the table, so it is checked first: 2 gives kTimedOut, while 3 is dropped
    // without calling the handler.
    if (reason < 0 || reason > 2) return S_OK;
    ToastDismissed handler;
    {
      std::lock_guard lock(impl->mutex);
      handler = impl->dismissed;
    }
    if (handler) handler(kReasons[reason]);
    return S_OK;
  }
};

#pragma GCC diagnostic pop

// The system's toast of the document, with our handlers.
Result<Com<rt::IToastNotification>> system_toast(const rt::Runtime& r,
                                                 const std::shared_ptr<ToastImpl>& impl,
                                                 bool suppress_popup) {
  const rt::String xml_class(r, rt::kXmlDocumentClass);
  // One document object is used through two interfaces: IXmlDocumentIO to load the text, then
  // IXmlDocument to pass it to the toast factory.
  Com<IInspectable> instance;
  HRESULT hr = r.activate_instance(xml_class.get(), instance.out());
  if (FAILED(hr)) return failed(hr, "making the toast's XML document");
  Com<rt::IXmlDocumentIO> io;
  hr = instance->QueryInterface(rt::kIidXmlDocumentIO, reinterpret_cast<void**>(io.out()));
  if (FAILED(hr)) return failed(hr, "reading the toast's XML document");
  const rt::String xml(r, detail::to_wide(impl->xml));
  hr = io->LoadXml(xml.get());
  if (FAILED(hr)) return failed(hr, "loading the toast's XML");
  Com<rt::IXmlDocument> document;
  hr = instance->QueryInterface(rt::kIidXmlDocument, reinterpret_cast<void**>(document.out()));
  if (FAILED(hr)) return failed(hr, "reading the toast's XML document");

  const rt::String toast_class(r, rt::kToastNotificationClass);
  Com<rt::IToastNotificationFactory> factory;
  hr = r.get_activation_factory(toast_class.get(), rt::kIidToastNotificationFactory,
                                reinterpret_cast<void**>(factory.out()));
  if (FAILED(hr)) return failed(hr, "the system has no toast notifications");
  Com<rt::IToastNotification> toast;
  hr = factory->CreateToastNotification(document.get(), toast.out());
  if (FAILED(hr)) return failed(hr, "making the toast");
  // The setting lives on a newer interface of the toast. If the system lacks it, the show fails
  // instead of popping up a toast that was meant to be silent.
  if (suppress_popup) {
    Com<rt::IToastNotification2> second;
    hr = toast->QueryInterface(rt::kIidToastNotification2, reinterpret_cast<void**>(second.out()));
    if (SUCCEEDED(hr)) hr = second->put_SuppressPopup(true);
    if (FAILED(hr)) return failed(hr, "filing the toast without a popup");
  }
  // Both registrations write to this token and it is then dropped, as the handlers are not removed
  // one by one but go with the system's toast.
  EventRegistrationToken token{};
  const Com<ActivatedHandler> activated(new ActivatedHandler(impl));
  hr = toast->add_Activated(activated.get(), &token);
  if (FAILED(hr)) return failed(hr, "listening to the toast");
  const Com<DismissedHandler> dismissed(new DismissedHandler(impl));
  hr = toast->add_Dismissed(dismissed.get(), &token);
  if (FAILED(hr)) return failed(hr, "listening to the toast");
  return toast;
}

}  // namespace

Result<Toast> create_toast(std::string_view xml) {
  // Parsing comes first, so a malformed document uses up no id.
  auto document = detail::parse_toast_document(xml);
  if (!document) return std::unexpected(document.error());
  // Numbers for records, as the simulation's desktop gives them.
  static std::atomic<std::uint64_t> next_id{1};
  auto impl = std::make_shared<ToastImpl>();
  impl->id = next_id.fetch_add(1);
  // Both forms are kept: the text is what system_toast loads into the system's own XML document.
  impl->xml = std::string(xml);
  impl->document = std::move(*document);
  Toast toast;
  toast.impl_ = std::move(impl);
  return toast;
}

Result<ToastNotifier> create_toast_notifier(std::string_view app_id) {
  if (app_id.empty())
    return std::unexpected(hresult_error(kHresultInvalidArg, "no application id"));
  auto r = runtime_here();
  if (!r) return std::unexpected(r.error());
  // The notifier is made and thrown away, so that an id the system refuses is reported here and
  // not at the first show.
  if (auto n = system_notifier(**r, app_id); !n) return std::unexpected(n.error());
  ToastNotifier notifier;
  notifier.app_id_ = std::string(app_id);
  return notifier;
}

Result<void> ToastNotifier::show(const Toast& toast) const {
  if (!toast) return std::unexpected(hresult_error(kHresultPointer, "no toast"));
  auto r = runtime_here();
  if (!r) return std::unexpected(r.error());
  auto notifier = system_notifier(**r, app_id_);
  if (!notifier) return std::unexpected(notifier.error());
  auto made = system_toast(**r, toast.impl_, toast.suppress_popup());
  if (!made) return std::unexpected(made.error());
  if (const HRESULT hr = (*notifier)->Show(made->get()); FAILED(hr)) {
    return failed(hr, "showing the toast");
  }
  // Stored after Show has succeeded, so a failed show leaves the previous system toast in place
  // for hide.
  std::lock_guard lock(toast.impl_->mutex);
  toast.impl_->shown = std::move(*made);
  return {};
}

Result<void> ToastNotifier::hide(const Toast& toast) const {
  if (!toast) return std::unexpected(hresult_error(kHresultPointer, "no toast"));
  auto r = runtime_here();
  if (!r) return std::unexpected(r.error());
  auto notifier = system_notifier(**r, app_id_);
  if (!notifier) return std::unexpected(notifier.error());
  Com<rt::IToastNotification> shown;
  {
    // Moved out under the lock, with Hide called after it is released, because the Dismissed
    // handler takes this mutex too.
    std::lock_guard lock(toast.impl_->mutex);
    shown = std::move(toast.impl_->shown);
  }
  if (!shown) return std::unexpected(hresult_error(kHresultNotFound, "the toast is not shown"));
  // The system tells the toast's Dismissed handler itself.
  if (const HRESULT hr = (*notifier)->Hide(shown.get()); FAILED(hr)) {
    return failed(hr, "hiding the toast");
  }
  return {};
}

}  // namespace tw::platform
