/*
 * Maps the editor's chosen action onto the session's exits. The action decides which image is
 * used: recognition takes the plain crop, pinning takes both, copy and save take the marked canvas
 * when there is one. The outcome tells the caller whether the session ends or editing resumes,
 * which happens when save-as yields no path.
 */
#include "win/snip/session_exit.h"

#include <utility>

#include "core/shell/snip/session_rules.h"
#include "win/snip/output.h"

namespace tw::win {
namespace {

std::optional<CaptureImage> plain_crop(const ExitInputs& in) {
  if (!in.selection) return std::nullopt;
  return crop_screen_rect(in.pixels, in.screen, *in.selection);
}

std::optional<CaptureImage> output_image(const ExitInputs& in) {
  if (in.marked != nullptr) return *in.marked;
  return plain_crop(in);
}

// Trailing separators are stripped first, so "C:\shots\" and "C:\shots" both give "C:\shots\a.png"
// for the name "a.png".
std::string in_folder(std::string folder, const std::string& name) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder + "\\" + name;
}

}  // namespace

PendingAction pending_action_from(std::uint8_t value) {
  // The cast relies on the values 0 to 5 having no gaps: 5 is kPin, while 6 and 254 become kNone.
  if (value <= static_cast<std::uint8_t>(PendingAction::kPin)) {
    return static_cast<PendingAction>(value);
  }
  return PendingAction::kNone;
}

ExitOutcome run_exit_action(PendingAction action, const ExitInputs& in, const SessionExits& exits) {
  switch (action) {
    case PendingAction::kNone:
    case PendingAction::kClose:
      return ExitOutcome::kEnded;
    case PendingAction::kRecognizeText: {
      const auto plain = plain_crop(in);
      if (!plain) return ExitOutcome::kEnded;
      // A session opened without an engine falls back to engine 0.
      exits.recognize(*plain, in.ocr_engine == kNoRecognition ? 0 : in.ocr_engine);
      snip::last_region().remember(*in.selection);
      return ExitOutcome::kEnded;
    }
    case PendingAction::kPin: {
      auto image = output_image(in);
      auto plain = plain_crop(in);
      if (!image || !plain) return ExitOutcome::kEnded;
      // A plain crop exists only with a selection, so the dereference here and in the next step is
      // valid.
      exits.pin(std::move(*image), std::move(*plain), {in.selection->x, in.selection->y});
      snip::last_region().remember(*in.selection);
      return ExitOutcome::kEnded;
    }
    case PendingAction::kCopy:
    case PendingAction::kSaveAs:
    case PendingAction::kSaveToFolder:
      break;
  }
  const auto image = output_image(in);
  if (!image) return ExitOutcome::kEnded;
  const std::optional<std::string> folder = default_capture_folder(in.folder);
  const std::string name = capture_file_name(in.now);
  if (action == PendingAction::kCopy) {
    exits.deliver(*image, std::nullopt);
  } else if (action == PendingAction::kSaveAs) {
    // No folder means no dialog, and is then treated like a cancelled one.
    const auto path = folder ? exits.ask_path(in.owner, *folder, name) : std::nullopt;
    if (!path) return ExitOutcome::kBackToEditing;
    exits.deliver(*image, path);
  } else {
    if (!folder) return ExitOutcome::kEnded;
    // The save makes the folder when it does not exist yet.
    exits.deliver(*image, in_folder(*folder, name));
  }
  // Checked because a marked canvas can be delivered without a selection.
  if (in.selection) snip::last_region().remember(*in.selection);
  return ExitOutcome::kEnded;
}

}  // namespace tw::win
