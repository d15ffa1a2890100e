#include "core/os/log/log.h"

#include <system_error>

#include "core/os/files/path_text.h"
#include "core/os/location/environment.h"
#include "core/os/log/detail/log_file.h"
#include "core/os/log/ring.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"

namespace tw::log {

using detail::LogFile;
using detail::open_for_append;

struct Log::Channel {
  BoundedRing<LogMessage, kChannelCapacity> ring;
};

namespace {

constexpr std::string_view kWriterThreadName = "tracewhirl-log";

// Writes `text` with the standard-output prefix in one write, which the
// stream keeps whole among other threads' writes; the line is put together
// in fmt's buffer on the stack (only a line of more than 500 bytes allocates).
void echo(std::FILE* out, std::string_view text) {
  if (out == nullptr) return;
  fmt::print(out, "{}{}\n", kStdoutPrefix, text);
  std::fflush(out);
}

std::filesystem::path rotated_path(std::filesystem::path path) {
  return path.replace_extension("log.old");
}

// The writer thread's state and loop; the thread owns it.
class Writer {
 public:
  Writer(BoundedRing<LogMessage, kChannelCapacity>& ring, std::filesystem::path path, LogFile file,
         TimeStamp time_stamp, std::FILE* out)
      : ring_(ring),
        path_(std::move(path)),
        file_(std::move(file)),
        time_stamp_(std::move(time_stamp)),
        out_(out) {}

  void run() {
    LogMessage message;
    for (;;) {
      ring_.pop_wait(message);
      if (std::holds_alternative<Stop>(message)) break;
      if (const auto* line = std::get_if<LineBuilder>(&message)) {
        write(line->view());
      } else {
        write(shape_samples_text(std::get<ShapeSamples>(message)));
      }
    }
    ring_.mark_gone();
    file_.close();
  }

 private:
  void write(std::string_view text) {
    rotate_if_large();
    if (file_.is_open()) {
      std::string record = time_stamp_ ? time_stamp_() : std::string();
      record += ' ';
      record += text;
      record += '\n';
      file_.write_all(record);
    }
    echo(out_, text);
  }

  void rotate_if_large() {
    if (!file_.is_open()) return;
    const auto size = file_.size();
    if (!size || *size <= kRotateAboveBytes) return;
    file_.close();
    const std::filesystem::path old = rotated_path(path_);
    std::error_code ignored;
    std::filesystem::remove(old, ignored);
    std::filesystem::rename(path_, old, ignored);
    if (auto reopened = open_for_append(path_)) file_ = std::move(*reopened);
  }

  BoundedRing<LogMessage, kChannelCapacity>& ring_;
  std::filesystem::path path_;
  LogFile file_;
  TimeStamp time_stamp_;
  std::FILE* out_;
};

}  // namespace

std::string shape_samples_text(const ShapeSamples& samples) {
  std::string text(logtext::core::kShapeSamplesPrefix);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i > 0) text += ',';
    text += fmt::format_int(samples[i]).str();
  }
  text += ']';
  return text;
}

Log::Log(std::FILE* out) : out_(out) {}

Log::~Log() {
  stop();
}

void Log::line(const LineBuilder& line) {
  Channel* channel = sender_.load(std::memory_order_acquire);
  if (channel == nullptr) {
    echo(out_, line.view());
    return;
  }
  channel->ring.try_push([&](LogMessage& slot) { slot.emplace<LineBuilder>(line); });
}

void Log::shape_samples(ShapeSamples samples) {
  if (samples.size() > kShapeSampleLimit) return;
  Channel* channel = sender_.load(std::memory_order_acquire);
  if (channel == nullptr) return;
  channel->ring.try_push([&](LogMessage& slot) { slot = std::move(samples); });
}

Result<void> Log::init(const std::filesystem::path& path, TimeStamp time_stamp) {
  std::lock_guard once(init_mutex_);
  if (channel_) return {};

  std::error_code ec;
  if (path.has_parent_path()) {
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      return fail(ErrorCode::kIo, fmt::format("创建目录 {} 失败: {}",
                                              files::path_text(path.parent_path()), ec.message()));
    }
  }
  auto file = open_for_append(path);
  if (!file) return std::unexpected(std::move(file.error()));

  channel_ = std::make_unique<Channel>();
  sender_.store(channel_.get(), std::memory_order_release);

  auto writer =
      std::make_shared<Writer>(channel_->ring, path, std::move(*file), std::move(time_stamp), out_);
  auto thread = spawn_named_thread(std::string(kWriterThreadName), [writer] { writer->run(); });
  if (!thread) {
    channel_->ring.mark_gone();
    return std::unexpected(std::move(thread.error()));
  }
  std::lock_guard lock(handle_mutex_);
  writer_ = std::move(*thread);
  return {};
}

void Log::stop() {
  if (Channel* channel = sender_.load(std::memory_order_acquire)) {
    while (!channel->ring.try_push([](LogMessage& slot) { slot = Stop{}; })) {
      if (channel->ring.gone()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::thread writer;
  {
    std::lock_guard lock(handle_mutex_);
    writer = std::move(writer_);
  }
  if (writer.joinable()) writer.join();
}

void Log::reset_for_testing() {
  stop();
  std::lock_guard once(init_mutex_);
  sender_.store(nullptr, std::memory_order_release);
  if (channel_) retired_.push_back(std::move(channel_));
}

Log& process_log() {
  static Log& log = *new Log(stdout);
  return log;
}

}  // namespace tw::log

namespace tw {

void log_line(std::string_view text) {
  log_line(log::LineBuilder(text));
}

void log_line(const log::LineBuilder& line) {
  log::process_log().line(line);
}

void log_text(std::string_view text) {
  log_line(text);
}

void log_shape_samples(std::vector<std::int32_t> samples) {
  log::process_log().shape_samples(std::move(samples));
}

Result<void> init_log(const std::filesystem::path& path, log::TimeStamp time_stamp) {
  return log::process_log().init(path, std::move(time_stamp));
}

void stop_log() {
  log::process_log().stop();
}

bool trace_log_enabled() {
  static const bool enabled =
      location::switch_on(location::process_environment(), log::kTraceLogSwitch);
  return enabled;
}

}  // namespace tw
