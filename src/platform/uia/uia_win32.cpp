#include <windows.h>

#include <oleauto.h>

#include <utility>

#include "platform/detail/com_win32.h"
#include "platform/detail/uia_win32.h"
#include "platform/uia/uia.h"

namespace tw::platform {

namespace detail {

struct UiAutomationImpl {
  Com<uia::IAutomation> automation;
};
struct UiElementImpl {
  Com<uia::IElement> element;
};

}  // namespace detail

namespace {

using detail::Com;
using detail::Variant;

constexpr std::uint32_t kHresultInvalidArg = 0x80070057;

std::unexpected<SystemError> failed(HRESULT hr) {
  return sys_fail(static_cast<std::uint32_t>(hr));
}

using VariantToBooleanFn = HRESULT(WINAPI*)(const VARIANT&, BOOL*);

// propsys.dll's VariantToBoolean, looked up once; null on a system without it.
VariantToBooleanFn variant_to_boolean() {
  static const VariantToBooleanFn found = [] {
    const HMODULE dll = ::LoadLibraryW(L"propsys.dll");
    if (dll == nullptr) return VariantToBooleanFn{};
    return reinterpret_cast<VariantToBooleanFn>(
        reinterpret_cast<void*>(::GetProcAddress(dll, "VariantToBoolean")));
  }();
  return found;
}

}  // namespace

SysResult<std::uint32_t> UiElement::process_id() const {
  int pid = 0;
  if (const HRESULT hr = impl_->element->get_CurrentProcessId(&pid); FAILED(hr)) return failed(hr);
  return static_cast<std::uint32_t>(pid);
}

SysResult<bool> UiElement::has_keyboard_focus() const {
  BOOL focused = FALSE;
  if (const HRESULT hr = impl_->element->get_CurrentHasKeyboardFocus(&focused); FAILED(hr)) {
    return failed(hr);
  }
  return focused != FALSE;
}

SysResult<bool> UiElement::is_password() const {
  Variant value;
  HRESULT hr = impl_->element->GetCurrentPropertyValueEx(detail::uia::kIsPasswordProperty, TRUE,
                                                         value.get());
  if (FAILED(hr)) return failed(hr);
  const VariantToBooleanFn convert = variant_to_boolean();
  if (convert == nullptr) return sys_fail(kHresultInvalidArg);
  BOOL password = FALSE;
  if (hr = convert(*value.get(), &password); FAILED(hr)) return failed(hr);
  return password != FALSE;
}

SysResult<UiAutomation> UiAutomation::create() {
  auto impl = std::make_shared<detail::UiAutomationImpl>();
  const HRESULT hr = ::CoCreateInstance(detail::uia::kClsidAutomation, nullptr,
                                        CLSCTX_INPROC_SERVER, detail::uia::kIidAutomation,
                                        reinterpret_cast<void**>(impl->automation.out()));
  if (FAILED(hr)) return failed(hr);
  return UiAutomation(std::move(impl));
}

SysResult<std::optional<UiElement>> UiAutomation::focused_element() const {
  auto impl = std::make_shared<detail::UiElementImpl>();
  if (const HRESULT hr = impl_->automation->GetFocusedElement(impl->element.out()); FAILED(hr)) {
    return failed(hr);
  }
  if (!impl->element) return std::optional<UiElement>();
  return std::optional<UiElement>(UiElement(std::move(impl)));
}

SysResult<bool> UiAutomation::same_element(const UiElement& a, const UiElement& b) const {
  BOOL same = FALSE;
  if (const HRESULT hr =
          impl_->automation->CompareElements(a.impl_->element.get(), b.impl_->element.get(), &same);
      FAILED(hr)) {
    return failed(hr);
  }
  return same != FALSE;
}

}  // namespace tw::platform
