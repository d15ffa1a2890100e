#include "platform/ime/ime.h"

#include <windows.h>
// After windows.h, which it needs.
#include <imm.h>

#include "platform/detail/handles_win32.h"

namespace tw::platform {

void attach_ime(Window w, bool attached) {
  (void)::ImmAssociateContextEx(detail::to_hwnd(w), nullptr, attached ? IACE_DEFAULT : 0);
}

bool place_ime(Window w, PointI composition, PointI candidates) {
  const HWND hwnd = detail::to_hwnd(w);
  const HIMC context = ::ImmGetContext(hwnd);
  if (context == nullptr) return false;
  COMPOSITIONFORM form{};
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {composition.x, composition.y};
  (void)::ImmSetCompositionWindow(context, &form);
  CANDIDATEFORM candidate{};
  candidate.dwIndex = 0;
  candidate.dwStyle = CFS_CANDIDATEPOS;
  candidate.ptCurrentPos = {candidates.x, candidates.y};
  (void)::ImmSetCandidateWindow(context, &candidate);
  (void)::ImmReleaseContext(hwnd, context);
  return true;
}

}  // namespace tw::platform
