// An owning pointer to a COM interface: released when dropped. Windows
// builds only; private to the platform module.
#pragma once

#include <objbase.h>
#include <unknwn.h>

#include <utility>

namespace tw::platform::detail {

template <typename T>
class Com {
 public:
  Com() = default;
  // Takes over a reference the caller owns.
  explicit Com(T* p) : p_(p) {}
  // Adds a reference of its own to a pointer somebody else owns.
  static Com retain(T* p) {
    if (p != nullptr) p->AddRef();
    return Com(p);
  }
  Com(Com&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Com& operator=(Com&& o) noexcept {
    if (this != &o) {
      reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() { reset(); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For calls that hand out a new reference: drops the old one first.
  T** out() {
    reset();
    return &p_;
  }
  void reset() {
    if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
  }

 private:
  T* p_ = nullptr;
};

// COM on this thread for one call, in `model`; taken down only when this
// call set it up.
class ComScope {
 public:
  explicit ComScope(DWORD model) : hr_(::CoInitializeEx(nullptr, model)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(hr_)) ::CoUninitialize();
  }

 private:
  HRESULT hr_;
};

}  // namespace tw::platform::detail
