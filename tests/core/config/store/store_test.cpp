/*
 * Runs reading, writing, saving with a backup and recovery on real files in a temporary folder,
 * through a file system that can be told to fail at a chosen operation. Besides the returned
 * error, most tests compare the bytes of config.json and the folder's full listing, which shows
 * whether a lock, temporary, backup or key was left behind. Passwords are sealed with a key file
 * inside the same folder, so reading one back needs the key that the earlier write created.
 */
#include "core/config/store/store.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/config/webdav_password.h"
#include "core/config/i18n/translate.h"
#include "core/config/secret/key_file.h"
#include "core/config/secret/sealed_text.h"
#include "core/config/store/file_time.h"
#include "support/expected_matchers.h"
#include "support/failing_file_system.h"
#include "support/log_capture.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::store {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::tw::testing::ErrText;
using ::tw::testing::FailingFileSystem;
using ::tw::testing::FileOp;
using ::tw::testing::HasCode;
using ::tw::testing::IsOk;
using ::tw::testing::list_names;
using ::tw::testing::read_bytes;
using ::tw::testing::TempDir;
using ::tw::testing::write_bytes;

// The password contains escaped quotes, so its text in the file differs from its value, and a
// field follows it, so there is a tail whose bytes can be compared after the password is replaced.
constexpr const char* kV2File = R"({
  "version": 2,
  "scopes": [
    {
      "id": "general",
      "name": "General",
      "kind": "global",
      "bindings": []
    }
  ],
  "settings": {
    "webdav": {
      "enabled": true,
      "username": "me",
      "password": "old \"secret\"",
      "path": "x"
    }
  }
})";

// 134432351980000000 ticks since 1601 is 2026-12-31 23:59:58 UTC.
constexpr std::uint64_t kRecoveryTime = 134432351980000000ULL;

// Gives each test its own folder and its own failure plan. The key sits in a subfolder that
// appears only once something has been sealed, so a listing without "key" shows that no password
// was handled.
class StoreTest : public ::testing::Test {
 protected:
  // Points at the fixture's file system, so failures armed on fs_ apply to each StoreIo made here.
  // The result is a fresh value, and a test can change its key_file without affecting the others.
  StoreIo io() { return {&fs_, dir_ / "key" / "secret.key", std::chrono::milliseconds(30)}; }
  std::filesystem::path config_file() const { return dir_ / "config.json"; }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; on failure the
  // caller gets an empty configuration.
  config::Config parsed(std::string_view text) {
    auto c = parse_config(text);
    EXPECT_THAT(c, IsOk());
    return c.value_or(config::Config{});
  }
  // A configuration that needs version 4.
  config::Config v4_config() {
    // No version is stated: the long press alone demands 4. There is no password either, so saving
    // this creates no key by itself.
    return parsed(R"({"scopes":[{"id":"s","name":"s","kind":"global","bindings":[
      {"name":"hold","pattern":[{"type":"press","key":"mouse:x1"},{"type":"long_press"}],
       "action":{"type":"key_sequence","keys":"a"}}]}]})");
  }

  TempDir dir_;
  FailingFileSystem fs_;
};

TEST_F(StoreTest, ParseSkipsByteOrderMarksAndReportsPositions) {
  EXPECT_THAT(parse_config("\xEF\xBB\xBF\xEF\xBB\xBF{\"version\":3}"), IsOk());
  // A text of nothing but marks counts as empty, and the marks do not move the reported column.
  for (const char* text : {"", "\xEF\xBB\xBF\xEF\xBB\xBF"}) {
    SCOPED_TRACE(::testing::PrintToString(text));
    EXPECT_THAT(parse_config(text), ErrText("EOF while parsing a value at line 1 column 0"));
  }
  EXPECT_THAT(parse_config("{} {}"), ErrText(StartsWith("trailing characters at line 1")));
}

