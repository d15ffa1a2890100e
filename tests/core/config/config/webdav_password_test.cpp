#include "core/config/config/webdav_password.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/secret/key_file.h"
#include "support/expected_matchers.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::config {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;

class WebDavPasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path();
    key_ = dir_ / "keys" / "secret.key";
  }

  // A WebDav as read from a file whose password member is `stored`.
  static WebDav read_back(std::string_view stored) {
    WebDav w;
    take_stored_password(w, stored);
    return w;
  }

  tw::testing::TempDir temp_;
  std::filesystem::path dir_;
  std::filesystem::path key_;
};

TEST_F(WebDavPasswordTest, PlainPasswordIsSealedAndOpensBackEqual) {
  WebDav w = read_back("hunter2");
  EXPECT_EQ(w.password, "hunter2");
  EXPECT_EQ(stored_password(w), "");  // never the clear text

  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  const std::string token(stored_password(w));
  EXPECT_THAT(token, StartsWith("tw-sealed:1:"));
  EXPECT_EQ(token.find("hunter2"), std::string::npos);
  EXPECT_EQ(w.password, "hunter2");

  WebDav again = read_back(token);
  EXPECT_EQ(again.password, "");
  ASSERT_THAT(open_webdav_password(again, key_), IsOk());
  EXPECT_EQ(again.password, "hunter2");
  EXPECT_EQ(again, w);
  // Unchanged, it keeps its token: the file comes back byte-identical.
  ASSERT_THAT(seal_webdav_password(again, key_), IsOk());
  EXPECT_EQ(stored_password(again), token);
}

TEST_F(WebDavPasswordTest, ChangedPasswordIsSealedAfreshAndEmptiedOneStoresEmpty) {
  WebDav w = read_back("old");
  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  const std::string old_token(stored_password(w));

  w.password = "new";
  EXPECT_EQ(stored_password(w), "");
  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  EXPECT_NE(stored_password(w), old_token);
  WebDav back = read_back(stored_password(w));
  ASSERT_THAT(open_webdav_password(back, key_), IsOk());
  EXPECT_EQ(back.password, "new");

  w.password.clear();
  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  EXPECT_EQ(stored_password(w), "");
  EXPECT_FALSE(w.sealed);
}

TEST_F(WebDavPasswordTest, EmptyPasswordNeedsNoKey) {
  WebDav w;
  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  EXPECT_EQ(stored_password(w), "");
  EXPECT_FALSE(std::filesystem::exists(key_));
  ASSERT_THAT(open_webdav_password(w, key_), IsOk());
}

TEST_F(WebDavPasswordTest, UnopenableTokenReadsEmptyAndIsKeptUntilANewPassword) {
  WebDav w = read_back("x");
  ASSERT_THAT(seal_webdav_password(w, key_), IsOk());
  const std::string token(stored_password(w));

  struct Case {
    const char* name;
    void (*spoil)(const std::filesystem::path& key);
    const char* why;
  };
  const Case cases[] = {
      {"key file gone", [](const std::filesystem::path& k) { std::filesystem::remove(k); },
       "does not exist"},
      {"key file open to others", [](const std::filesystem::path& k) { tw::testing::open_to_others(k); },
       "open to other users"},
      {"another key",
       [](const std::filesystem::path& k) {
         std::filesystem::remove(k);
         ASSERT_THAT(secret::load_or_create_key_file(k), IsOk());
       },
       "does not open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key = dir_ / c.name / "secret.key";
    std::filesystem::create_directories(key.parent_path());
    std::filesystem::copy_file(key_, key);
    c.spoil(key);

    WebDav back = read_back(token);
    Result<void> opened = open_webdav_password(back, key);
    ASSERT_FALSE(opened);
    EXPECT_THAT(opened.error().text(), HasSubstr(c.why));
    EXPECT_EQ(back.password, "");
    EXPECT_EQ(stored_password(back), token);
    // Saving without a new password keeps the token as it is.
    ASSERT_THAT(seal_webdav_password(back, key_), IsOk());
    EXPECT_EQ(stored_password(back), token);

    back.password = "entered";
    ASSERT_THAT(seal_webdav_password(back, key_), IsOk());
    EXPECT_NE(stored_password(back), token);
  }
}

TEST_F(WebDavPasswordTest, FailedSealChangesNothing) {
  // A file where the key's folder should be: the key cannot be made.
  std::filesystem::create_directories(dir_);
  tw::testing::write_bytes(dir_ / "keys", "");
  WebDav w = read_back("hunter2");
  const WebDav before = w;
  Result<void> r = seal_webdav_password(w, key_);
  EXPECT_THAT(r, HasCode(ErrorCode::kIo));
  EXPECT_EQ(w, before);
  EXPECT_FALSE(w.sealed);
  EXPECT_EQ(stored_password(w), "");
}

}  // namespace
}  // namespace tw::config
