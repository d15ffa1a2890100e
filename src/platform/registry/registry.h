// The registry: opening and creating keys, reading, writing and deleting
// values, listing subkeys. Errors are the system's codes (system_error.h).
// On Windows it is the system's registry; each call opens the key afresh, so
// a key deleted since it was opened gives 1018. The simulation keeps it as
// registry.json in the simulation folder, so that every process of the
// session sees the same keys: each call reads the file afresh, and changes
// replace it atomically under a lock. The file format is at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types/system_error.h"

namespace tw::platform {

enum class RootKey : std::uint8_t { kCurrentUser, kLocalMachine };

// Access rights asked for when opening a key.
inline constexpr std::uint32_t kKeyQueryValue = 0x0001;
inline constexpr std::uint32_t kKeySetValue = 0x0002;
inline constexpr std::uint32_t kKeyEnumerateSubKeys = 0x0008;
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWrite = 0x20006;

// A key that was open when the call was made has since been deleted.
inline constexpr std::uint32_t kErrorKeyDeleted = 1018;

enum class RegType : std::uint32_t {
  kNone = 0,
  kSz = 1,
  kExpandSz = 2,
  kBinary = 3,
  kDword = 4,
  kMultiSz = 7,
  kQword = 11,
};

// A value as the system stores it: its type and its raw bytes (strings as
// UTF-16LE, normally with their terminating zero).
struct RegValue {
  RegType type = RegType::kNone;
  std::vector<std::uint8_t> data{};
  friend bool operator==(const RegValue&, const RegValue&) = default;
};

// A REG_SZ (or REG_EXPAND_SZ) of `text` as UTF-16LE with its terminator.
RegValue reg_sz(std::string_view text, RegType type = RegType::kSz);
RegValue reg_dword(std::uint32_t value);
// The text of a string value up to its first zero unit (U+FFFD for broken
// UTF-16); nothing for other types.
std::optional<std::string> reg_text(const RegValue& value);
// The number of a REG_DWORD of exactly 4 bytes; nothing otherwise.
std::optional<std::uint32_t> reg_dword_value(const RegValue& value);

// An open key: where it is and what it may do. Holds no system resource, so
// closing is dropping it.
class RegKey {
 public:
  RootKey root() const { return root_; }
  // As stored in the simulation; as asked, without extra separators, on Windows.
  const std::string& path() const { return path_; }
  std::uint32_t access() const { return access_; }

 private:
  friend class RegistryAccess;
  RegKey(RootKey root, std::string path, std::uint32_t access)
      : root_(root), path_(std::move(path)), access_(access) {}
  RootKey root_;
  std::string path_;
  std::uint32_t access_;
};

// Opens an existing key (names compare ignoring ASCII case; "\" separates
// parts, leading and doubled ones are ignored). 2 when the key is missing,
// 1009 when registry.json does not parse, 1016 when it cannot be read.
[[nodiscard]] SysResult<RegKey> reg_open_key(RootKey root, std::string_view subkey,
                                             std::uint32_t access);
// Opens the key, creating it and its missing ancestors first; errors as
// reg_open_key, and 1016 when the file cannot be replaced.
[[nodiscard]] SysResult<RegKey> reg_create_key(RootKey root, std::string_view subkey,
                                               std::uint32_t access);

// A value of the key ("" names the default value): 2 when it has none, 5
// without query access, 1018 when the key is gone.
[[nodiscard]] SysResult<RegValue> reg_query_value(const RegKey& key, std::string_view name);
// Writes or replaces a value: 5 without set access, 1018, 1009, 1016.
[[nodiscard]] SysResult<void> reg_set_value(const RegKey& key, std::string_view name,
                                            const RegValue& value);
// Removes a value: 2 when it is not there, 5, 1018, 1009, 1016.
[[nodiscard]] SysResult<void> reg_delete_value(const RegKey& key, std::string_view name);
// The names of the key's direct subkeys (the simulation: in stored order;
// the system: in its own order): 5 without
// enumerate access, 1018.
[[nodiscard]] SysResult<std::vector<std::string>> reg_subkey_names(const RegKey& key);

// registry.json: one member per root ("HKEY_CURRENT_USER",
// "HKEY_LOCAL_MACHINE"), holding one member per key path (without a leading
// "\"), holding one member per value name:
//   {"HKEY_CURRENT_USER": {"Software\\Microsoft\\Windows\\CurrentVersion\\Run":
//     {"Tracewhirl": {"type": "REG_SZ", "text": "\"C:\\Apps\\tool.exe\" run"}}}}
// A value holds "type" (REG_NONE, REG_SZ, REG_EXPAND_SZ, REG_BINARY,
// REG_DWORD, REG_MULTI_SZ, REG_QWORD) and its data as one of "text" (a
// string with one terminator), "dword", "qword" (numbers) or "hex" (the raw
// bytes, any type). A missing file is a registry holding only the keys every
// user has (HKCU Software\Classes and the Run key). A file that does not
// parse is never replaced: every call fails with 1009 until it is mended.

}  // namespace tw::platform
