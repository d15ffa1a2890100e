/*
 * Runs the system's modal save dialog on the shared fields and returns the path it leaves in the
 * name buffer.
 */
#include <windows.h>
// After windows.h.
#include <commdlg.h>

#include <vector>

#include "platform/detail/handles_win32.h"
#include "platform/dialog/save_dialog.h"
#include "platform/text/utf16.h"

namespace tw::platform {

std::optional<std::string> ask_save_file(const SaveDialogRequest& request) {
  const SaveDialogFields f = save_dialog_fields(request);
  // Used both ways: the dialog reads the proposed name and writes the chosen path over it. The
  // proposal has at most 4095 units, so a zero always follows.
  std::vector<wchar_t> name(f.max_file, L'\0');
  std::copy(f.file_name.begin(), f.file_name.end(), name.begin());
  const auto wide = [](const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
  };
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = detail::to_hwnd(f.owner);
  // The structure only borrows these pointers; f must outlive the call.
  ofn.lpstrFilter = wide(f.filter);
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = f.max_file;
  ofn.lpstrInitialDir = wide(f.initial_dir);
  ofn.lpstrTitle = wide(f.title);
  ofn.Flags = f.flags;
  ofn.lpstrDefExt = wide(f.default_extension);
  if (!::GetSaveFileNameW(&ofn)) return std::nullopt;
  const std::u16string_view chosen(reinterpret_cast<const char16_t*>(name.data()));
  return to_utf8(chosen);
}

}  // namespace tw::platform