TEST_F(StoreTest, ReadFailuresNameTheFileAndChangeNothing) {
  const auto path = config_file();
  const std::string p = path.string();
  auto missing = read_config(path, io());
  EXPECT_THAT(missing, ErrText("读取 " + p + " 失败: " + tw::testing::missing_file_text()));
  EXPECT_THAT(missing, HasCode(ErrorCode::kNotFound));

  // The bad byte follows the 13 bytes of {"version": " and therefore has index 13.
  write_bytes(path, "{\"version\": \"\xff\"}");
  auto not_utf8 = read_config(path, io());
  EXPECT_THAT(not_utf8,
              ErrText("读取 " + p + " 失败: invalid utf-8 sequence of 1 bytes from index 13"));
  EXPECT_THAT(not_utf8, HasCode(ErrorCode::kInvalidArgument));

  // Column 15 is the closing brace, the character that shows the comma before it was a trailing
  // one.
  write_bytes(path, "{\"version\": 1,}");
  EXPECT_THAT(read_config(path, io()),
              ErrText("解析 " + p + " 失败: trailing comma at line 1 column 15"));
  EXPECT_EQ(read_bytes(path), "{\"version\": 1,}");
  // Reading, even when it fails, creates neither a lock nor a key.
  EXPECT_EQ(list_names(dir_.path()), "config.json");
}

TEST_F(StoreTest, WrittenVersionNeverDropsBelowTheStoredOne) {
  const auto path = config_file();
  // Empty content needs far less than 7, but the stated version is a lower limit and is written
  // unchanged.
  ASSERT_THAT(write_config(path, parsed(R"({"version":7})"), io()), IsOk());
  EXPECT_THAT(read_bytes(path), StartsWith("{\n  \"version\": 7,\n"));
  auto back = read_config(path, io());
  ASSERT_THAT(back, IsOk());
  EXPECT_EQ(back->version, 7u);
}

TEST_F(StoreTest, PasswordIsSealedInTheFileAndOpenedOnRead) {
  const auto path = config_file();
  config::Config c = parsed("{}");
  c.settings.webdav.password = "hunter2";
  // This first write also creates the key file that the read below opens the password with.
  ASSERT_THAT(write_config(path, c, io()), IsOk());
  const std::string text = read_bytes(path);
  EXPECT_THAT(text, Not(HasSubstr("hunter2")));
  EXPECT_THAT(text, HasSubstr(std::string(secret::kSealedPrefix)));
  auto back = read_config(path, io());
  ASSERT_THAT(back, IsOk());
  EXPECT_EQ(back->settings.webdav.password, "hunter2");
}

TEST_F(StoreTest, APasswordThatDoesNotOpenStaysSealedAndOneLineSaysWhy) {
  const auto path = config_file();
  config::Config c = parsed("{}");
  c.settings.webdav.password = "hunter2";
  ASSERT_THAT(write_config(path, c, io()), IsOk());
  auto sealed = read_config(path, io());
  ASSERT_THAT(sealed, IsOk());
  // After a successful read the settings hold both forms: password is the clear text, and
  // stored_password still returns the sealed text from the file.
  const std::string token(config::stored_password(sealed->settings.webdav));
  ASSERT_THAT(token, StartsWith(std::string(secret::kSealedPrefix)));

  const auto open_key = dir_ / "open" / "secret.key";
  std::filesystem::create_directories(open_key.parent_path());
  // The same key bytes are copied, so this case can fail only because other users have access to
  // the file.
  std::filesystem::copy_file(io().key_file, open_key);
  tw::testing::open_to_others(open_key);
  // The reason is the key file's own, in the system's terms (a mode, an account).
  const Result<secret::Key> open_read = secret::read_key_file(open_key);
  ASSERT_FALSE(open_read);
  ASSERT_THAT(open_read.error().message(), HasSubstr("open to other users"));
  const auto other_key = dir_ / "other" / "secret.key";
  // A well-formed key that did not seal the password, so reading the key succeeds and opening the
  // text fails.
  ASSERT_THAT(secret::load_or_create_key_file(other_key), IsOk());
  struct Case {
    std::filesystem::path key_file;
    std::string reason;
  };
  const Case cases[] = {
      {dir_ / "gone" / "secret.key",
       "key file " + (dir_ / "gone" / "secret.key").string() + " does not exist"},
      {open_key, open_read.error().message()},
      {other_key, "sealed text does not open under this key"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key_file.string());
    StoreIo keyed = io();
    keyed.key_file = k.key_file;
    // Capturing starts just before the read, so the exact comparison below also proves that
    // nothing else was logged.
    tw::testing::LogCapture cap;
    auto back = read_config(path, keyed);
    const std::string logged = cap.take();
    // A password that cannot be opened does not fail the read; the rest of the configuration is
    // still returned.
    ASSERT_THAT(back, IsOk());
    EXPECT_EQ(logged,
              "[tracewhirl] WebDAV 密码无法解密，保留原密文: WebDAV password: " + k.reason + "\n");
    EXPECT_THAT(logged, Not(HasSubstr(token.substr(secret::kSealedPrefix.size()))));
    EXPECT_THAT(logged, Not(HasSubstr("hunter2")));
    // The clear password is empty while the sealed text is kept exactly, so the ciphertext is not
    // lost for want of the right key.
    EXPECT_EQ(back->settings.webdav.password, "");
    EXPECT_EQ(config::stored_password(back->settings.webdav), token);
  }
}

