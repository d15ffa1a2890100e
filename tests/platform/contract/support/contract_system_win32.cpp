#include <windows.h>

#include <cstdint>

#include "platform/contract/support/contract_system.h"

namespace tw::platform::contract {

namespace {

HANDLE handle_of(int descriptor) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor));
}

}  // namespace

// Kernel handles keep their value in 32 bits.
WakeSource::WakeSource()
    : descriptor_(static_cast<int>(
          reinterpret_cast<std::intptr_t>(::CreateEventW(nullptr, TRUE, FALSE, nullptr)))) {}

WakeSource::~WakeSource() {
  if (descriptor_ > 0) ::CloseHandle(handle_of(descriptor_));
}

void WakeSource::signal() {
  (void)::SetEvent(handle_of(descriptor_));
}

void WakeSource::drain() {
  (void)::ResetEvent(handle_of(descriptor_));
}

bool ended_by_access_violation(int exit_status) {
  return static_cast<DWORD>(exit_status) == EXCEPTION_ACCESS_VIOLATION;
}

bool interrupt_self() {
  if (::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)) return true;
  // A run without a console of its own (standard streams into pipes) gets
  // one to send through.
  (void)::FreeConsole();
  return ::AllocConsole() && ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
}

}  // namespace tw::platform::contract
