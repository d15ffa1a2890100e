/*
 * Turns the embedded layouts text into a Layouts record, reading Layout and Layouts through field
 * tables and each Cap from a positional array. built_in_layouts answers from the test hook's
 * result while one is set, and otherwise from a single parse kept for the process.
 */
#include "labs/builtin/layouts.h"

#include <atomic>
#include <optional>
#include <utility>

#include "core/base/json/reader.h"
#include "core/base/json/record.h"
#include "labs/builtin/detail/documents.h"

namespace tw::labs {

namespace {

constexpr std::string_view kCap = "tuple struct Cap";
constexpr std::string_view kCapWithSix = "tuple struct Cap with 6 elements";

constexpr auto kLayout =
    json::record<Layout>("Layout", json::field<&Layout::bounds>("bounds").required().read_only(),
                         json::field<&Layout::units>("units").required().read_only(),
                         json::field<&Layout::keys>("keys").required().read_only())
        .short_array_counts_elements();

constexpr auto kLayouts =
    json::record<Layouts>("Layouts",
                          json::field<&Layouts::layouts>("layouts").required().read_only(),
                          json::field<&Layouts::keycaps>("keycaps").required().read_only())
        .short_array_counts_elements();

// Set only by ScopedLayoutsDocumentForTesting.
std::atomic<const Result<Layouts>*> swapped_for_testing{nullptr};

template <typename T>
json::Status element(json::Source& in, std::size_t index, T& out) {
  // Checks for an element before reading it, so a short array fails with the count it did hold:
  // three values give invalid_length(3, …).
  auto more = in.next_element();
  if (!more) return std::unexpected(std::move(more.error()));
  if (!*more) return std::unexpected(in.error(json::invalid_length(index, kCapWithSix)));
  return json::read_json(in, out);
}

}  // namespace

json::Status read_json(json::Source& in, Cap& out) {
  // Clears what an earlier read left. After a failure out may still hold the elements read before
  // it.
  out = Cap{};
  if (auto st = in.begin_array(kCap); !st) return st;
  if (auto st = element(in, 0, out.code); !st) return st;
  if (auto st = element(in, 1, out.x); !st) return st;
  if (auto st = element(in, 2, out.y); !st) return st;
  if (auto st = element(in, 3, out.width); !st) return st;
  if (auto st = element(in, 4, out.height); !st) return st;
  if (auto st = element(in, 5, out.shape); !st) return st;
  return in.finish_array(6);
}

json::Status read_json(json::Source& in, Layout& out) {
  return kLayout.read(in, out);
}

json::Status read_json(json::Source& in, Layouts& out) {
  return kLayouts.read(in, out);
}

Result<Layouts> parse_layouts(std::string_view document) {
  auto layouts = json::read<Layouts>(document);
  if (!layouts) {
    return fail(ErrorCode::kInternal, "built-in layouts: " + layouts.error().text());
  }
  return std::move(*layouts);
}

Result<const Layouts*> built_in_layouts() {
  // Checked on each call, so the hook takes effect even after the program's own document has been
  // parsed, and that stored result stays untouched.
  if (const Result<Layouts>* swapped = swapped_for_testing.load()) {
    if (!*swapped) return std::unexpected(swapped->error());
    return &**swapped;
  }
  return detail::parse_once(&parse_layouts, detail::layouts_document());
}

ScopedLayoutsDocumentForTesting::ScopedLayoutsDocumentForTesting(std::string_view document)
    : parsed_(parse_layouts(document)) {
  // Published once parsed_ is complete, so a thread that loads the pointer sees a finished result.
  // It points into this object, which therefore must not be copied or moved.
  swapped_for_testing.store(&parsed_);
}

ScopedLayoutsDocumentForTesting::~ScopedLayoutsDocumentForTesting() {
  swapped_for_testing.store(nullptr);
}

}  // namespace tw::labs
