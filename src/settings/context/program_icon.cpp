#include "settings/context/program_icon.h"

#include "settings/context/detail/icon_file.h"

namespace tw::settings {

std::span<const std::uint8_t> program_icon_png() {
  for (const detail::EmbeddedFile& file : detail::embedded_icon_files()) {
    if (file.key == "icon-32") {
      return {reinterpret_cast<const std::uint8_t*>(file.bytes.data()), file.bytes.size()};
    }
  }
  return {};
}

}  // namespace tw::settings
