// The system's modal dialogs for choosing a file to open, a file to save or
// a folder, in two forms: the dialog object (IFileDialog) the settings use,
// and the older "save as" call (GetSaveFileNameW) of the capture window and
// pinned images. Each form has what it is asked, in the terms the system
// takes, and the path the person chose.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/types/types.h"

namespace tw::platform {

struct FileTypeFilter {
  std::string name{};                     // "JSON config"
  std::vector<std::string> extensions{};  // "json"; "*" for every file
};

// ---- the dialog object ----

enum class FileDialogKind : std::uint8_t { kOpen, kSave, kFolder };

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

// ---- the "save as" call ----

struct SaveDialogRequest {
  Window owner{};
  FileTypeFilter filter{};  // {"PNG image", {"png"}}
  std::string folder{};     // the folder it opens in
  std::string file_name{};  // the name it proposes
  std::string title{};
  std::string default_extension{};  // "png", added to a name without one
};

// The request as the call's structure holds it: the filter as name, NUL,
// pattern, NUL, NUL (the pattern built as the dialog object's); the name cut
// to the buffer, never inside a character; the buffer's size in UTF-16
// units; the flags (asks before overwriting, keeps the current folder,
// wants an existing folder).
struct SaveDialogFields {
  Window owner{};
  std::u16string filter{};
  std::u16string file_name{};
  std::uint32_t max_file = 0;
  std::u16string initial_dir{};
  std::u16string title{};
  std::u16string default_extension{};
  std::uint32_t flags = 0;
  friend bool operator==(const SaveDialogFields&, const SaveDialogFields&) = default;
};
inline constexpr std::uint32_t kSaveNameUnits = 4096;
inline constexpr std::uint32_t kOfnOverwritePrompt = 0x2;
inline constexpr std::uint32_t kOfnNoChangeDir = 0x8;
inline constexpr std::uint32_t kOfnPathMustExist = 0x800;
SaveDialogFields save_dialog_fields(const SaveDialogRequest& request);

// Shows the dialog and waits for it: the chosen path, or none when it was
// cancelled or failed.
std::optional<std::string> ask_save_file(const SaveDialogRequest& request);

// What a dialog of either form was asked (the simulation's log).
using AskedFileDialog = std::variant<FileDialogFields, SaveDialogFields>;

}  // namespace tw::platform
