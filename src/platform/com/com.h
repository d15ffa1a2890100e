// COM on the calling thread: membership of an apartment for the length of a
// scope, and the system's description of an HRESULT. The simulation keeps
// each thread's apartment and count of initialisations (sim::Desktop reads
// their sum) and fails an initialisation when a test asks it to.
#pragma once

#include <cstdint>
#include <string>

namespace tw::platform {

inline constexpr std::uint32_t kHresultOk = 0;
// COM was set up on the thread already.
inline constexpr std::uint32_t kHresultFalse = 1;
// The thread is in another apartment model.
inline constexpr std::uint32_t kHresultChangedMode = 0x80010106;
inline constexpr std::uint32_t kHresultFail = 0x80004005;
// ERROR_NOT_FOUND: no such element (a missing default audio device).
inline constexpr std::uint32_t kHresultElementNotFound = 0x80070490;

enum class ComApartment : std::uint8_t {
  kMultithreaded,   // COINIT_MULTITHREADED
  kSingleThreaded,  // COINIT_APARTMENTTHREADED, without OLE 1 DDE
};

// Joins `model`'s apartment (CoInitializeEx) when made and leaves it
// (CoUninitialize) when dropped, only when the join gave S_OK or S_FALSE.
// A thread already in the other model gets kHresultChangedMode.
class ComScope {
 public:
  explicit ComScope(ComApartment model);
  ~ComScope();
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

  bool joined() const { return result_ == kHresultOk || result_ == kHresultFalse; }
  std::uint32_t result() const { return result_; }

 private:
  std::uint32_t result_;
};

// "Element not found. (HRESULT 0x80070490)": the system's message, when it
// has one, and the code.
std::string hresult_text(std::uint32_t hr);

}  // namespace tw::platform
