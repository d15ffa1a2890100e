#include "core/config/secret/key_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/secret/sealed_text.h"
#include "support/expected_matchers.h"

namespace tw::secret {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;

class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tw-key-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

mode_t mode_of(const std::filesystem::path& p) {
  struct stat st {};
  EXPECT_EQ(::lstat(p.c_str(), &st), 0);
  return st.st_mode & 07777;
}

// A key is the same key when it opens what the other sealed.
bool same_key(const Key& a, const Key& b) {
  Result<std::string> sealed = seal_text("probe", a);
  return sealed && open_sealed_text(*sealed, b).has_value();
}

TEST_F(KeyFileTest, CreatesPrivateKeyInMissingFoldersAndReadsItBack) {
  const auto path = dir_ / "a" / "b" / "secret.key";
  Result<Key> made = load_or_create_key_file(path);
  ASSERT_THAT(made, IsOk());
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(std::filesystem::file_size(path), kKeyBytes);

  Result<Key> again = load_or_create_key_file(path);
  ASSERT_THAT(again, IsOk());
  EXPECT_TRUE(same_key(*made, *again));
  Result<Key> read = read_key_file(path);
  ASSERT_THAT(read, IsOk());
  EXPECT_TRUE(same_key(*made, *read));
  // No temporary files are left beside the key.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(KeyFileTest, MissingKeyIsNotFound) {
  Result<Key> r = read_key_file(dir_ / "secret.key");
  EXPECT_THAT(r, HasCode(ErrorCode::kNotFound));
}

TEST_F(KeyFileTest, UntrustedFilesCountAsMissingAndAreReplaced) {
  struct Case {
    const char* name;
    mode_t mode;
    std::size_t size;
    const char* why;
  };
  const Case cases[] = {
      {"group readable", 0640, kKeyBytes, "mode 0640"},
      {"world readable", 0644, kKeyBytes, "mode 0644"},
      {"group writable", 0620, kKeyBytes, "mode 0620"},
      {"short", 0600, 31, "holds 31 bytes"},
      {"long", 0600, 33, "holds 33 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir_ / "secret.key";
    std::filesystem::remove(path);
    { std::ofstream(path) << std::string(c.size, 'k'); }
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);

    Result<Key> r = read_key_file(path);
    ASSERT_THAT(r, HasCode(ErrorCode::kNotFound));
    EXPECT_THAT(r.error().message(), HasSubstr(c.why));

    ASSERT_THAT(load_or_create_key_file(path), IsOk());
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_THAT(read_key_file(path), IsOk());
  }
}

TEST_F(KeyFileTest, SymlinkIsNotFollowed) {
  const auto target = dir_ / "elsewhere";
  const auto path = dir_ / "secret.key";
  { std::ofstream(target) << std::string(kKeyBytes, 'k'); }
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  std::filesystem::create_symlink(target, path);

  Result<Key> r = read_key_file(path);
  EXPECT_THAT(r, HasCode(ErrorCode::kNotFound));

  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  // The file the link pointed at is left alone.
  EXPECT_EQ(std::filesystem::file_size(target), kKeyBytes);
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(kKeyBytes, 'k'));
}

TEST_F(KeyFileTest, KeyOfAnotherOwnerCountsAsMissing) {
  if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
  const auto path = dir_ / "secret.key";
  ASSERT_THAT(load_or_create_key_file(path), IsOk());
  ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
  Result<Key> r = read_key_file(path);
  ASSERT_FALSE(r);
  EXPECT_THAT(r.error().message(), HasSubstr("belongs to another user"));
}

TEST_F(KeyFileTest, UnwritableFolderIsAnIoError) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
  Result<Key> r = load_or_create_key_file(dir_ / "secret.key");
  ::chmod(dir_.c_str(), 0700);
  EXPECT_THAT(r, HasCode(ErrorCode::kIo));
}

TEST_F(KeyFileTest, FolderInPlaceOfParentIsAnIoError) {
  { std::ofstream(dir_ / "file") << "x"; }
  Result<Key> r = load_or_create_key_file(dir_ / "file" / "secret.key");
  EXPECT_THAT(r, HasCode(ErrorCode::kIo));
}

}  // namespace
}  // namespace tw::secret
