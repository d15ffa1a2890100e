#include <windows.h>

#include <exdisp.h>
#include <objbase.h>
#include <oleauto.h>
#include <servprov.h>
#include <shlguid.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <array>
#include <string>

#include "platform/com/com.h"
#include "platform/detail/com_win32.h"
#include "platform/detail/handles_win32.h"
#include "platform/shell/shell_folder.h"
#include "platform/text/utf16.h"

namespace tw::platform {
namespace {

using detail::Com;

// The active view of the browser item `index` of the collection when its
// window is `top` and its view shows; null otherwise.
Com<IShellView> visible_view_of(IShellWindows* windows, long index, HWND top) {
  VARIANT which;
  ::VariantInit(&which);
  which.vt = VT_I4;
  which.lVal = index;
  Com<IDispatch> item;
  if (FAILED(windows->Item(which, item.out())) || !item) return {};
  Com<IWebBrowserApp> browser;
  if (FAILED(item->QueryInterface(IID_IWebBrowserApp, reinterpret_cast<void**>(browser.out())))) {
    return {};
  }
  SHANDLE_PTR handle = 0;
  if (FAILED(browser->get_HWND(&handle)) || reinterpret_cast<HWND>(handle) != top) return {};
  Com<IServiceProvider> services;
  if (FAILED(browser->QueryInterface(IID_IServiceProvider,
                                     reinterpret_cast<void**>(services.out())))) {
    return {};
  }
  Com<IShellBrowser> shell_browser;
  if (FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser,
                                    reinterpret_cast<void**>(shell_browser.out())))) {
    return {};
  }
  Com<IShellView> view;
  if (FAILED(shell_browser->QueryActiveShellView(view.out())) || !view) return {};
  HWND view_window = nullptr;
  if (FAILED(view->GetWindow(&view_window)) || ::IsWindowVisible(view_window) == FALSE) return {};
  return view;
}

std::optional<std::string> folder_path(IShellView* view) {
  Com<IFolderView> folder_view;
  if (FAILED(view->QueryInterface(IID_IFolderView, reinterpret_cast<void**>(folder_view.out())))) {
    return std::nullopt;
  }
  Com<IPersistFolder2> folder;
  if (FAILED(folder_view->GetFolder(IID_IPersistFolder2, reinterpret_cast<void**>(folder.out())))) {
    return std::nullopt;
  }
  PIDLIST_ABSOLUTE id_list = nullptr;
  if (FAILED(folder->GetCurFolder(&id_list)) || id_list == nullptr) return std::nullopt;
  std::array<wchar_t, MAX_PATH> buffer{};
  const bool has_path = ::SHGetPathFromIDListW(id_list, buffer.data()) != FALSE;
  ::CoTaskMemFree(id_list);
  if (!has_path) return std::nullopt;
  const std::wstring_view path(buffer.data());
  return to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
}

}  // namespace

std::optional<std::string> shell_folder_path(Window top) {
  const ComScope com(ComApartment::kSingleThreaded);
  Com<IShellWindows> windows;
  if (FAILED(::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_ALL, IID_IShellWindows,
                                reinterpret_cast<void**>(windows.out())))) {
    return std::nullopt;
  }
  long count = 0;
  if (FAILED(windows->get_Count(&count))) return std::nullopt;
  const HWND wanted = detail::to_hwnd(top);
  for (long i = 0; i < count; ++i) {
    if (const Com<IShellView> view = visible_view_of(windows.get(), i, wanted)) {
      return folder_path(view.get());
    }
  }
  return std::nullopt;
}

}  // namespace tw::platform
