/*
 * Carries out the runtime's drawing calls with the labs drawing functions and owns the one pet
 * scene they work on. The runtime asks whether the scene fits, has it built if not, and then
 * renders into it; the frame is read from the scene itself. Beside the scene it remembers the
 * board and width of the last success and the last failure, which decide whether a build is needed
 * or tried.
 */
#include "labs/runtime/pictures.h"

#include <optional>
#include <variant>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "labs/builtin/layouts.h"
#include "labs/builtin/manifest.h"
#include "labs/keyviz/bubbles.h"
#include "labs/pet/paws.h"
#include "labs/render/scene.h"

namespace tw::labs {

namespace {

class ScenePictures final : public LabsPictures {
 public:
  ScenePictures(const Layouts& layouts, const Manifest& manifest)
      : layouts_(layouts), manifest_(manifest) {}

  SceneFrame draw_key_labels(const KeyLabels& labels, const config::KeyvizSettings& keyviz,
                             std::uint64_t now, float scale) override {
    // The qualifier matters: the plain name would find this member first and call it again.
    return labs::draw_key_labels(labels, keyviz, now, scale);
  }

  void key_tap(LabsRuntime& rt, std::uint64_t now, std::string_view code, KeyWord word) override {
    // Fails only without a fallback board, which the built-in layouts hold.
    (void)labs::key_tap(rt.pet, layouts_, now, rt.settings.pet, sprite_for(rt.settings.pet), code,
                        word);
  }

  void expire_pet_state(LabsRuntime& rt, std::uint64_t now) override {
    labs::expire_pet_state(rt.pet, now);
  }

  bool has_scene() const override { return scene_.has_value(); }

  bool scene_fits(const Layout& layout, std::uint32_t width) const override {
    // Boards are compared by address, so this relies on a layout staying the same object between
    // calls.
    return scene_ && built_for_ == &layout && scene_->width == width;
  }

  bool sprite_character() const override {
    return scene_ && std::holds_alternative<TypingRecord>(scene_->pet);
  }

  void build_scene(const config::PetSettings& pet, const Layout& layout, std::uint32_t width,
                   const Legends& legends) override {
    // The old scene goes first, so after a failure there is none and rendering does nothing,
    // rather than showing the wrong board.
    scene_.reset();
    // A failed build is not retried for the same board and width until the
    // scene is dropped: the error is logged once, not every frame.
    if (failed_for_ == &layout && failed_width_ == width) return;
    auto built = labs::build_scene(pet, layouts_, layout, width, legends, manifest_);
    if (!built) {
      failed_for_ = &layout;
      failed_width_ = width;
      log_line(logtext::labs::kPetSceneFailed, built.error().text());
      return;
    }
    scene_ = std::move(*built);
    built_for_ = &layout;
  }

  void drop_scene() override {
    scene_.reset();
    // Forgetting the failure lets the next build_scene try the same board again. built_for_ may
    // stay, as scene_fits tests the scene first.
    failed_for_ = nullptr;
  }

  bool pet_needs_frame(const LabsRuntime& rt, std::uint64_t now) const override {
    return scene_ && labs::pet_needs_frame(*scene_, rt.pet, now, rt.reduced_motion);
  }

  void render_pet_frame(const LabsRuntime& rt, std::uint64_t now, bool blink) override {
    if (!scene_) return;
    labs::render_pet_frame(
        *scene_, rt.pet, now,
        {.blink = blink, .reduced_motion = rt.reduced_motion, .moving = rt.moving});
  }

  void rerender_scene() override {
    if (scene_) labs::rerender_scene(*scene_);
  }

  // The pointer leads into the scene and dangles once the scene is rebuilt or dropped.
  const SceneFrame* pet_frame() const override { return scene_ ? &scene_->frame : nullptr; }

 private:
  // Before the scene is (re)built, from the character it will draw.
  bool sprite_for(const config::PetSettings& pet) const {
    // A key can be tapped before the first build, so without a scene the answer comes from the
    // manifest: the character named in the settings, else the first one, counts as a sprite when
    // it has moods.
    if (scene_) return sprite_character();
    const Part* character = find_part(manifest_.characters, pet.character);
    if (character == nullptr && !manifest_.characters.empty()) {
      character = &manifest_.characters.front();
    }
    return character != nullptr && character->moods.has_value();
  }

  // Held by reference, so both must outlive this object.
  const Layouts& layouts_;
  const Manifest& manifest_;
  std::optional<LabsScene> scene_;
  const Layout* built_for_ = nullptr;
  const Layout* failed_for_ = nullptr;
  std::uint32_t failed_width_ = 0;
};

}  // namespace

Result<std::unique_ptr<LabsPictures>> built_in_pictures() {
  auto layouts = built_in_layouts();
  if (!layouts) return std::unexpected(layouts.error());
  auto manifest = built_in_manifest();
  if (!manifest) return std::unexpected(manifest.error());
  return std::make_unique<ScenePictures>(**layouts, **manifest);
}

}  // namespace tw::labs
