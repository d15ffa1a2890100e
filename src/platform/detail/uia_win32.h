// The two UI Automation interfaces the password-field probe calls, declared
// from their documented IIDs and method orders (the compiler's headers have
// neither). Methods the probe never calls only hold their vtable slots.
// Windows builds only; private to the platform module.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <unknwn.h>

namespace tw::platform::detail::uia {

// COM interfaces have no virtual destructor: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// {ff48dba4-60ef-4201-aa87-54103eef594e}
inline constexpr CLSID kClsidAutomation = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
// {30cbe57d-d9d0-452a-ab13-7ac5ac4825ee}
inline constexpr IID kIidAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};

inline constexpr LONG kIsPasswordProperty = 30019;

struct IElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(LONG property, VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(LONG property, BOOL ignore_default,
                                                              VARIANT* value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValue(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPropertyValueEx(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPatternAs(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPatternAs(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPattern(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedPattern(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedParent(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCachedChildren(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentProcessId(int* pid) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentControlType(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentLocalizedControlType(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentName(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAcceleratorKey(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentAccessKey(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurrentHasKeyboardFocus(BOOL* focused) = 0;
};

struct IAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements(IElement* a, IElement* b, BOOL* same) = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint(void*) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(IElement** element) = 0;
};

#pragma GCC diagnostic pop

}  // namespace tw::platform::detail::uia
