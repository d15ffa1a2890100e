#include "labs/builtin/detail/documents.h"

namespace tw::labs::detail {

std::string_view embedded_document(std::string_view stem) {
  for (const EmbeddedFile& file : embedded_documents()) {
    if (file.key == stem) return file.bytes;
  }
  return {};
}

}  // namespace tw::labs::detail
