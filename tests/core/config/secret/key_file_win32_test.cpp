/*
 * Checks on Windows that a new key file belongs to the current user and carries an access list of
 * its own, and that a file with the folder's list counts as missing. The helpers fetch the user's
 * SID, compare it with the file's owner and entries, and reduce each entry to two flags for the
 * first test to check.
 */
#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>

#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/secret/key_file.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::secret {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;

// The SID in TOKEN_USER is a pointer into info, so its bytes are copied out before that buffer
// goes away. A SID holds no pointers, so the copy can be used as a SID itself.
std::vector<unsigned char> current_user() {
  HANDLE token = nullptr;
  ::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token);
  // The first query has no buffer and serves only to store the size needed; the second fills a
  // buffer of that size.
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> info(size);
  ::GetTokenInformation(token, TokenUser, info.data(), size, &size);
  ::CloseHandle(token);
  const PSID sid = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
  const auto* first = static_cast<const unsigned char*>(sid);
  return {first, first + ::GetLengthSid(sid)};
}

struct Entry {
  bool for_user = false;
  bool inherited = false;
};

// The access list of `path`: who may in, and whether it came from the folder.
// Wine lists the system's own account on every file; it is left out.
std::vector<Entry> access_entries(const std::filesystem::path& path, bool& owned_by_user) {
  std::vector<unsigned char> user = current_user();
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::vector<Entry> out;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS) {
    // The fatal macros cannot be used in a function that returns a value, so the failure is
    // recorded and an empty list returned; owned_by_user keeps the caller's value.
    ADD_FAILURE() << "cannot read the access list";
    return out;
  }
  // owner and dacl point into descriptor, so they are used only before LocalFree releases it.
  owned_by_user = owner != nullptr && ::EqualSid(owner, user.data());
  // A null list, which in Windows grants access to everyone, yields no entries here, so the test
  // that asks for exactly one fails on it.
  for (DWORD i = 0; dacl != nullptr && i < dacl->AceCount; ++i) {
    ACE_HEADER* ace = nullptr;
    ::GetAce(dacl, i, reinterpret_cast<void**>(&ace));
    // The SID is stored inline at the end of the entry and SidStart is its first part, so the
    // address of that field is the address of the SID.
    PSID sid = &reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
    if (::IsWellKnownSid(sid, WinLocalSystemSid)) continue;
    out.push_back({static_cast<bool>(::EqualSid(sid, user.data())),
                   (ace->AceFlags & INHERITED_ACE) != 0});
  }
  ::LocalFree(descriptor);
  return out;
}

TEST(WindowsKeyFile, KeyBelongsToTheUserAloneWithNothingInherited) {
  tw::testing::TempDir dir;
  const auto path = dir / "secret.key";
  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  bool owned_by_user = false;
  const std::vector<Entry> entries = access_entries(path, owned_by_user);
  EXPECT_TRUE(owned_by_user);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].for_user);
  EXPECT_FALSE(entries[0].inherited);
}

TEST(WindowsKeyFile, KeyWithTheFoldersAccessListCountsAsMissing) {
  tw::testing::TempDir dir;
  // The file gets its access list from the folder. Its length is right, so the list is the reason
  // left to refuse it.
  const auto path = dir / "secret.key";
  { std::ofstream(path, std::ios::binary) << std::string(kKeyBytes, 'k'); }
  Result<Key> r = read_key_file(path);
  ASSERT_THAT(r, HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(r.error().message(), HasSubstr("open to other users"));
}

}  // namespace
}  // namespace tw::secret
