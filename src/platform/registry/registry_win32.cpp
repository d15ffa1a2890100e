#include <windows.h>

#include <string>

#include "platform/detail/registry_path.h"
#include "platform/detail/system_win32.h"
#include "platform/registry/registry.h"

namespace tw::platform {

namespace {

HKEY root_handle(RootKey root) {
  return root == RootKey::kLocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// An opened key handle, closed when dropped.
class KeyHandle {
 public:
  KeyHandle() = default;
  explicit KeyHandle(HKEY h) : h_(h) {}
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  ~KeyHandle() {
    if (h_ != nullptr) ::RegCloseKey(h_);
  }
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

// The key behind a RegKey, opened afresh for one call: a key that was there
// when the RegKey was made and is missing now has been deleted.
SysResult<HKEY> reopen(const RegKey& key, REGSAM access) {
  HKEY h = nullptr;
  const LSTATUS r =
      ::RegOpenKeyExW(root_handle(key.root()), detail::to_wide(key.path()).c_str(), 0, access, &h);
  if (r == ERROR_FILE_NOT_FOUND) return sys_fail(kErrorKeyDeleted);
  if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
  return h;
}

}  // namespace

SysResult<RegKey> reg_open_key(RootKey root, std::string_view subkey, std::uint32_t access) {
  std::string path = detail::normalise_registry_path(subkey);
  HKEY h = nullptr;
  const LSTATUS r =
      ::RegOpenKeyExW(root_handle(root), detail::to_wide(path).c_str(), 0, access, &h);
  if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
  ::RegCloseKey(h);
  return RegistryAccess::make(root, std::move(path), access);
}

SysResult<RegKey> reg_create_key(RootKey root, std::string_view subkey, std::uint32_t access) {
  std::string path = detail::normalise_registry_path(subkey);
  HKEY h = nullptr;
  const LSTATUS r = ::RegCreateKeyExW(root_handle(root), detail::to_wide(path).c_str(), 0, nullptr,
                                      REG_OPTION_NON_VOLATILE, access, nullptr, &h, nullptr);
  if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
  ::RegCloseKey(h);
  return RegistryAccess::make(root, std::move(path), access);
}

SysResult<RegValue> reg_query_value(const RegKey& key, std::string_view name) {
  if ((key.access() & kKeyQueryValue) == 0) return sys_fail(kErrorAccessDenied);
  auto opened = reopen(key, KEY_QUERY_VALUE);
  if (!opened) return std::unexpected(opened.error());
  const KeyHandle h(*opened);
  const std::wstring wide = detail::to_wide(name);
  RegValue out;
  DWORD size = 0;
  DWORD type = REG_NONE;
  // The value may grow between the size query and the read.
  for (;;) {
    LSTATUS r = ::RegQueryValueExW(h.get(), wide.c_str(), nullptr, &type, nullptr, &size);
    if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
    out.data.resize(size);
    r = ::RegQueryValueExW(h.get(), wide.c_str(), nullptr, &type, out.data.data(), &size);
    if (r == ERROR_MORE_DATA) continue;
    if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
    out.data.resize(size);
    out.type = static_cast<RegType>(type);
    return out;
  }
}

SysResult<void> reg_set_value(const RegKey& key, std::string_view name, const RegValue& value) {
  if ((key.access() & kKeySetValue) == 0) return sys_fail(kErrorAccessDenied);
  if (value.data.size() > MAXDWORD) return sys_fail(kErrorInvalidParameter);
  auto opened = reopen(key, KEY_SET_VALUE);
  if (!opened) return std::unexpected(opened.error());
  const KeyHandle h(*opened);
  const LSTATUS r =
      ::RegSetValueExW(h.get(), detail::to_wide(name).c_str(), 0, static_cast<DWORD>(value.type),
                       value.data.data(), static_cast<DWORD>(value.data.size()));
  if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
  return {};
}

SysResult<void> reg_delete_value(const RegKey& key, std::string_view name) {
  if ((key.access() & kKeySetValue) == 0) return sys_fail(kErrorAccessDenied);
  auto opened = reopen(key, KEY_SET_VALUE);
  if (!opened) return std::unexpected(opened.error());
  const KeyHandle h(*opened);
  const LSTATUS r = ::RegDeleteValueW(h.get(), detail::to_wide(name).c_str());
  if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
  return {};
}

SysResult<std::vector<std::string>> reg_subkey_names(const RegKey& key) {
  if ((key.access() & kKeyEnumerateSubKeys) == 0) return sys_fail(kErrorAccessDenied);
  auto opened = reopen(key, KEY_ENUMERATE_SUB_KEYS);
  if (!opened) return std::unexpected(opened.error());
  const KeyHandle h(*opened);
  std::vector<std::string> names;
  // Key names are at most 255 units.
  std::wstring name(256, L'\0');
  for (DWORD i = 0;; ++i) {
    DWORD length = static_cast<DWORD>(name.size());
    const LSTATUS r =
        ::RegEnumKeyExW(h.get(), i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) return names;
    if (r != ERROR_SUCCESS) return sys_fail(static_cast<std::uint32_t>(r));
    names.push_back(detail::from_wide(std::wstring_view(name.data(), length)));
  }
}

}  // namespace tw::platform
