// The desktop pet's drawing: one frame with a paw on a key (every 34 ms at
// most), a whole scene build (only when the board or the width changes),
// for a vector and a sprite character; and the key visualiser's bubble stack
// of six labels at scale 2.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/keyviz/bubbles.h"
#include "labs/keyviz/key_code.h"
#include "labs/pet/paws.h"
#include "labs/render/scene.h"

namespace {

using namespace tw;
using namespace tw::labs;

const char* const kCharacters[] = {"niangao-cat", "claude"};

LabsScene scene_for(std::uint32_t width, const char* character) {
  config::PetSettings pet;
  pet.character = character;
  const Layouts& layouts = **built_in_layouts();
  return std::move(*build_scene(pet, layouts, layouts.layouts.find("tkl-ansi")->second, width, {},
                                **built_in_manifest()));
}

void BM_RenderPetFrame(benchmark::State& state) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  LabsScene scene = scene_for(width, kCharacters[state.range(1)]);
  PetState pet;
  const Layouts& layouts = **built_in_layouts();
  (void)key_tap(pet, layouts, 1000, {}, state.range(1) == 1, "KeyJ",
                KeyWord::make(0, 0, false, true, false));
  std::uint64_t now = 1040;
  for (auto _ : state) {
    render_pet_frame(scene, pet, now, {});
    benchmark::DoNotOptimize(scene.frame.pixels.data());
    now = now == 1040 ? 1041 : 1040;
  }
}
BENCHMARK(BM_RenderPetFrame)
    ->ArgsProduct({{460, 1600}, {0, 1}})
    ->ArgNames({"W", "sprite"})
    ->Unit(benchmark::kMillisecond);

void BM_BuildScene(benchmark::State& state) {
  for (auto _ : state) {
    LabsScene scene = scene_for(1600, kCharacters[state.range(0)]);
    benchmark::DoNotOptimize(scene.frame.pixels.data());
  }
}
BENCHMARK(BM_BuildScene)->Arg(0)->Arg(1)->ArgName("sprite")->Unit(benchmark::kMillisecond);

void BM_DrawKeyLabels(benchmark::State& state) {
  KeyLabels labels;
  for (const char* text : {"Ctrl+C", "Ctrl+V", "Alt+Tab", "Esc", "Shift+Enter", "Win+D"}) {
    labels.labels.push_back({.text = text, .updated_at = 0, .count = 1});
  }
  const config::KeyvizSettings settings;
  for (auto _ : state) {
    SceneFrame frame = draw_key_labels(labels, settings, 0, 2);
    benchmark::DoNotOptimize(frame.pixels.data());
  }
}
BENCHMARK(BM_DrawKeyLabels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
