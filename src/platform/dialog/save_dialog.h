// The system's modal "save as" dialog: what it is asked (in the fields the
// system takes) and the path the user chose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types/types.h"

namespace tw::platform {

struct SaveDialogRequest {
  Window owner{};
  std::string filter_name;     // "PNG image"
  std::string filter_pattern;  // "*.png"
  std::string folder;          // the folder it opens in
  std::string file_name;       // the name it proposes
  std::string title;
  std::string default_extension;  // "png", added to a name without one
};

// The request as the dialog's structure holds it: the filter as name, NUL,
// pattern, NUL, NUL; the name buffer's size in UTF-16 units; the flags
// (asks before overwriting, keeps the current folder, wants an existing
// folder).
struct SaveDialogFields {
  Window owner{};
  std::u16string filter;
  std::u16string file_name;
  std::uint32_t max_file = 0;
  std::u16string initial_dir;
  std::u16string title;
  std::u16string default_extension;
  std::uint32_t flags = 0;
  friend bool operator==(const SaveDialogFields&, const SaveDialogFields&) = default;
};
inline constexpr std::uint32_t kSaveNameUnits = 4096;
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::uint32_t kOfnNoChangeDir = 0x8;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
SaveDialogFields save_dialog_fields(const SaveDialogRequest& request);

// Shows the dialog and waits for it: the chosen path, or none when it was
// cancelled or failed. A proposed name too long for the buffer is cut at a
// character boundary.
std::optional<std::string> ask_save_file(const SaveDialogRequest& request);

}  // namespace tw::platform
