/*
 * Checks how a key file is created, read back and replaced, and which errors come out when that
 * cannot be done. Keys are compared by use and not by bytes: one seals a probe text and the other
 * has to open it. A spoiled file must first read as missing, and the next load must then store a
 * different key that later reads return.
 */
#include "core/config/secret/key_file.h"

#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/secret/sealed_text.h"
#include "support/expected_matchers.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::secret {
namespace {

using ::testing::HasSubstr;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;

// GoogleTest builds a new fixture object for each test, so no key carries over between tests. If
// the folder path is empty, the fatal assertion in SetUp keeps the test body from running.
class KeyFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path();
  }

  tw::testing::TempDir temp_;
  std::filesystem::path dir_;
};

// A key is the same key when it opens what the other sealed.
bool same_key(const Key& a, const Key& b) {
  // A failure to seal also gives false, as if the keys differed.
  Result<std::string> sealed = seal_text("probe", a);
  return sealed && open_sealed_text(*sealed, b).has_value();
}

TEST_F(KeyFileTest, CreatesKeyInMissingFoldersAndReadsItBack) {
  const auto path = dir_ / "a" / "b" / "secret.key";
  Result<Key> made = load_or_create_key_file(path);
  ASSERT_THAT(made, IsOk());
  EXPECT_EQ(std::filesystem::file_size(path), kKeyBytes);

  // The second load has to take the key already on disk; a newly made one would not open what the
  // first sealed.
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

// Each spoils a private key in its own way; the key then counts as missing,
// and the next load puts a fresh private one in its place.
TEST_F(KeyFileTest, UntrustedKeysCountAsMissingAndAreReplaced) {
  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& key);
    const char* why;
  };
  // The sizes lie one byte to either side of kKeyBytes, which the messages put at 32. resize_file
  // cuts off the last byte or appends a zero byte and leaves the rest of the key as it was, so
  // length is the only thing wrong.
  const Case cases[] = {
      {"open to others", [](const auto& key) { tw::testing::open_to_others(key); },
       "open to other users"},
      {"short", [](const auto& key) { std::filesystem::resize_file(key, kKeyBytes - 1); },
       "holds 31 bytes"},
      {"long", [](const auto& key) { std::filesystem::resize_file(key, kKeyBytes + 1); },
       "holds 33 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own folder, so its first load starts without a key.
    const auto path = dir_ / c.name / "secret.key";
    Result<Key> first = load_or_create_key_file(path);
    ASSERT_THAT(first, IsOk());
    c.spoil(path);

    Result<Key> r = read_key_file(path);
    ASSERT_THAT(r, HasCode(ErrorCode::kNotFound));
    EXPECT_THAT(r.error().message(), HasSubstr(c.why));

    Result<Key> fresh = load_or_create_key_file(path);
    ASSERT_THAT(fresh, IsOk());
    // The spoiled key is not repaired but replaced, so texts sealed under the first key no longer
    // open.
    EXPECT_FALSE(same_key(*first, *fresh));
    Result<Key> read = read_key_file(path);
    ASSERT_THAT(read, IsOk());
    EXPECT_TRUE(same_key(*fresh, *read));
  }
}

TEST_F(KeyFileTest, FolderInPlaceOfParentIsAnIoError) {
  { std::ofstream(dir_ / "file") << "x"; }
  // A regular file stands where the parent folder is needed, so no folder can be made there; the
  // error is kIo and not kNotFound.
  Result<Key> r = load_or_create_key_file(dir_ / "file" / "secret.key");
  EXPECT_THAT(r, HasCode(ErrorCode::kIo));
}

}  // namespace
}  // namespace tw::secret
