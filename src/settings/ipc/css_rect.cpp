/*
 * Ties the JSON keys to the members of CssRect in one constant record description, through which
 * read_json does its work; a new member needs an entry there, or the page's value for it is not
 * read.
 */
#include "settings/ipc/css_rect.h"

#include "core/base/json/record.h"

namespace tw::settings {
namespace {

constexpr auto kCssRect = json::record<CssRect>("CssRect",                                 //
                                                json::field<&CssRect::x>("x").required(),  //
                                                json::field<&CssRect::y>("y").required(),  //
                                                json::field<&CssRect::w>("w").required(),  //
                                                json::field<&CssRect::h>("h").required());

}  // namespace

json::Status read_json(json::Source& in, CssRect& out) {
  return kCssRect.read(in, out);
}

}  // namespace tw::settings
