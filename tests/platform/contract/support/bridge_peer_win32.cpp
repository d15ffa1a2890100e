/*
 * Runs the peer by starting this same executable again. The constructor packs the message into one
 * string, go() hands it over in an environment variable, and the new process finds it during
 * static initialisation, sends, writes its report to standard output and exits. report() reads
 * that output through a pipe.
 */
#include <windows.h>

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "platform/contract/support/bridge_peer.h"

namespace tw::platform::contract {
namespace {

// Set for the second process of the bridge case: what it is to send.
constexpr wchar_t kPeerVariable[] = L"TW_CONTRACT_BRIDGE_PEER";
// A control character, so that the class name may hold spaces and punctuation.
constexpr char kFieldSeparator = '\x1f';

// The second process runs the peer before the test program's main and ends.
const bool kRanAsPeer = [] {
  const char* spec = std::getenv("TW_CONTRACT_BRIDGE_PEER");
  // An ordinary run of the tests has no such variable and goes on to main.
  if (spec == nullptr) return false;
  std::string fields[4];
  std::size_t n = 0;
  // Splits at the separator into class name, message, wparam and lparam; the numbers are in
  // decimal, as the constructor formats them.
  for (const char* c = spec; *c != '\0' && n < 4; ++c) {
    if (*c == kFieldSeparator) {
      ++n;
    } else {
      fields[n] += *c;
    }
  }
  const std::string report = send_as_peer(
      {}, fields[0], static_cast<std::uint32_t>(std::stoul(fields[1])),
      static_cast<WParam>(std::stoull(fields[2])), static_cast<LParam>(std::stoll(fields[3])));
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), report.data(), static_cast<DWORD>(report.size()),
              &written, nullptr);
  ::ExitProcess(0);
}();

}  // namespace

struct BridgePeer::Impl {
  std::string spec;
  PROCESS_INFORMATION process{};
  // Null until go() has made the pipe.
  HANDLE output = nullptr;  // the read end of the peer's standard output
  ~Impl() {
    // Closed before the wait, so a peer still writing gets an error instead of blocking on a full
    // pipe.
    if (output != nullptr) ::CloseHandle(output);
    if (process.hThread != nullptr) ::CloseHandle(process.hThread);
    if (process.hProcess != nullptr) {
      ::WaitForSingleObject(process.hProcess, 10000);
      ::CloseHandle(process.hProcess);
    }
  }
};

BridgePeer::BridgePeer(std::filesystem::path, std::string class_name, std::uint32_t message,
                       WParam wparam, LParam lparam)
    : impl_(std::make_unique<Impl>()) {
  impl_->spec = fmt::format("{}{}{}{}{}{}{}", class_name, kFieldSeparator, message, kFieldSeparator,
                            wparam, kFieldSeparator, lparam);
}
BridgePeer::~BridgePeer() = default;

void BridgePeer::go() {
  // Makes both pipe ends inheritable; the read end is then taken out again, since only the write
  // end is for the peer.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE write_end = nullptr;
  if (!::CreatePipe(&impl_->output, &write_end, &inherit, 0)) return;
  ::SetHandleInformation(impl_->output, HANDLE_FLAG_INHERIT, 0);
  wchar_t exe[MAX_PATH];
  ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
  // Quoted because the path may contain spaces, and kept in a string of its own because
  // CreateProcessW needs a writable command line.
  std::wstring command = L"\"" + std::wstring(exe) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write_end;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  // Inherited through the environment, then taken back for this process.
  const std::wstring spec(impl_->spec.begin(), impl_->spec.end());
  ::SetEnvironmentVariableW(kPeerVariable, spec.c_str());
  ::CreateProcessW(exe, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                   &impl_->process);
  ::SetEnvironmentVariableW(kPeerVariable, nullptr);
  ::CloseHandle(write_end);
}

std::uint32_t BridgePeer::pid() const {
  return impl_->process.dwProcessId;
}

std::string BridgePeer::report() {
  // The process data stays zero if go() was not called or could not start the peer.
  if (impl_->process.hProcess == nullptr) return "the peer did not start";
  std::string out;
  char buf[256];
  // The read loop ends when no write end is left open, which is why go() closes its own copy.
  // Reading comes before waiting, as a peer with a full pipe could not end.
  DWORD n = 0;
  while (::ReadFile(impl_->output, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
  ::WaitForSingleObject(impl_->process.hProcess, INFINITE);
  return out;
}

}  // namespace tw::platform::contract
