/*
 * Turns a save request into the UTF-16 fields the system's dialog takes; both backends start from
 * these values.
 */
#include "platform/dialog/save_dialog.h"

#include "platform/text/utf16.h"

namespace tw::platform {

SaveDialogFields save_dialog_fields(const SaveDialogRequest& request) {
  SaveDialogFields f;
  f.owner = request.owner;
  f.filter = to_utf16(request.filter_name);
  f.filter.push_back(u'\0');
  f.filter += to_utf16(request.filter_pattern);
  // "PNG image" with "*.png" becomes PNG image, NUL, *.png, NUL, NUL; the last zero ends the list.
  f.filter.append(2, u'\0');
  f.file_name = to_utf16(request.file_name);
  // Room for the terminating zero, and never half a surrogate pair.
  if (f.file_name.size() >= kSaveNameUnits) {
    std::size_t keep = kSaveNameUnits - 1;
    // A high surrogate at index 4094 would lose its other half, so 4094 units stay, not 4095.
    if (keep > 0 && f.file_name[keep - 1] >= 0xD800 && f.file_name[keep - 1] <= 0xDBFF) --keep;
    f.file_name.resize(keep);
  }
  f.max_file = kSaveNameUnits;
  f.initial_dir = to_utf16(request.folder);
  f.title = to_utf16(request.title);
  f.default_extension = to_utf16(request.default_extension);
  f.flags = kOfnOverwritePrompt | kOfnNoChangeDir | kOfnPathMustExist;
  return f;
}

}  // namespace tw::platform
