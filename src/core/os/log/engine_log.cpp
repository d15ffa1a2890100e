#include "core/os/log/engine_log.h"

#include <string>

#include "core/os/location/locations.h"
#include "core/os/log/detail/log_file.h"
#include "core/os/log/log.h"
#include "core/os/log/timestamp.h"

namespace tw {

std::filesystem::path engine_log_path() {
  return location::side_file_path(location::config_path(), kLogFileName);
}

void open_engine_log() {
  // Without a file the lines still reach standard output; nothing to report.
  (void)init_log(engine_log_path(), log_timestamp);
}

void append_stamped_line(const std::filesystem::path& path, std::string_view stamp,
                         std::string_view text) {
  std::string line(stamp);
  line += ' ';
  line += text;
  line += '\n';
  if (auto file = log::detail::open_for_append(path)) file->write_all(line);
}

void append_log_direct(std::string_view text) {
  append_stamped_line(engine_log_path(), log_timestamp(), text);
}

}  // namespace tw
