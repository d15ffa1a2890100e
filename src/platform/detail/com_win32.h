// An owning pointer to a COM interface, released when dropped, and a VARIANT
// cleared when dropped. Windows builds only; private to the platform module.
#pragma once

#include <oleauto.h>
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

class Variant {
 public:
  Variant() { ::VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { ::VariantClear(&v_); }
  VARIANT* get() { return &v_; }

 private:
  VARIANT v_;
};

}  // namespace tw::platform::detail
