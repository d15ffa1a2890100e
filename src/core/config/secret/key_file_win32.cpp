#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>
#include <sodium.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/config/secret/detail/key_store.h"
#include "core/config/secret/key_file.h"
#include "core/os/windows_text.h"

namespace tw::secret {

namespace {

using detail::io_error;
using detail::untrusted;
using os::system_message;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (ok()) ::CloseHandle(h_);
  }
  HANDLE get() const { return h_; }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

struct LocalFreeDeleter {
  void operator()(void* p) const { ::LocalFree(p); }
};

std::string last_error_text() {
  return system_message(::GetLastError());
}

// The security identifier of the user this process runs as.
Result<std::vector<unsigned char>> current_user_sid() {
  HANDLE raw = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) {
    return fail(ErrorCode::kIo, "cannot open the process token: " + last_error_text());
  }
  const Handle token(raw);
  DWORD size = 0;
  ::GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> info(size);
  if (size == 0 || !::GetTokenInformation(token.get(), TokenUser, info.data(), size, &size)) {
    return fail(ErrorCode::kIo, "cannot read the process user: " + last_error_text());
  }
  const PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
  const auto* first = static_cast<const unsigned char*>(sid);
  return std::vector<unsigned char>(first, first + ::GetLengthSid(sid));
}

std::string sid_text(PSID sid) {
  wchar_t* text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return "an unknown account";
  const std::unique_ptr<wchar_t, LocalFreeDeleter> owned(text);
  return os::utf8_from_wide(text).value_or("an unknown account");
}

constexpr ACCESS_MASK kReadOrWrite = FILE_READ_DATA | FILE_WRITE_DATA | FILE_APPEND_DATA |
                                     GENERIC_READ | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED |
                                     WRITE_DAC | WRITE_OWNER;

// Nothing when only the user (and the system's own account) may read or
// write the file; else why not.
std::optional<std::string> open_to_others(PACL dacl, PSID user) {
  if (dacl == nullptr) return "has no access list, open to every user";
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    ACE_HEADER* ace = nullptr;
    if (!::GetAce(dacl, i, reinterpret_cast<void**>(&ace))) return "has an unreadable access list";
    if (ace->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    if (ace->AceType != ACCESS_ALLOWED_ACE_TYPE) {
      return fmt::format("has an access entry of type {}, open to other users", ace->AceType);
    }
    const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace);
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if ((allowed->Mask & kReadOrWrite) == 0 || ::EqualSid(sid, user) ||
        ::IsWellKnownSid(sid, WinLocalSystemSid)) {
      continue;
    }
    return fmt::format("lets {} in, open to other users", sid_text(sid));
  }
  return std::nullopt;
}

