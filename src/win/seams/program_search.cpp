/*
 * Reduces the given text to its file name and looks that name up; an empty name gives nullopt
 * without a search.
 */
#include "win/seams/program_search.h"

#include "core/gesture/scopes/exe_match.h"
#include "win/target/target_windows.h"

namespace tw::win {

std::optional<std::string> find_program(std::string_view program) {
  const std::string_view name = exe_file_name(program);
  if (name.empty()) return std::nullopt;
  return image_path_by_name(name);
}

}  // namespace tw::win
