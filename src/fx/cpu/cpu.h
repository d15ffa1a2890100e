// The run-time choice between the effects' 8-lane AVX2 loops and their
// 4-lane SSE2 loops. Nothing else about the processor belongs here.
#pragma once

namespace tw::fx {

// True when this processor runs AVX2 and no test forced the SSE2 path. The
// processor is asked once per process; the answer is cheap to ask again.
bool has_avx2();

// Test hook: while on, has_avx2() answers false, so the SSE2 loops run.
void force_sse2_for_testing(bool on);

}  // namespace tw::fx
