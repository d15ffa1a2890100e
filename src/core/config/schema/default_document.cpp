#include "core/config/schema/default_document.h"

#include "core/config/schema/detail/embedded_document.h"

namespace tw::schema {

std::string_view default_config_text() {
  return detail::embedded_documents().front().bytes;
}

}  // namespace tw::schema
