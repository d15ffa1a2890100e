// The system's modal dialogs for choosing a file to open, a file to save
// or a folder: what they are asked (in the terms the system's dialog
// object takes) and the path the person chose. The older "save as" dialog
// of the capture window is dialog/save_dialog.h's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/types/types.h"

namespace tw::platform {

enum class FileDialogKind : std::uint8_t { kOpen, kSave, kFolder };

struct FileTypeFilter {
  std::string name{};                     // "JSON config"
  std::vector<std::string> extensions{};  // "json"; "*" for every file
};

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::kOpen;
  Window owner{};       // none: a dialog of its own
  std::string title{};  // empty: the system's
  // Offered in order, the first chosen; none: every file. Not for folders.
  std::vector<FileTypeFilter> filters{};
  std::string file_name{};  // the name a save dialog proposes
};

// The request as the dialog object is set up: its file types as name and
// pattern ("*.exe;*.lnk"; a filter left without a usable extension is
// dropped), the proposed name, and its options (FOS_* flags: real files
// only, the working folder kept; opening wants an existing file, saving
// asks before overwriting, a folder dialog picks folders).
struct FileDialogFields {
  FileDialogKind kind = FileDialogKind::kOpen;
  Window owner{};
  std::u16string title{};
  std::vector<std::pair<std::u16string, std::u16string>> file_types{};
  std::u16string file_name{};
  std::uint32_t options = 0;
  friend bool operator==(const FileDialogFields&, const FileDialogFields&) = default;
};
inline constexpr std::uint32_t kFosOverwritePrompt = 0x2;
inline constexpr std::uint32_t kFosNoChangeDir = 0x8;
inline constexpr std::uint32_t kFosPickFolders = 0x20;
inline constexpr std::uint32_t kFosForceFileSystem = 0x40;
inline constexpr std::uint32_t kFosPathMustExist = 0x800;
inline constexpr std::uint32_t kFosFileMustExist = 0x1000;
FileDialogFields file_dialog_fields(const FileDialogRequest& request);

// Shows the dialog and waits for the person: the chosen path, or none when
// it was cancelled or could not be shown. COM is set up on the calling
// thread for the call.
std::optional<std::string> ask_file_dialog(const FileDialogRequest& request);

}  // namespace tw::platform
