// Marked moves sent with SendInput through the system's hook (Windows; under
// Wine, run the program through cmake/wine-desktop.sh, whose desktop's hooks
// see input): the time from the send until the procedure starts (the manual
// time, end to end), and the time inside it.

#include <benchmark/benchmark.h>

#include "hook_bench.h"
#include "platform/input/input.h"
#include "win/hooks/hook_event.h"
#include "win/hooks/hooks.h"

// Last: its near and far macros would break the engine's headers.
#include <windows.h>

namespace {

namespace p = tw::platform;

// When the procedure installed on this thread started and ended for the
// last event, and whether it passed that event on without our procedure.
struct Probe {
  LARGE_INTEGER entered{};
  LARGE_INTEGER left{};
  bool seen = false;
  bool bare = false;
};
Probe g_probe;

double seconds(LONGLONG ticks) {
  LARGE_INTEGER frequency;
  ::QueryPerformanceFrequency(&frequency);
  return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// Runs this thread's messages until the hook has seen the event; false
// after a second without it.
bool wait_for_hook() {
  const ULONGLONG deadline = ::GetTickCount64() + 1000;
  while (!g_probe.seen) {
    MSG m;
    while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
    if (g_probe.seen) break;
    if (::GetTickCount64() >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Marked moves of one pixel to and fro, each sent alone and waited for. Every
// other one goes through our procedure, the rest straight to CallNextHookEx,
// so that both are timed under the same conditions: "in_hook_ns" for ours
// (CallNextHookEx included), "next_ns" for CallNextHookEx alone, "ours_ns"
// their difference.
void BM_MouseHookMarkedMoveSentThroughTheSystem(benchmark::State& state) {
  if (!tw::bench::start_idle_engine()) {
    state.SkipWithError("no engine");
    return;
  }
  auto hook = p::set_hook(p::HookKind::kMouse, [](int code, p::WParam wp, p::LParam lp) {
    ::QueryPerformanceCounter(&g_probe.entered);
    const p::LResult r =
        g_probe.bare ? p::call_next_hook(code, wp, lp) : tw::win::mouse_hook_proc(code, wp, lp);
    ::QueryPerformanceCounter(&g_probe.left);
    g_probe.seen = true;
    return r;
  });
  if (!hook) {
    state.SkipWithError("the hook was not installed");
    return;
  }
  constexpr std::uint32_t kMouseEventMove = 0x0001;
  LONGLONG inside[2] = {0, 0};
  std::int64_t count[2] = {0, 0};
  std::int32_t dx = 1;
  for (auto _ : state) {
    g_probe.seen = false;
    g_probe.bare = !g_probe.bare;
    LARGE_INTEGER sent;
    ::QueryPerformanceCounter(&sent);
    const auto ok = p::send_input(
        p::MouseInput{.dx = dx, .flags = kMouseEventMove, .extra_info = tw::win::kInjectedMarker});
    dx = -dx;
    if (!ok || !wait_for_hook()) {
      state.SkipWithError("the hook did not see the move");
      break;
    }
    state.SetIterationTime(seconds(g_probe.entered.QuadPart - sent.QuadPart));
    inside[g_probe.bare] += g_probe.left.QuadPart - g_probe.entered.QuadPart;
    ++count[g_probe.bare];
  }
  if (count[0] > 0 && count[1] > 0) {
    const double ours = seconds(inside[0]) * 1e9 / static_cast<double>(count[0]);
    const double next = seconds(inside[1]) * 1e9 / static_cast<double>(count[1]);
    state.counters["in_hook_ns"] = ours;
    state.counters["next_ns"] = next;
    state.counters["ours_ns"] = ours - next;
  }
  (void)p::unhook(*hook);
}
BENCHMARK(BM_MouseHookMarkedMoveSentThroughTheSystem)->UseManualTime();

}  // namespace
