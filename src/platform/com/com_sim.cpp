/*
 * Keeps an apartment model and a depth for each thread in the desktop's state, under its mutex, so
 * nested scopes get the results CoInitializeEx would give. The constructor raises the depth and
 * the destructor lowers it, while hresult_text formats codes from a fixed table.
 */
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "platform/com/com.h"
#include "platform/detail/state.h"

namespace tw::platform {
namespace {

// The system's texts for the codes the simulation gives.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 6> kMessages = {{
    {0x80004005, "Unspecified error"},
    {0x80004002, "No such interface supported"},
    {0x80070005, "Access is denied."},
    {0x80070057, "The parameter is incorrect."},
    {kHresultElementNotFound, "Element not found."},
    {kHresultChangedMode, "Cannot change thread mode after it is set."},
}};

}  // namespace

ComScope::ComScope(ComApartment model) : result_(kHresultOk) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  // Checked before com_threads is touched, so a join that fails on request leaves no entry behind.
  if (auto code = detail::take_code_failure(s, sim::Api::kCoInitialize)) {
    result_ = *code;
    return;
  }
  auto& thread = s.com_threads[std::this_thread::get_id()];
  // Two nested scopes of one model give kHresultOk, then kHresultFalse, and depth 2; a scope of
  // the other model leaves the depth alone.
  if (thread.depth == 0) {
    thread.model = model;
  } else if (thread.model != model) {
    result_ = kHresultChangedMode;
    return;
  } else {
    result_ = kHresultFalse;
  }
  ++thread.depth;
}

ComScope::~ComScope() {
  if (!joined()) return;
  // A scope that outlives its desktop has nothing left to leave.
  detail::State* s = detail::live_state();
  if (s == nullptr) return;
  std::lock_guard lock(s->mutex);
  const auto it = s->com_threads.find(std::this_thread::get_id());
  if (it == s->com_threads.end()) return;
  // Erasing at zero lets the thread's next scope choose either model.
  if (--it->second.depth == 0) s->com_threads.erase(it);
}

std::string hresult_text(std::uint32_t hr) {
  const auto it =
      std::ranges::find(kMessages, hr, &std::pair<std::uint32_t, std::string_view>::first);
  if (it == kMessages.end()) return fmt::format("HRESULT 0x{:08X}", hr);
  return fmt::format("{} (HRESULT 0x{:08X})", it->second, hr);
}

}  // namespace tw::platform
