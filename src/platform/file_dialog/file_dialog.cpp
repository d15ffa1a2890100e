/*
 * Turns requests for either dialog form into the UTF-16 fields and flag bits the system takes.
 * Both forms build their patterns with pattern_of, so the same rule decides in each which
 * extensions are usable. The backends then log these fields or hand them to the dialog.
 */
#include "platform/file_dialog/file_dialog.h"

#include <string_view>

#include "core/shell/tray/text_limits.h"
#include "platform/text/utf16.h"

namespace tw::platform {
namespace {

// "*.a;*.b", or empty when no extension can stand in a pattern.
std::string pattern_of(const std::vector<std::string>& extensions) {
  std::string pattern;
  for (const std::string& extension : extensions) {
    const bool every = extension == "*";
    // A semicolon would split the pattern, a wildcard would widen it and a slash cannot be in a
    // file name, so such an extension is skipped and the rest kept: "png", "a;b" and "*" give
    // "*.png;*.*".
    if (!every && (extension.empty() || extension.find_first_of(";*?\\/") != std::string::npos)) {
      continue;
    }
    if (!pattern.empty()) pattern += ';';
    pattern += every ? "*.*" : "*." + extension;
  }
  return pattern;
}

}  // namespace

FileDialogFields file_dialog_fields(const FileDialogRequest& request) {
  FileDialogFields f;
  f.kind = request.kind;
  f.owner = request.owner;
  f.title = to_utf16(request.title);
  f.options = kFosForceFileSystem | kFosNoChangeDir | kFosPathMustExist;
  switch (request.kind) {
    case FileDialogKind::kOpen:
      f.options |= kFosFileMustExist;
      break;
    case FileDialogKind::kSave:
      f.options |= kFosOverwritePrompt;
      // Only a save dialog proposes a name; for the other kinds request.file_name is ignored.
      f.file_name = to_utf16(request.file_name);
      break;
    case FileDialogKind::kFolder:
      f.options |= kFosPickFolders;
      return f;  // a folder has no file types
  }
  for (const FileTypeFilter& filter : request.filters) {
    const std::string pattern = pattern_of(filter.extensions);
    if (!pattern.empty()) f.file_types.emplace_back(to_utf16(filter.name), to_utf16(pattern));
  }
  return f;
}

SaveDialogFields save_dialog_fields(const SaveDialogRequest& request) {
  SaveDialogFields f;
  f.owner = request.owner;
  f.filter = to_utf16(request.filter.name);
  f.filter.push_back(u'\0');
  f.filter += to_utf16(pattern_of(request.filter.extensions));
  // The first zero ends the pattern, the second the whole list.
  f.filter.append(2, u'\0');
  // Room for the terminating zero, and never half a surrogate pair.
  f.file_name = std::u16string(tray::fit_field(to_utf16(request.file_name), kSaveNameUnits));
  f.max_file = kSaveNameUnits;
  f.initial_dir = to_utf16(request.folder);
  f.title = to_utf16(request.title);
  f.default_extension = to_utf16(request.default_extension);
  f.flags = kOfnOverwritePrompt | kOfnNoChangeDir | kOfnPathMustExist;
  return f;
}

}  // namespace tw::platform