TEST_F(StoreTest, AFailingSealWritesNothing) {
  const auto path = config_file();
  write_bytes(path, "{}");
  // A plain file stands where the key's folder would have to be, so the key can be neither read
  // nor created.
  write_bytes(dir_ / "blocker", "a file where the key folder should be");
  StoreIo blocked = io();
  blocked.key_file = dir_ / "blocker" / "secret.key";
  config::Config c = parsed("{}");
  c.settings.webdav.password = "hunter2";
  EXPECT_THAT(write_config(path, c, blocked),
              ErrText(StartsWith("写入 " + path.string() + " 失败: ")));
  // Sealing comes before any writing: the old bytes are intact and the listing has no temporary
  // and no lock.
  EXPECT_EQ(read_bytes(path), "{}");
  EXPECT_EQ(list_names(dir_.path()), "blocker config.json");
}

TEST_F(StoreTest, NewerSchemaKeepsOneBackupOfTheOlderFileWithoutTheClearPassword) {
  const auto path = config_file();
  // The leading byte order mark belongs to the old bytes, and the backup must keep it.
  const std::string old_bytes = std::string("\xEF\xBB\xBF") + kV2File;
  write_bytes(path, old_bytes);
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  EXPECT_EQ(list_names(dir_.path()), "config.json config.json.lock config.v2.bak.json key");

  // The backup is the old file byte for byte but for the password's literal.
  const std::string backup = read_bytes(dir_ / "config.v2.bak.json");
  const std::string literal = R"("old \"secret\"")";
  // Searches for the literal as it is spelled in the file, quotes and backslashes included; the
  // decoded password would not be found.
  const std::size_t at = old_bytes.find(literal);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(backup.substr(0, at), old_bytes.substr(0, at));
  const std::string rest = old_bytes.substr(at + literal.size());
  // Compared from the end, because the sealed text has a different length from the literal it
  // replaces.
  EXPECT_EQ(backup.substr(backup.size() - rest.size()), rest);
  EXPECT_THAT(backup, Not(HasSubstr("secret\\\"")));
  EXPECT_THAT(backup, HasSubstr("\"password\": \"" + std::string(secret::kSealedPrefix)));
  // The sealed text opens to the old password when the backup is read.
  write_bytes(dir_ / "probe.json", backup);
  auto reread = read_config(dir_ / "probe.json", io());
  ASSERT_THAT(reread, IsOk());
  EXPECT_EQ(reread->settings.webdav.password, "old \"secret\"");
  EXPECT_THAT(read_bytes(path), StartsWith("{\n  \"version\": 4,"));

  // A second save over a version-2 file keeps the first backup.
  write_bytes(path, R"({"version": 2})");
  // This file has different bytes from the first, so a rewritten backup would not match the saved
  // one.
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  EXPECT_EQ(read_bytes(dir_ / "config.v2.bak.json"), backup);
}

TEST_F(StoreTest, BackupSealsThePasswordOfAOneLineFile) {
  const auto path = config_file();
  const std::string old_bytes =
      R"({"version":1,"settings":{"language":"en","webdav":{"url":"https://h/","password":"p\u0041ss","path":"x"}}})";
  write_bytes(path, old_bytes);
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  const std::string backup = read_bytes(dir_ / "config.v1.bak.json");
  const std::string head =
      R"({"version":1,"settings":{"language":"en","webdav":{"url":"https://h/","password":")";
  EXPECT_EQ(backup.substr(0, head.size() + secret::kSealedPrefix.size()),
            head + std::string(secret::kSealedPrefix));
  EXPECT_THAT(backup, ::testing::EndsWith(R"(","path":"x"}}})"));
  write_bytes(dir_ / "probe.json", backup);
  auto reread = read_config(dir_ / "probe.json", io());
  ASSERT_THAT(reread, IsOk());
  EXPECT_EQ(reread->settings.webdav.password, "pAss");
}

