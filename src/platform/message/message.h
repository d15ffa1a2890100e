// Per-thread message queues: a queue is made on a thread's first use and a
// window belongs to its creating thread. Posting, sending (same thread: a
// direct call; another thread: dispatched in the owner's pump), timers, quit.
#pragma once

#include <cstdint>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// The calling thread's id (made with its queue).
std::uint32_t current_thread_id();

// Waits for the next message; false when a quit message ends the loop
// (posted to the thread, or to one of its windows).
// Sent messages and hook calls for this thread run inside the wait.
[[nodiscard]] bool get_message(Message& out);
// Lets an outside descriptor wake this thread's message wait: on Linux a
// file descriptor (an eventfd; later a display connection) while readable,
// on Windows a waitable handle's value (a manual-reset event; kernel handles
// keep 32 bits) while signalled, at most 63 per thread. Meanwhile
// get_message and peek_message hand out kWmDescriptorReady with wparam = fd,
// after the posted messages. The caller owns the descriptor, drains (resets)
// it, and removes it before closing it; kInvalidArgument for a negative one
// (Windows: also 0) or one too many. Its readiness is outside the desktop:
// sim::Desktop::advance does not wait for a thread it wakes.
[[nodiscard]] Result<void> add_wake_descriptor(int fd);
void remove_wake_descriptor(int fd);

// Like get_message without waiting; false when nothing is queued.
[[nodiscard]] bool peek_message(Message& out);
// Waits, taking nothing, until the thread has a message to take (posted,
// sent, a hook call, a due timer, input, an outside descriptor ready) or
// `timeout_ms` of desktop time has passed; true when one is there.
bool wait_message(std::uint32_t timeout_ms);
// Queues the character messages (kWmChar) a key-down message types in the
// current keyboard layout; false when it types none.
bool translate_message(const Message& m);
// Calls the procedure of the message's window; 0 when it has none.
LResult dispatch_message(const Message& m);

// The process id of the sender of the message whose procedure call runs on
// this thread: this process for its own messages, the peer the system saw
// for one that came from another process (platform/bridge); 0 outside a
// procedure call made by dispatch_message or a send.
std::uint32_t message_sender_pid();

// Queues a message on the window's thread; windows of other programs only
// record it. Fails for no window or a destroyed one.
[[nodiscard]] Result<void> post_message(Window w, std::uint32_t message, WParam wparam,
                                        LParam lparam);
// Queues a message with no window on the queue of thread `tid` (of this
// process); kNotFound when that thread has no queue.
[[nodiscard]] Result<void> post_thread_message(std::uint32_t tid, std::uint32_t message,
                                               WParam wparam, LParam lparam);
// Queues a quit message on the calling thread.
void post_quit_message(int code);

// Calls the window's procedure and waits for its answer; 0 for no window
// and for windows of other programs.
LResult send_message(Window w, std::uint32_t message, WParam wparam, LParam lparam);

struct SendTimeout {
  std::uint32_t timeout_ms = 0;
  // Fails at once when the owner has not pumped for 5 seconds.
  bool abort_if_hung = false;
};
// Sends and waits at most the time-out; kIo on a time-out or a hung owner.
[[nodiscard]] Result<LResult> send_message_timeout(Window w, std::uint32_t message, WParam wparam,
                                                   LParam lparam, SendTimeout how);

// Starts or restarts timer `id` of a window of the calling thread; due
// timers come out of the pump as kWmTimer with wparam = id.
[[nodiscard]] Result<std::uintptr_t> set_timer(Window w, std::uintptr_t id,
                                               std::uint32_t interval_ms);
bool kill_timer(Window w, std::uintptr_t id);

// The tick count: milliseconds, 32 bits, wraps.
std::uint32_t tick_count();
// The time (tick count) of the message last taken from this thread's queue.
std::uint32_t message_time();

}  // namespace tw::platform
