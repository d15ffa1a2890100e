#include "core/shell/autostart/run_entry.h"

namespace tw::autostart {

std::string run_entry_data(std::string_view exe_path) {
  std::string data;
  data.reserve(exe_path.size() + 6);
  data += '"';
  data += exe_path;
  data += "\" run";
  return data;
}

bool run_entry_is_on(std::optional<std::uint32_t> data_size) {
  return data_size.has_value() && *data_size != 0;
}

}  // namespace tw::autostart
