#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>

#include "core/os/windows_text.h"
#include "support/system.h"

namespace tw::testing {

namespace {

std::wstring wide(std::string_view utf8) {
  return os::wide_from_utf8(utf8).value_or(std::wstring());
}

}  // namespace

std::string missing_file_text() {
  return os::system_message(ERROR_FILE_NOT_FOUND);
}

std::string folder_read_text() {
  return os::system_message(ERROR_ACCESS_DENIED);
}

void open_to_others(const std::filesystem::path& path) {
  PACL old_dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &old_dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    return;
  }
  wchar_t everyone[] = L"EVERYONE";
  EXPLICIT_ACCESSW entry{};
  entry.grfAccessPermissions = GENERIC_READ;
  entry.grfAccessMode = GRANT_ACCESS;
  entry.grfInheritance = NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = everyone;
  PACL new_dacl = nullptr;
  if (::SetEntriesInAclW(1, &entry, old_dacl, &new_dacl) == ERROR_SUCCESS) {
    std::wstring name = path.native();
    ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, new_dacl, nullptr);
    ::LocalFree(new_dacl);
  }
  ::LocalFree(descriptor);
}

std::FILE* open_stdio_file(const std::filesystem::path& path, const char* mode) {
  return ::_wfopen(path.c_str(), wide(mode).c_str());
}

void set_process_env(std::string_view name, std::string_view value) {
  ::SetEnvironmentVariableW(wide(name).c_str(), wide(value).c_str());
}

}  // namespace tw::testing
