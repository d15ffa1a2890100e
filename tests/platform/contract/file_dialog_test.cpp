// The dialogs wait for a person, so only what they are asked is checked
// here; showing one is left to a person.
#include "platform/file_dialog/file_dialog.h"

#include <string>

#include <gtest/gtest.h>

namespace tw::platform {
namespace {

constexpr std::uint32_t kAlways = kFosForceFileSystem | kFosNoChangeDir | kFosPathMustExist;

TEST(ContractFileDialog, AsksTheSystemForWhatTheRequestSays) {
  const struct {
    const char* what;
    FileDialogRequest request;
    FileDialogFields fields;
  } cases[] = {
      {"open, one filter of four extensions",
       {.kind = FileDialogKind::kOpen,
        .title = "Choose",
        .filters = {{"Apps", {"exe", "lnk", "bat", "cmd"}}},
        .file_name = "ignored.exe"},
       {.kind = FileDialogKind::kOpen,
        .title = u"Choose",
        .file_types = {{u"Apps", u"*.exe;*.lnk;*.bat;*.cmd"}},
        .options = kAlways | kFosFileMustExist}},
      {"save, its proposed name",
       {.kind = FileDialogKind::kSave,
        .title = "导出",
        .filters = {{"JSON config", {"json"}}},
        .file_name = "tracewhirl-config.json"},
       {.kind = FileDialogKind::kSave,
        .title = u"导出",
        .file_types = {{u"JSON config", u"*.json"}},
        .file_name = u"tracewhirl-config.json",
        .options = kAlways | kFosOverwritePrompt}},
      {"a folder has no file types",
       {.kind = FileDialogKind::kFolder, .filters = {{"JSON", {"json"}}}, .file_name = "x"},
       {.kind = FileDialogKind::kFolder, .options = kAlways | kFosPickFolders}},
      {"every file; extensions no pattern can hold are left out",
       {.filters = {{"All", {"*"}}, {"Broken", {"", "a;b", "*.c", "d/e"}}, {"Some", {"", "txt"}}}},
       {.file_types = {{u"All", u"*.*"}, {u"Some", u"*.txt"}},
        .options = kAlways | kFosFileMustExist}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(file_dialog_fields(c.request), c.fields);
  }
}

TEST(ContractFileDialog, TheSaveAsCallGetsItsFieldsAndANameCutBetweenCharacters) {
  const SaveDialogRequest request{.owner = Window{0x42},
                                  .filter = {"PNG image", {"png"}},
                                  .folder = "C:\\Shots",
                                  .file_name = "shot.png",
                                  .title = "Save",
                                  .default_extension = "png"};
  EXPECT_EQ(save_dialog_fields(request),
            (SaveDialogFields{.owner = Window{0x42},
                              .filter = std::u16string(u"PNG image\0*.png\0\0", 17),
                              .file_name = u"shot.png",
                              .max_file = kSaveNameUnits,
                              .initial_dir = u"C:\\Shots",
                              .title = u"Save",
                              .default_extension = u"png",
                              .flags = kOfnOverwritePrompt | kOfnNoChangeDir | kOfnPathMustExist}));

  // The buffer keeps a zero at its end: a pair that would cross it goes whole.
  SaveDialogRequest long_name = request;
  long_name.file_name = std::string(kSaveNameUnits - 2, 'a') + "\xF0\x9F\x98\x80.png";
  EXPECT_EQ(save_dialog_fields(long_name).file_name, std::u16string(kSaveNameUnits - 2, u'a'));
  long_name.file_name = std::string(kSaveNameUnits - 3, 'a') + "\xF0\x9F\x98\x80.png";
  EXPECT_EQ(save_dialog_fields(long_name).file_name,
            std::u16string(kSaveNameUnits - 3, u'a') + u"\U0001F600");
}

}  // namespace
}  // namespace tw::platform
