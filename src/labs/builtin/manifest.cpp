/*
 * Reads the pet manifest through one field table per record type and builds menu rows from the
 * result. built_in_manifest keeps one parsed manifest for the process, and find_part and the row
 * builders work on whatever part lists they are given. Rows own copies of their ids and labels, so
 * they may outlive the manifest.
 */
#include "labs/builtin/manifest.h"

#include <utility>

#include "core/base/json/reader.h"
#include "core/base/json/record.h"
#include "core/config/i18n/translate.h"
#include "labs/builtin/detail/documents.h"

namespace tw::labs {

namespace {

// reach and arms are the two fields not marked required, so code that uses them must check both
// optionals. The quoted names are the document's keys and can differ from the members, as centerX
// does.
constexpr auto kPoses =
    json::record<Poses>("Poses", json::field<&Poses::reach>("reach").read_only(),
                        json::field<&Poses::arms>("arms").read_only(),
                        json::field<&Poses::center_x>("centerX").required().read_only(),
                        json::field<&Poses::active_x>("activeX").required().read_only(),
                        json::field<&Poses::sleeves>("sleeves").required().read_only(),
                        json::field<&Poses::tap>("tap").required().read_only(),
                        json::field<&Poses::focus>("focus").required().read_only(),
                        json::field<&Poses::combo>("combo").required().read_only(),
                        json::field<&Poses::bonus>("bonus").required().read_only(),
                        json::field<&Poses::sleep>("sleep").required().read_only(),
                        json::field<&Poses::cover>("cover").required().read_only())
        .short_array_counts_elements();

constexpr auto kPartAnchors =
    json::record<PartAnchors>("PartAnchors", json::field<&PartAnchors::tip>("tip").read_only(),
                              json::field<&PartAnchors::eyes>("eyes").read_only())
        .short_array_counts_elements();

// One table serves characters, mice, pads and skins, so it requires just id, name, layers and
// anchors. Code that needs a field of one kind, such as moods or colors, must allow for its
// absence.
constexpr auto kPart =
    json::record<Part>("Part", json::field<&Part::id>("id").required().read_only(),
                       json::field<&Part::name>("name").required().read_only(),
                       json::field<&Part::series>("series").read_only(),
                       json::field<&Part::tile>("tile").read_only(),
                       json::field<&Part::moods>("moods").read_only(),
                       json::field<&Part::accent>("accent").read_only(),
                       json::field<&Part::layers>("layers").required().read_only(),
                       json::field<&Part::coat>("coat").read_only(),
                       json::field<&Part::shade>("shade").read_only(),
                       json::field<&Part::colors>("colors").read_only(),
                       json::field<&Part::anchors>("anchors").required().read_only())
        .short_array_counts_elements();

constexpr auto kAnchors =
    json::record<Anchors>(
        "Anchors", json::field<&Anchors::shoulders>("shoulders").required().read_only(),
        json::field<&Anchors::rest_paws>("restPaws").required().read_only(),
        json::field<&Anchors::portrait_base>("portraitBase").required().read_only())
        .short_array_counts_elements();

// All five sections are required: a document without one fails as a whole instead of giving an
// empty list.
constexpr auto kManifest =
    json::record<Manifest>("Manifest",
                           json::field<&Manifest::anchors>("anchors").required().read_only(),
                           json::field<&Manifest::characters>("characters").required().read_only(),
                           json::field<&Manifest::mouse>("mouse").required().read_only(),
                           json::field<&Manifest::pad>("pad").required().read_only(),
                           json::field<&Manifest::board>("board").required().read_only())
        .short_array_counts_elements();

std::string translated(std::string_view key) {
  // The text is copied at this moment, so rows already built keep their language until they are
  // built again.
  return std::string(i18n::lookup_text(key).value_or(key));
}

}  // namespace

json::Status read_json(json::Source& in, Poses& out) {
  return kPoses.read(in, out);
}
json::Status read_json(json::Source& in, PartAnchors& out) {
  return kPartAnchors.read(in, out);
}
json::Status read_json(json::Source& in, Part& out) {
  return kPart.read(in, out);
}
json::Status read_json(json::Source& in, Anchors& out) {
  return kAnchors.read(in, out);
}
json::Status read_json(json::Source& in, Manifest& out) {
  return kManifest.read(in, out);
}

Result<Manifest> parse_manifest(std::string_view document) {
  auto manifest = json::read<Manifest>(document);
  // Whatever the reader's error was, callers see kInternal; the details survive only in the text.
  if (!manifest) return fail(ErrorCode::kInternal, "pet manifest: " + manifest.error().text());
  return std::move(*manifest);
}

// The pointer refers to a static inside parse_once, so callers must not free it. That static
// exists once per record type, not per parser or document: a second parse_once call for Manifest
// would get this same result.
Result<const Manifest*> built_in_manifest() {
  return detail::parse_once(&parse_manifest, detail::manifest_document());
}

// With duplicate ids the first entry wins. The pointer leads into the vector's storage, so
// changing or destroying the vector can invalidate it.
const Part* find_part(const std::vector<Part>& parts, std::string_view id) {
  for (const Part& part : parts) {
    if (part.id == id) return &part;
  }
  return nullptr;
}

// Existing rows stay, so calls for several series build one menu whose groups follow the order of
// the calls. A series without characters adds nothing.
void character_entries(std::vector<LabsMenuEntry>& entries, const Manifest& manifest,
                       std::string_view series, std::string_view group_key) {
  for (const Part& part : manifest.characters) {
    if (part.series != series) continue;
    // Designated initialisers must follow the declaration order of LabsMenuEntry, so reordering
    // its members means changing this call and the one in board_entries.
    entries.push_back({.kind = LabsMenuKind::kCharacter,
                       .id = part.id,
                       .label = translated(part.name),
                       .group_label = translated(group_key)});
  }
}

void board_entries(std::vector<LabsMenuEntry>& entries, const Manifest& manifest) {
  for (const Part& part : manifest.board) {
    // The kind tells which part list an id belongs to, as nothing here keeps a skin and a
    // character from sharing one.
    entries.push_back({.kind = LabsMenuKind::kBoardSkin,
                       .id = part.id,
                       .label = translated(part.name),
                       .group_label = translated("labs.board")});
  }
}

}  // namespace tw::labs
