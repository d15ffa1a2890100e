#include "win/uia/password_probe.h"

#include <thread>
#include <utility>

#include "core/os/log/log.h"
#include "core/os/thread/named_thread.h"
#include "platform/clock/desktop_clock.h"
#include "platform/com/com.h"
#include "platform/uia/uia.h"

namespace tw::win {

namespace detail {

struct FocusReplySlot {
  std::mutex mutex;
  std::optional<labs::FocusProbeReply> reply;
  bool abandoned = false;         // the requester stopped waiting
  std::atomic<bool> done{false};  // a reply came, or none will
};

}  // namespace detail

namespace {

namespace p = platform;
using labs::FocusProbeReply;
using labs::PasswordFocus;
using namespace std::chrono_literals;

// How long an idle probe waits before looking again; a request or a close
// wakes it at once.
constexpr auto kIdleWait = 1h;

void finish(detail::FocusReplySlot& slot) {
  slot.done.store(true);
  p::wake_desktop_waiters();
}

// One request's answer, before its token is filled in.
FocusProbeReply answer(const p::UiAutomation& automation, std::optional<p::UiElement>& remembered,
                       std::uint32_t process_id) {
  FocusProbeReply reply;
  auto focused = automation.focused_element();
  if (!focused || !*focused) return reply;
  p::UiElement& element = **focused;
  const auto pid = element.process_id();
  if (!pid || *pid != process_id) return reply;
  const auto has_focus = element.has_keyboard_focus();
  if (!has_focus || !*has_focus) return reply;
  bool changed = true;
  if (remembered) {
    const auto same = automation.same_element(*remembered, element);
    changed = !(same && *same);
  }
  reply.focus_changed = changed;
  const auto password = element.is_password();
  if (!password) return reply;
  remembered = std::move(element);
  reply.password = *password ? PasswordFocus::kYes : PasswordFocus::kNo;
  return reply;
}

class ProbeThread final : public labs::FocusProbe {
 public:
  ~ProbeThread() override {
    channel_->close();
    if (thread_.joinable()) thread_.join();
  }
  FocusProbeReply ask(std::uint64_t token, std::uint32_t process_id) override {
    return channel_->ask(token, process_id);
  }

  std::shared_ptr<FocusProbeChannel> channel_ = std::make_shared<FocusProbeChannel>();
  std::thread thread_;
};

}  // namespace

FocusReplySender::FocusReplySender(std::shared_ptr<detail::FocusReplySlot> slot)
    : slot_(std::move(slot)) {}

FocusReplySender::~FocusReplySender() {
  if (slot_) finish(*slot_);
}

FocusReplySender& FocusReplySender::operator=(FocusReplySender&& o) noexcept {
  if (this != &o) {
    if (slot_) finish(*slot_);
    slot_ = std::move(o.slot_);
  }
  return *this;
}

bool FocusReplySender::send(const FocusProbeReply& reply) {
  if (!slot_) return false;
  {
    std::lock_guard lock(slot_->mutex);
    if (slot_->abandoned || slot_->reply) return false;
    slot_->reply = reply;
  }
  finish(*slot_);
  return true;
}

bool FocusProbeChannel::send(FocusProbeRequest request) {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return false;
    queue_.push_back(std::move(request));
    ready_.store(true);
  }
  p::wake_desktop_waiters();
  return true;
}

std::optional<FocusProbeRequest> FocusProbeChannel::receive() {
  std::unique_lock lock(mutex_);
  while (true) {
    if (closed_) return std::nullopt;
    if (!queue_.empty()) {
      FocusProbeRequest request = std::move(queue_.front());
      queue_.pop_front();
      ready_.store(!queue_.empty());
      return request;
    }
    lock.unlock();
    (void)p::wait_until_or_stopped(p::desktop_clock().steady_now() + kIdleWait, ready_);
    lock.lock();
  }
}

void FocusProbeChannel::close() {
  std::deque<FocusProbeRequest> dropped;
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
    ready_.store(true);
  }
  p::wake_desktop_waiters();
}

bool FocusProbeChannel::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

FocusProbeReply FocusProbeChannel::ask(std::uint64_t token, std::uint32_t process_id,
                                       std::chrono::milliseconds limit) {
  auto slot = std::make_shared<detail::FocusReplySlot>();
  FocusProbeReply undetermined{.token = token};
  if (!send({token, process_id, FocusReplySender(slot)})) return undetermined;
  (void)p::wait_until_or_stopped(p::desktop_clock().steady_now() + limit, slot->done);
  std::lock_guard lock(slot->mutex);
  slot->abandoned = true;
  if (slot->reply && slot->reply->token == token) return *slot->reply;
  return undetermined;
}

void password_focus_probe(FocusProbeChannel& requests) {
  struct CloseOnExit {
    FocusProbeChannel& channel;
    ~CloseOnExit() { channel.close(); }
  } closer{requests};
  const p::ComScope com(p::ComApartment::kMultithreaded);
  if (!com.joined()) return;
  const auto automation = p::UiAutomation::create();
  if (!automation) return;
  // Released before the automation object, and both before COM goes.
  std::optional<p::UiElement> remembered;
  while (auto request = requests.receive()) {
    FocusProbeReply reply = answer(*automation, remembered, request->process_id);
    reply.token = request->token;
    (void)request->reply.send(reply);
  }
}

std::unique_ptr<labs::FocusProbe> start_password_focus_probe() {
  auto probe = std::make_unique<ProbeThread>();
  auto started = spawn_named_thread(
      "labs-uia", [channel = probe->channel_] { password_focus_probe(*channel); });
  if (!started) {
    log_line(started.error().text());
    return nullptr;
  }
  probe->thread_ = std::move(*started);
  return probe;
}

}  // namespace tw::win
