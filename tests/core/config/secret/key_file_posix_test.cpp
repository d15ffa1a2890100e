/*
 * Checks the POSIX side of key files: how mode bits, symbolic links, ownership and folder
 * permissions decide whether a key is accepted, replaced or reported as an error. Most tests make
 * a good key or a plausible file, change one property of it and read it again. Two tests depend on
 * the effective user, as one needs root and the other cannot work as root.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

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

// lstat describes a symbolic link itself and not its target. The mask drops the file type and
// keeps the permission bits together with setuid, setgid and sticky.
mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(PosixKeyFile, KeyIsMadeWithMode0600) {
  const tw::testing::TempDir dir;
  const auto path = dir / "secret.key";
  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  EXPECT_EQ(mode_of(path), 0600u);
}

TEST(PosixKeyFile, ModesOpenToOthersCountAsMissingAndAreReplaced) {
  const tw::testing::TempDir dir;
  struct Case {
    mode_t mode;
    const char* why;
  };
  const Case cases[] = {{0640, "mode 0640"}, {0644, "mode 0644"}, {0620, "mode 0620"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The path is the same in each round, so from the second round on this load meets the key that
    // the round before put in place.
    const auto path = dir / "secret.key";
    ASSERT_THAT(load_or_create_key_file(path), IsOk());
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

    // The read reports the key as missing and names the mode; the load after it has to leave a
    // file with mode 0600.
    Result<Key> r = read_key_file(path);
    ASSERT_THAT(r, HasCode(ErrorCode::kNotFound));
    EXPECT_THAT(r.error().message(), HasSubstr(c.why));

    ASSERT_THAT(load_or_create_key_file(path), IsOk());
    EXPECT_EQ(mode_of(path), 0600u);
  }
}

TEST(PosixKeyFile, SymlinkIsNotFollowed) {
  const tw::testing::TempDir dir;
  const auto target = dir / "elsewhere";
  const auto path = dir / "secret.key";
  { std::ofstream(target) << std::string(kKeyBytes, 'k'); }
  // Size and mode now fit a valid key, so the link is the only reason left to refuse it.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink(target, path);

  Result<Key> r = read_key_file(path);
  ASSERT_THAT(r, HasCode(ErrorCode::kNotFound));

  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  // The file the link pointed at is left alone.
  EXPECT_EQ(std::filesystem::file_size(target), kKeyBytes);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(kKeyBytes, 'k'));
}

TEST(PosixKeyFile, KeyOfAnotherOwnerCountsAsMissing) {
  const tw::testing::TempDir dir;
  if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
  const auto path = dir / "secret.key";
  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
  Result<Key> r = read_key_file(path);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message(), HasSubstr("belongs to another user"));
}

TEST(PosixKeyFile, UnwritableFolderIsAnIoError) {
  const tw::testing::TempDir dir;
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  // Mode 0500 lets the owner enter and list the folder but not create files in it. The mode is
  // restored before the result is asserted, because a failed assertion returns at once.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0500), 0);
  Result<Key> r = load_or_create_key_file(dir / "secret.key");
  ::chmod(dir.path().c_str(), 0700);
  ASSERT_THAT(r, HasCode(ErrorCode::kIo));
}

}  // namespace
}  // namespace tw::secret
