#include "platform/ime/ime.h"

#include <mutex>

#include "platform/detail/state.h"

namespace tw::platform {

void attach_ime(Window w, bool attached) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.logs.ime.push_back({w, attached ? sim::ImeCall::kAttach : sim::ImeCall::kDetach});
  if (auto* rec = detail::find_window(s, w)) rec->ime_attached = attached;
}

bool place_ime(Window w, PointI composition, PointI candidates) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local || !rec->ime_attached || s.switches.no_ime_context) {
    return false;
  }
  s.logs.ime.push_back({w, sim::ImeCall::kPlace, composition, candidates});
  return true;
}

}  // namespace tw::platform
