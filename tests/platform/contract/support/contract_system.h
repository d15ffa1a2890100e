// The little of the system a contract case reaches past the platform API:
// names no other process uses, a handle that wakes a message wait, a
// Ctrl+C to itself, how a crashed child ended. One header; a file per
// system.
#pragma once

#include <string>
#include <string_view>

namespace tw::platform::contract {

// `stem` made unique to this process and call: classes and named objects
// are seen by every process of the session, and cases run in parallel.
std::string unique_name(std::string_view stem);

// A descriptor for add_wake_descriptor: an eventfd on Linux, a manual-reset
// event on Windows. Signalled it stays so until drained.
class WakeSource {
 public:
  WakeSource();
  ~WakeSource();
  WakeSource(const WakeSource&) = delete;
  WakeSource& operator=(const WakeSource&) = delete;
  int descriptor() const { return descriptor_; }
  void signal();
  void drain();

 private:
  int descriptor_ = -1;
};

// Runs the case `test_name` of this test program again in a child process
// and gives how it ended, in the form ended_by_access_violation reads; -1
// when it could not start. The child shares this process's streams and
// environment; on Windows it gets no console window (a window there would
// take the input cases' clicks and stall the child).
int run_case_in_child(std::string_view test_name);

// The full path of this test program (the simulation names the own
// process otherwise).
std::string test_program_path();

// Whether a child ended as an access violation ends a process
// (Linux: SIGSEGV; Windows: exit code 0xC0000005).
bool ended_by_access_violation(int exit_status);

// Gives this process a Ctrl+C (Linux: SIGINT); false when the system would
// not send one.
bool interrupt_self();

}  // namespace tw::platform::contract