// A security descriptor that gives the file to the user alone: owner and one
// entry for the user, nothing inherited from the folder.
class PrivateSecurity {
 public:
  static Result<std::unique_ptr<PrivateSecurity>> make() {
    Result<std::vector<unsigned char>> user = current_user_sid();
    if (!user) return std::unexpected(std::move(user.error()));
    auto out = std::unique_ptr<PrivateSecurity>(new PrivateSecurity(std::move(*user)));
    PSID sid = out->user_.data();
    EXPLICIT_ACCESSW entry{};
    entry.grfAccessPermissions = FILE_ALL_ACCESS;
    entry.grfAccessMode = SET_ACCESS;
    entry.grfInheritance = NO_INHERITANCE;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entry.Trustee.TrusteeType = TRUSTEE_IS_USER;
    entry.Trustee.ptstrName = static_cast<wchar_t*>(sid);
    PACL acl = nullptr;
    if (const DWORD rc = ::SetEntriesInAclW(1, &entry, nullptr, &acl); rc != ERROR_SUCCESS) {
      return fail(ErrorCode::kIo, "cannot make the key's access list: " + system_message(rc));
    }
    out->acl_.reset(acl);
    if (!::InitializeSecurityDescriptor(&out->descriptor_, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorOwner(&out->descriptor_, sid, FALSE) ||
        !::SetSecurityDescriptorDacl(&out->descriptor_, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&out->descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED)) {
      return fail(ErrorCode::kIo, "cannot make the key's security: " + last_error_text());
    }
    out->attributes_ = {sizeof(SECURITY_ATTRIBUTES), &out->descriptor_, FALSE};
    return out;
  }

  SECURITY_ATTRIBUTES* attributes() { return &attributes_; }

 private:
  explicit PrivateSecurity(std::vector<unsigned char> user) : user_(std::move(user)) {}

  std::vector<unsigned char> user_;
  std::unique_ptr<ACL, LocalFreeDeleter> acl_;
  SECURITY_DESCRIPTOR descriptor_{};
  SECURITY_ATTRIBUTES attributes_{};
};

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

Result<Key> read_key_file(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (is_missing(error)) return untrusted(path, "does not exist");
    return io_error("cannot open key file", path, system_message(error));
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return untrusted(path, "is a symbolic link");
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return untrusted(path, "is not a regular file");

  const Handle file(::CreateFileW(path.c_str(), GENERIC_READ | READ_CONTROL, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.ok()) {
    const DWORD error = ::GetLastError();
    if (is_missing(error)) return untrusted(path, "does not exist");
    return io_error("cannot open key file", path, system_message(error));
  }
  Result<std::vector<unsigned char>> user = current_user_sid();
  if (!user) return io_error("cannot inspect key file", path, user.error().text());
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (const DWORD rc = ::GetSecurityInfo(file.get(), SE_FILE_OBJECT,
                                         OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                         &owner, nullptr, &dacl, nullptr, &descriptor);
      rc != ERROR_SUCCESS) {
    return io_error("cannot inspect key file", path, system_message(rc));
  }
  const std::unique_ptr<void, LocalFreeDeleter> owned_descriptor(descriptor);
  if (owner == nullptr || !::EqualSid(owner, user->data())) {
    return untrusted(path, "belongs to another user");
  }
  if (std::optional<std::string> why = open_to_others(dacl, user->data())) {
    return untrusted(path, *why);
  }
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.get(), &size)) {
    return io_error("cannot inspect key file", path, last_error_text());
  }
  if (size.QuadPart != static_cast<LONGLONG>(kKeyBytes)) {
    return untrusted(path, fmt::format("holds {} bytes, not {}", size.QuadPart, kKeyBytes));
  }
  std::array<unsigned char, kKeyBytes> bytes{};
  DWORD got = 0;
  while (got < kKeyBytes) {
    DWORD n = 0;
    if (!::ReadFile(file.get(), bytes.data() + got, kKeyBytes - got, &n, nullptr)) {
      sodium_memzero(bytes.data(), bytes.size());
      return io_error("cannot read key file", path, last_error_text());
    }
    if (n == 0) return untrusted(path, "is shorter than a key");
    got += n;
  }
  Key key(bytes);
  sodium_memzero(bytes.data(), bytes.size());
  return key;
}

namespace detail {

bool key_file_present(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<std::filesystem::path> write_private_key_file(const std::filesystem::path& path,
                                                     const Key& key) {
  std::filesystem::path temp = path;
  temp += fmt::format(".tmp-{}-{:08x}", ::GetCurrentProcessId(), randombytes_random());
  Result<std::unique_ptr<PrivateSecurity>> security = PrivateSecurity::make();
  if (!security) return io_error("cannot create", temp, security.error().text());
  std::string why;
  {
    const Handle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, (*security)->attributes(),
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok()) return io_error("cannot create", temp, last_error_text());
    DWORD written = 0;
    if (!::WriteFile(file.get(), key.data(), kKeyBytes, &written, nullptr) ||
        written != kKeyBytes || !::FlushFileBuffers(file.get())) {
      why = last_error_text();
    }
  }
  if (why.empty()) return temp;
  ::DeleteFileW(temp.c_str());
  return io_error("cannot write", temp, why);
}

Result<bool> publish_key_file(const std::filesystem::path& temp, const std::filesystem::path& path,
                              Publish how) {
  // Without REPLACE_EXISTING the move only lands where no name is yet.
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (how == Publish::kReplace) flags |= MOVEFILE_REPLACE_EXISTING;
  if (::MoveFileExW(temp.c_str(), path.c_str(), flags)) return true;
  const DWORD error = ::GetLastError();
  ::DeleteFileW(temp.c_str());
  if (how == Publish::kExclusive && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
    return false;
  }
  return io_error(how == Publish::kReplace ? "cannot replace key file" : "cannot create key file",
                  path, system_message(error));
}

}  // namespace detail

}  // namespace tw::secret
