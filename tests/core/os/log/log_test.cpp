#include "core/os/log/log.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/thread/named_thread.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/system.h"
#include "support/temp_dir.h"

// Counts this thread's heap allocations, to show that logging allocates
// nothing on the caller's side (hook callbacks log). Replacing the global
// operator new is the one way to see allocations inside the library.
// GCC sees the free() of the replaced delete inlined beside `new` and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
thread_local std::uint64_t thread_allocations = 0;
}  // namespace

// Every unaligned form is replaced, so that no pointer made by the default
// allocator reaches the replaced delete.
namespace {
void* counted_alloc(std::size_t size) noexcept {
  ++thread_allocations;
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
  if (void* p = counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = counted_alloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return counted_alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return counted_alloc(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace tw::log {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::tw::testing::ErrText;
using ::tw::testing::IsOk;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    dir_ = temp_.path() / "log";
    fs::create_directory(dir_);
    out_ = testing::open_stdio_file(temp_ / "stdout", "w+b");
    ASSERT_NE(out_, nullptr);
  }
  void TearDown() override { std::fclose(out_); }

  // What the log printed on its standard output so far.
  std::string out_text() {
    std::fflush(out_);
    std::rewind(out_);
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, out_)) text.append(buf, n);
    std::fseek(out_, 0, SEEK_END);
    return text;
  }

  static TimeStamp stamp() {
    return [] { return std::string("2025-03-07 09:05:02.045"); };
  }

  testing::TempDir temp_;
  fs::path dir_;
  std::FILE* out_ = nullptr;
};

TEST_F(LogTest, FileLineIsStampSpaceTextAndOnlyTheEchoHasThePrefix) {
  const fs::path path = dir_ / "nested" / "tracewhirl.log";
  Log log(out_);
  ASSERT_THAT(log.init(path, stamp()), IsOk());
  log.line(LineBuilder("空闲，归还工作集"));
  log.line(LineBuilder(""));
  log.stop();
  EXPECT_EQ(read_file(path),
            "2025-03-07 09:05:02.045 空闲，归还工作集\n"
            "2025-03-07 09:05:02.045 \n");
  EXPECT_EQ(out_text(), "[tracewhirl] 空闲，归还工作集\n[tracewhirl] \n");
}

TEST_F(LogTest, AppendsToAnExistingFile) {
  const fs::path path = dir_ / "tracewhirl.log";
  testing::write_bytes(path, "earlier\n");
  Log log(out_);
  ASSERT_THAT(log.init(path, stamp()), IsOk());
  log.line(LineBuilder("x"));
  log.stop();
  EXPECT_EQ(read_file(path), "earlier\n2025-03-07 09:05:02.045 x\n");
}

TEST_F(LogTest, RotatesOnlyWhenLargerThanOneMebibyte) {
  const fs::path path = dir_ / "tracewhirl.log";
  const fs::path old = dir_ / "tracewhirl.log.old";
  std::ofstream(path, std::ios::binary) << std::string(kRotateAboveBytes, 'x');
  std::ofstream(old) << "previous old file\n";

  Log log(out_);
  ASSERT_THAT(log.init(path, stamp()), IsOk());
  log.line(LineBuilder("first"));   // exactly 1,048,576 bytes: no rotation
  log.line(LineBuilder("second"));  // now larger: rotated before writing
  log.stop();

  const std::string first = "2025-03-07 09:05:02.045 first\n";
  EXPECT_EQ(fs::file_size(old), kRotateAboveBytes + first.size());
  EXPECT_TRUE(read_file(old).ends_with(first));
  EXPECT_EQ(read_file(path), "2025-03-07 09:05:02.045 second\n");
}

TEST_F(LogTest, FullChannelDropsTheNewLine) {
  const fs::path path = dir_ / "tracewhirl.log";
  std::mutex m;
  std::condition_variable cv;
  bool entered = false;
  bool release = false;
  // The writer blocks while stamping the first line.
  TimeStamp blocking = [&] {
    std::unique_lock lock(m);
    entered = true;
    cv.notify_all();
    cv.wait(lock, [&] { return release; });
    return std::string("T");
  };
  Log log(out_);
  ASSERT_THAT(log.init(path, blocking), IsOk());
  log.line(LineBuilder("held"));
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return entered; });
  }
  for (int i = 0; i <= 256; ++i) log.line(LineBuilder().format("pending {}", i));
  {
    std::lock_guard lock(m);
    release = true;
  }
  cv.notify_all();
  log.stop();

  const std::string text = read_file(path);
  EXPECT_THAT(text, HasSubstr("T pending 255\n"));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("pending 256")));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 256);
}

TEST_F(LogTest, ShapeSamplesUpTo512AreLogged) {
  const fs::path path = dir_ / "tracewhirl.log";
  Log log(out_);
  log.shape_samples({1, 2});  // not started: discarded, nothing printed
  ASSERT_THAT(log.init(path, stamp()), IsOk());
  log.shape_samples({-1000, 0, 35});
  log.shape_samples(ShapeSamples(512, 7));
  log.shape_samples(ShapeSamples(513, 9));
  log.stop();

  std::string expected_512 = "形状样本: [7";
  for (int i = 1; i < 512; ++i) expected_512 += ",7";
  expected_512 += "]";
  EXPECT_EQ(read_file(path),
            "2025-03-07 09:05:02.045 形状样本: [-1000,0,35]\n"
            "2025-03-07 09:05:02.045 " +
                expected_512 + "\n");
  EXPECT_EQ(shape_samples_text({}), "形状样本: []");
}

