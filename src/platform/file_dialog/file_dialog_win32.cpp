/*
 * Shows the system's dialogs in both forms and waits for the person. ask_file_dialog sets up COM,
 * has make_dialog create and fill the object, shows it and reads the chosen item's path;
 * ask_save_file fills one structure and reads the path back from its buffer. A cancelled dialog
 * and a failed step both come back as no path.
 */
#include <windows.h>
// After windows.h.
#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/com/com.h"
#include "platform/detail/com_win32.h"
#include "platform/detail/handles_win32.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/text/utf16.h"

namespace tw::platform {
namespace {

using detail::Com;

// wchar_t has 16 bits on Windows, so the units need no conversion. The pointer is borrowed and
// lasts only while s lives unchanged.
const wchar_t* wide(const std::u16string& s) {
  return reinterpret_cast<const wchar_t*>(s.c_str());
}

// The dialog object set up as `f` says; none when the system refuses a step.
Com<IFileDialog> make_dialog(const FileDialogFields& f) {
  Com<IFileDialog> dialog;
  // Folders use the open dialog too; the option in f.options makes it pick them.
  const CLSID& cls = f.kind == FileDialogKind::kSave ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
  if (FAILED(::CoCreateInstance(cls, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                reinterpret_cast<void**>(dialog.out())))) {
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  // Adds to the options the dialog starts with, which SetOptions alone would replace.
  if (FAILED(dialog->GetOptions(&options)) ||
      FAILED(dialog->SetOptions(options | static_cast<FILEOPENDIALOGOPTIONS>(f.options)))) {
    return {};
  }
  if (!f.file_types.empty()) {
    // These entries point into the strings of f, which must outlive the SetFileTypes call.
    std::vector<COMDLG_FILTERSPEC> types;
    for (const auto& [name, pattern] : f.file_types) types.push_back({wide(name), wide(pattern)});
    if (FAILED(dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data()))) return {};
  }
  if (!f.title.empty() && FAILED(dialog->SetTitle(wide(f.title)))) return {};
  if (!f.file_name.empty() && FAILED(dialog->SetFileName(wide(f.file_name)))) return {};
  return dialog;
}

}  // namespace

std::optional<std::string> ask_file_dialog(const FileDialogRequest& request) {
  const FileDialogFields f = file_dialog_fields(request);
  // The dialog's own windows and shell extensions want a single-threaded
  // apartment.
  const ComScope com(ComApartment::kSingleThreaded);
  // Declared after the COM scope, so it is destroyed first, while COM is still set up.
  const Com<IFileDialog> dialog = make_dialog(f);
  if (!dialog) return std::nullopt;
  // Cancelled: HRESULT_FROM_WIN32(ERROR_CANCELLED).
  if (FAILED(dialog->Show(detail::to_hwnd(f.owner)))) return std::nullopt;
  Com<IShellItem> item;
  if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  // GetDisplayName allocated the path, so it is converted before it is freed.
  std::string chosen = to_utf8(reinterpret_cast<const char16_t*>(path));
  ::CoTaskMemFree(path);
  return chosen;
}

std::optional<std::string> ask_save_file(const SaveDialogRequest& request) {
  const SaveDialogFields f = save_dialog_fields(request);
  // Holds the proposed name, then the chosen path; a proposal of at most 4095 units leaves a zero
  // behind it.
  std::vector<wchar_t> name(f.max_file, L'\0');
  std::copy(f.file_name.begin(), f.file_name.end(), name.begin());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = detail::to_hwnd(f.owner);
  ofn.lpstrFilter = wide(f.filter);
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = f.max_file;
  ofn.lpstrInitialDir = wide(f.initial_dir);
  ofn.lpstrTitle = wide(f.title);
  ofn.Flags = f.flags;
  ofn.lpstrDefExt = wide(f.default_extension);
  if (!::GetSaveFileNameW(&ofn)) return std::nullopt;
  return to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(name.data())));
}

}  // namespace tw::platform