// The content needs 4: a stored 4 is equal and a stored 9 is higher, so neither save raises the
// version and neither leaves a backup.
TEST_F(StoreTest, NoBackupWhenTheFileVersionIsHighEnough) {
  const auto path = config_file();
  write_bytes(path, R"({"version": 4})");
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  write_bytes(path, R"({"version": 9})");
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  EXPECT_EQ(list_names(dir_.path()), "config.json config.json.lock");
  // A missing file is simply created.
  std::filesystem::remove(path);
  ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
  EXPECT_THAT(read_bytes(path), StartsWith("{\n  \"version\": 4,"));
}

// A save reads the existing file first and stops if it is no configuration, so a file the user
// damaged by hand is not overwritten. The error is the bare reason, without the file name that
// read_config puts before it.
TEST_F(StoreTest, SaveRefusesAFileThatIsNotAConfiguration) {
  const auto path = config_file();
  struct Case {
    const char* bytes;
    const char* error;
  };
  // The two UTF-8 rows differ in kind: C3 followed by a quote is an invalid sequence, while E2 82
  // at the end of the text is an incomplete one. Both start after the seven bytes of {"a": " at
  // index 7.
  const Case cases[] = {
      {"{\"version\": 1,}", "trailing comma at line 1 column 15"},
      {"{\"scopes\": 5}", "invalid type: integer `5`, expected a sequence at line 1 column 12"},
      {"{\"a\": \"\xC3\"}", "invalid utf-8 sequence of 1 bytes from index 7"},
      {"{\"a\": \"\xE2\x82", "incomplete utf-8 byte sequence from index 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    write_bytes(path, c.bytes);
    EXPECT_THAT(save_config_with_backup(path, v4_config(), io()), ErrText(c.error));
    EXPECT_EQ(read_bytes(path), c.bytes);
  }
  // No lock is listed, so the refusal comes before one is created.
  EXPECT_EQ(list_names(dir_.path()), "config.json");
}

// Each row fails the n-th call of one operation. For create, write and rename, 1 belongs to the
// backup and 2 to the configuration. A failed backup removes its file and ends the save before a
// lock appears; a failure in the configuration's own write keeps the finished backup and may leave
// the temporary. The key folder already exists when create 1 fails, so making the key does not use
// up that count.
TEST_F(StoreTest, EveryFailedSaveStepLeavesConfigIntact) {
  const auto path = config_file();
  const std::string eio = std::strerror(EIO);
  struct Case {
    FileOp op;
    int n;
    std::string error;
    const char* files;
  };
  const std::string p = path.string();
  const std::string tmp = p + ".tmp";
  const Case cases[] = {
      {FileOp::kRead, 1, eio, "config.json"},
      {FileOp::kRead, 2, eio, "config.json key"},  // the backup's
      // Backup steps: a half-written backup is deleted.
      {FileOp::kCreate, 1, eio, "config.json key"},
      {FileOp::kWrite, 1, eio, "config.json key"},
      {FileOp::kFlush, 1, eio, "config.json key"},
      {FileOp::kRename, 1, eio, "config.json key"},
      // The configuration's own steps, after the backup.
      {FileOp::kCreate, 2, "写入 " + tmp + " 失败: " + eio,
       "config.json config.json.lock config.v2.bak.json key"},
      {FileOp::kWrite, 2, "写入 " + tmp + " 失败: " + eio,
       "config.json config.json.lock config.json.tmp config.v2.bak.json key"},
      {FileOp::kRename, 2, "替换 " + p + " 失败: " + eio,
       "config.json config.json.lock config.json.tmp config.v2.bak.json key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error + " at op " + std::to_string(static_cast<int>(c.op)) + " #" +
                 std::to_string(c.n));
    // A new folder and a new file system for each row keep the listings separate and start the
    // operation counts from zero.
    TempDir dir;
    const auto target = dir / "config.json";
    write_bytes(target, kV2File);
    FailingFileSystem fs;
    fs.fail_nth(c.op, c.n);
    StoreIo failing{&fs, dir / "key" / "secret.key", std::chrono::milliseconds(30)};
    std::string want = c.error;
    // The rows were built with the fixture's path, which is exchanged here for this row's path.
    // The temporary's name starts with the same path, so one replacement serves both messages.
    for (std::size_t at; (at = want.find(p)) != std::string::npos;)
      want.replace(at, p.size(), target.string());
    EXPECT_THAT(save_config_with_backup(target, v4_config(), failing), ErrText(want));
    EXPECT_EQ(read_bytes(target), kV2File);
    EXPECT_EQ(list_names(dir.path()), c.files);
  }
}

// An empty object is a valid configuration, so recovery leaves it in place and reserves no name
// for a kept file.
TEST_F(StoreTest, RecoveryRefusesAReadableFile) {
  const auto path = config_file();
  write_bytes(path, "{}");
  EXPECT_THAT(replace_unreadable_config(path, config::Config{}, kRecoveryTime, io()),
              ErrText(i18n::translate("config.recovery_readable")));
  EXPECT_EQ(list_names(dir_.path()), "config.json");
}

TEST_F(StoreTest, RecoveryMovesTheBrokenFileAsideAndStoresTheReplacement) {
  const auto path = config_file();
  write_bytes(path, "{ broken");
  config::Config replacement = parsed("{}");
  // Has no id and is not disabled, so both values checked below must come from normalising.
  config::Binding draft;
  draft.name = "d";
  draft.draft = true;
  replacement.scopes.push_back({});
  replacement.scopes[0].id = "s";
  replacement.scopes[0].bindings.push_back(draft);

  auto stored = replace_unreadable_config(path, replacement, kRecoveryTime, io());
  ASSERT_THAT(stored, IsOk());
  EXPECT_TRUE(stored->scopes[0].bindings[0].disabled);  // normalised
  EXPECT_EQ(stored->scopes[0].bindings[0].id.size(), 13u);
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958.json"), "{ broken");
  auto fresh = read_config(path, io());
  ASSERT_THAT(fresh, IsOk());
  // The caller gets the configuration as stored, not the one it passed in, so it can go on using
  // the result without reading the file again.
  EXPECT_EQ(fresh->scopes, stored->scopes);
}

TEST_F(StoreTest, RecoveryFailuresPutTheFileBack) {
  const auto path = config_file();
  const std::string eio = std::strerror(EIO);
  // The link keeps the bytes, flush #1 is the folder's after it, and the rest
  // belong to the final write.
  struct Case {
    FileOp op;
    int n;
    std::string error;
  };
  const Case cases[] = {
      {FileOp::kLink, 1, eio},
      {FileOp::kFlush, 1, eio},
      {FileOp::kCreate, 1, "写入 " + path.string() + ".tmp 失败: " + eio},
      {FileOp::kRename, 1, "替换 " + path.string() + " 失败: " + eio},
      {FileOp::kWrite, 1, "写入 " + path.string() + ".tmp 失败: " + eio},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    write_bytes(path, "{ broken");
    // An earlier row may have left its temporary behind; each row starts without one.
    std::filesystem::remove(dir_ / "config.json.tmp");
    // The count starts at this call. The write row relies on that, since the rename row before it
    // has already written once.
    fs_.fail_nth(c.op, c.n);
    EXPECT_THAT(replace_unreadable_config(path, config::Config{}, kRecoveryTime, io()),
                ErrText(c.error));
    EXPECT_EQ(read_bytes(path), "{ broken");
    // Undoing covers the kept name too: after a failure the broken bytes exist only under
    // config.json.
    EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958.json"), "<missing>");
    // No call is number 0, so this disarms the failure before the next row.
    fs_.fail_nth(c.op, 0);
  }
  // The time becomes part of the kept file's name, so one before 1970 fails the recovery.
  EXPECT_THAT(replace_unreadable_config(path, config::Config{}, kUnixEpochFileTime - 1, io()),
              ErrText("second time provided was later than self"));
}

TEST_F(StoreTest, RecoveryKeepsTheFreshFileWhenOnlyTheFolderFlushFails) {
  const auto path = config_file();
  write_bytes(path, "{ broken");
  // The flushes come in this order: the folder after the link, the temporary file, then the folder
  // after the rename. By the third the new file is already in place, so the failure is logged and
  // the recovery still succeeds.
  fs_.fail_nth(FileOp::kFlush, 3);  // the final write's folder flush
  tw::testing::LogCapture cap;
  auto stored = replace_unreadable_config(path, parsed("{}"), kRecoveryTime, io());
  const std::string logged = cap.take();
  ASSERT_THAT(stored, IsOk());
  // Exactly three calls show that the failing flush was the last one and was not tried again.
  EXPECT_EQ(fs_.calls(FileOp::kFlush), 3);
  EXPECT_THAT(logged, HasSubstr("已保存 " + path.string()));
  EXPECT_THAT(read_config(path, io()), IsOk());
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958.json"), "{ broken");
}

TEST_F(StoreTest, RecoveriesInOneSecondEachKeepTheirOwnFile) {
  const auto path = config_file();
  // An empty name left reserved by a crash holds nothing and is cleared.
  write_bytes(dir_ / "config.broken-20261231-235958.json", "");
  // Three ways to be unreadable: bad syntax, a text that breaks off, and valid JSON of the wrong
  // type. The first finds the plain name taken by the empty file, gets -2 and clears that file;
  // the second gets the freed plain name; the third finds both in use and gets -3.
  for (const char* bytes : {"{ first", "{\"version\": 2", "[1, 2]"}) {
    write_bytes(path, bytes);
    ASSERT_THAT(replace_unreadable_config(path, config::Config{}, kRecoveryTime, io()), IsOk());
  }
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958-2.json"), "{ first");
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958.json"), "{\"version\": 2");
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958-3.json"), "[1, 2]");
  EXPECT_EQ(list_names(dir_.path()),
            "config.broken-20261231-235958-2.json config.broken-20261231-235958-3.json "
            "config.broken-20261231-235958.json config.json config.json.lock");
  EXPECT_THAT(read_config(path, io()), IsOk());
}

TEST_F(StoreTest, RecoveryCopiesTheBrokenFileWhereItCannotLink) {
  const auto path = config_file();
  write_bytes(path, "{ broken");
  // ENOTSUP is treated as a file system without links, and recovery copies instead; the EIO in the
  // failure table above ends it.
  fs_.fail_nth(FileOp::kLink, 1, ENOTSUP);
  ASSERT_THAT(replace_unreadable_config(path, config::Config{}, kRecoveryTime, io()), IsOk());
  EXPECT_EQ(read_bytes(dir_ / "config.broken-20261231-235958.json"), "{ broken");
  EXPECT_EQ(list_names(dir_.path()),
            "config.broken-20261231-235958.json config.json config.json.lock");
  // A copy that fails leaves neither a kept file nor its temporary.
  write_bytes(path, "{ again");
  fs_.fail_nth(FileOp::kLink, 1, ENOTSUP);
  // On the copying path, the first flush belongs to making the copy, so this failure comes before
  // config.json is touched.
  fs_.fail_nth(FileOp::kFlush, 1);
  EXPECT_THAT(replace_unreadable_config(path, config::Config{}, kRecoveryTime, io()),
              ErrText(std::strerror(EIO)));
  EXPECT_EQ(read_bytes(path), "{ again");
  EXPECT_EQ(list_names(dir_.path()),
            "config.broken-20261231-235958.json config.json config.json.lock");
}

TEST_F(StoreTest, ABackupThatDoesNotReadIsWrittenAgain) {
  const auto path = config_file();
  const auto backup = dir_ / "config.v2.bak.json";
  // Has no password, so the rewritten backup must equal it exactly and the final listing has no
  // key folder.
  const char* plain_v2 = "{\"version\": 2, \"scopes\": []}";
  // An existing backup is kept only if it can be read. An empty file, a text that breaks off and
  // invalid UTF-8 are each replaced, with a log line naming the backup.
  for (const char* left : {"", "{\"version\": 2, \"sco", "\xC3 hand-edited"}) {
    SCOPED_TRACE(left);
    write_bytes(path, plain_v2);
    write_bytes(backup, left);
    tw::testing::LogCapture cap;
    ASSERT_THAT(save_config_with_backup(path, v4_config(), io()), IsOk());
    EXPECT_THAT(cap.take(), HasSubstr("备份 " + backup.string() + " 无法读取"));
    EXPECT_EQ(read_bytes(backup), plain_v2);
  }
  EXPECT_EQ(list_names(dir_.path()), "config.json config.json.lock config.v2.bak.json");
}

TEST_F(StoreTest, RecoveryOfAMissingFileFailsAtTheRename) {
  // With no file to keep, the system's own error comes back, and not even a lock or the
  // replacement is created.
  EXPECT_THAT(replace_unreadable_config(config_file(), config::Config{}, kRecoveryTime, io()),
              ErrText(tw::testing::missing_file_text()));
  EXPECT_EQ(list_names(dir_.path()), "");
}

}  // namespace
}  // namespace tw::store
