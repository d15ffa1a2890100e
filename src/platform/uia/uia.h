// UI Automation: the automation object, the element that has the keyboard
// focus, comparing two elements, and the few properties of an element the
// password-field probe reads. A failing call gives the system's HRESULT.
// Objects are the calling thread's, used inside its COM apartment
// (platform/com); copies share the system's object.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/types/system_error.h"

namespace tw::platform {

namespace detail {
struct UiAutomationImpl;
struct UiElementImpl;
}  // namespace detail

class UiElement {
 public:
  explicit UiElement(std::shared_ptr<detail::UiElementImpl> impl) : impl_(std::move(impl)) {}

  [[nodiscard]] SysResult<std::uint32_t> process_id() const;
  [[nodiscard]] SysResult<bool> has_keyboard_focus() const;
  // The IsPassword property (read ignoring the default value) as a bool.
  [[nodiscard]] SysResult<bool> is_password() const;

 private:
  friend class UiAutomation;
  std::shared_ptr<detail::UiElementImpl> impl_;
};

class UiAutomation {
 public:
  // CoCreateInstance of the automation class.
  [[nodiscard]] static SysResult<UiAutomation> create();

  // None when nothing has the focus.
  [[nodiscard]] SysResult<std::optional<UiElement>> focused_element() const;
  // CompareElements: whether both stand for the same element.
  [[nodiscard]] SysResult<bool> same_element(const UiElement& a, const UiElement& b) const;

 private:
  explicit UiAutomation(std::shared_ptr<detail::UiAutomationImpl> impl) : impl_(std::move(impl)) {}
  std::shared_ptr<detail::UiAutomationImpl> impl_;
};

}  // namespace tw::platform