TEST_F(LogTest, BeforeStartLinesGoToStandardOutputAfterStopNowhere) {
  const fs::path path = dir_ / "tracewhirl.log";
  Log log(out_);
  log.line(LineBuilder("early"));
  EXPECT_EQ(out_text(), "[tracewhirl] early\n");
  EXPECT_FALSE(fs::exists(path));

  ASSERT_THAT(log.init(path, stamp()), IsOk());
  log.stop();
  log.line(LineBuilder("late"));
  log.shape_samples({1});
  log.stop();                                                  // a second stop returns at once
  ASSERT_THAT(log.init(dir_ / "other.log", stamp()), IsOk());  // no restart
  log.line(LineBuilder("later"));
  EXPECT_EQ(out_text(), "[tracewhirl] early\n");
  EXPECT_EQ(read_file(path), "");
  EXPECT_FALSE(fs::exists(dir_ / "other.log"));
}

// Tests that run several engines in one process start the log again.
TEST_F(LogTest, AResetLogStartsAgainFromNotStarted) {
  Log log(out_);
  ASSERT_THAT(log.init(dir_ / "a.log", stamp()), IsOk());
  log.line(LineBuilder("first run"));
  log.reset_for_testing();
  log.line(LineBuilder("between"));
  ASSERT_THAT(log.init(dir_ / "b.log", stamp()), IsOk());
  log.line(LineBuilder("second run"));
  log.stop();
  EXPECT_EQ(read_file(dir_ / "a.log"), "2025-03-07 09:05:02.045 first run\n");
  EXPECT_EQ(read_file(dir_ / "b.log"), "2025-03-07 09:05:02.045 second run\n");
  EXPECT_EQ(out_text(), "[tracewhirl] first run\n[tracewhirl] between\n[tracewhirl] second run\n");
}

TEST_F(LogTest, SecondInitKeepsTheFirstFile) {
  const fs::path first = dir_ / "a.log";
  const fs::path second = dir_ / "b.log";
  Log log(out_);
  ASSERT_THAT(log.init(first, stamp()), IsOk());
  ASSERT_THAT(log.init(second, stamp()), IsOk());
  log.line(LineBuilder("one"));
  log.stop();
  EXPECT_EQ(read_file(first), "2025-03-07 09:05:02.045 one\n");
  EXPECT_FALSE(fs::exists(second));
}

TEST_F(LogTest, UncreatableFolderLeavesTheLogOnStandardOutput) {
  std::ofstream(dir_ / "file") << "not a folder";
  Log log(out_);
  EXPECT_THAT(log.init(dir_ / "file" / "sub" / "tracewhirl.log", stamp()),
              ErrText(HasSubstr("创建目录")));
  EXPECT_THAT(log.init(dir_, stamp()), ErrText(HasSubstr("打开")));  // a folder, not a file
  log.line(LineBuilder("still here"));
  EXPECT_EQ(out_text(), "[tracewhirl] still here\n");
}

TEST_F(LogTest, FailedWriterStartDropsEveryLaterLine) {
  Log log(out_);
  fail_thread_spawns_for_testing(true);
  const auto started = log.init(dir_ / "tracewhirl.log", stamp());
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(started, ErrText(HasSubstr("tracewhirl-log")));
  log.line(LineBuilder("lost"));
  log.stop();
  EXPECT_EQ(out_text(), "");
  EXPECT_EQ(read_file(dir_ / "tracewhirl.log"), "");
}

TEST_F(LogTest, CallerSideAllocatesNothing) {
  const std::string name = "Visual Studio Code";
  Log log(out_);
  const std::uint64_t before_start = thread_allocations;
  log.line(LineBuilder().format("{} 按下 ({},{})，开始捕获：{}", "右键", 100, -200, name));
  EXPECT_EQ(thread_allocations, before_start);

  ASSERT_THAT(log.init(dir_ / "tracewhirl.log", stamp()), IsOk());
  const std::uint64_t running = thread_allocations;
  for (int i = 0; i < 1000; ++i) {
    log.line(LineBuilder()
                 .format("手势命中: {}（作用域 {}）", name, "全局")
                 .text(" 0x")
                 .hex(0xC0000005, 8)
                 .decimal(std::int64_t{i}));
  }
  EXPECT_EQ(thread_allocations, running);
  log.stop();
}

TEST(ProcessLog, PrintsWithThePrefixBeforeItStarts) {
  tw::testing::LogCapture cap;
  log_line("plain {}");  // a text, not a template
  log_line("{} 按下 ({},{})", "右键", 10, -20);
  log_text("by callback");
  log_shape_samples({1, 2, 3});  // discarded before the start
  EXPECT_EQ(cap.take(),
            "[tracewhirl] plain {}\n[tracewhirl] 右键 按下 (10,-20)\n[tracewhirl] by callback\n");
}

TEST(ProcessLog, NestedCapturesEachTakeTheirOwnLines) {
  tw::testing::LogCapture outer;
  log_line("before");
  {
    tw::testing::LogCapture inner;
    log_line("inside");
    EXPECT_EQ(inner.take(), "[tracewhirl] inside\n");
    log_line("after the inner take");
  }
  log_line("after");
  EXPECT_EQ(outer.take(),
            "[tracewhirl] before\n[tracewhirl] after the inner take\n[tracewhirl] after\n");
}

// Runs in a child process: the process's log has no restart, and other tests
// of this binary print through it.
TEST(ProcessLogDeathTest, RunsThroughInitAndStop) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const testing::TempDir dir;
  const fs::path path = dir / "tracewhirl.log";
  EXPECT_EXIT(
      {
        if (!init_log(path, [] { return std::string("S"); })) std::exit(2);
        log_line("{} 段", 50);
        log_shape_samples({4});
        stop_log();
        log_line("gone");
        std::exit(read_file(path) == "S 50 段\nS 形状样本: [4]\n" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tw::log
