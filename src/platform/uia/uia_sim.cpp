#include <mutex>

#include "platform/clock/desktop_clock.h"
#include "platform/detail/state.h"
#include "platform/uia/uia.h"

namespace tw::platform {

namespace detail {

// Counted in the desktop's live objects while it exists.
struct UiObject {
  UiObject() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.uia_objects;
  }
  ~UiObject() {
    if (State* s = live_state()) {
      std::lock_guard lock(s->mutex);
      --s->uia_objects;
    }
  }
  UiObject(const UiObject&) = delete;
  UiObject& operator=(const UiObject&) = delete;
};

struct UiAutomationImpl : UiObject {};

// A snapshot of the focused element as it was when asked for.
struct UiElementImpl : UiObject {
  explicit UiElementImpl(sim::UiElementSpec element) : spec(std::move(element)) {}
  sim::UiElementSpec spec;
};

}  // namespace detail

namespace {

std::optional<std::uint32_t> failure(sim::Api api) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return detail::take_code_failure(s, api);
}

}  // namespace

SysResult<std::uint32_t> UiElement::process_id() const {
  if (auto code = failure(sim::Api::kUiaProcessId)) return sys_fail(*code);
  return impl_->spec.pid;
}

SysResult<bool> UiElement::has_keyboard_focus() const {
  if (auto code = failure(sim::Api::kUiaHasFocus)) return sys_fail(*code);
  return impl_->spec.has_keyboard_focus;
}

SysResult<bool> UiElement::is_password() const {
  if (!impl_->spec.password) return sys_fail(0x80070057);
  return *impl_->spec.password;
}

SysResult<UiAutomation> UiAutomation::create() {
  if (auto code = failure(sim::Api::kUiAutomation)) return sys_fail(*code);
  return UiAutomation(std::make_shared<detail::UiAutomationImpl>());
}

SysResult<std::optional<UiElement>> UiAutomation::focused_element() const {
  std::uint32_t delay = 0;
  {
    auto& s = detail::state();
    std::lock_guard lock(s.mutex);
    delay = s.uia_delay_ms;
  }
  if (delay > 0) desktop_clock().sleep_for(std::chrono::milliseconds(delay));
  auto& s = detail::state();
  std::optional<sim::UiElementSpec> focused;
  {
    std::lock_guard lock(s.mutex);
    if (auto code = detail::take_code_failure(s, sim::Api::kUiaFocusedElement)) {
      return sys_fail(*code);
    }
    focused = s.focused_element;
  }
  if (!focused) return std::optional<UiElement>();
  return std::optional<UiElement>(
      UiElement(std::make_shared<detail::UiElementImpl>(std::move(*focused))));
}

SysResult<bool> UiAutomation::same_element(const UiElement& a, const UiElement& b) const {
  if (auto code = failure(sim::Api::kUiaCompare)) return sys_fail(*code);
  return a.impl_->spec.id == b.impl_->spec.id;
}

}  // namespace tw::platform
