/*
 * Checks how bindings with no id, or with one already taken, get an id from a hash over scope id,
 * name, pattern and a candidate number. The tests cover equal bindings in one scope, an id
 * repeated across scopes, and the exact bytes that are hashed.
 */
#include "core/config/store/binding_ids.h"

#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tw::store {
namespace {

// "b" and 12 lower-case hexadecimal digits.
bool is_hash_id(std::string_view id) {
  return id.size() == 13 && id[0] == 'b' &&
         id.substr(1).find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The pattern is fixed, so bindings made here differ only in name and id.
config::Binding named(std::string name, std::string id = "") {
  config::Binding b;
  b.id = std::move(id);
  b.name = std::move(name);
  b.pattern = {config::PressStep{config::MouseKey{config::MouseButton::kRight}}};
  return b;
}

TEST(BindingIds, IdLessBindingsGetDistinctHashIds) {
  config::Config c;
  c.scopes.resize(1);
  c.scopes[0].id = "general";
  for (int i = 0; i < 10; ++i) c.scopes[0].bindings.push_back(named("same"));
  assign_binding_ids(c);
  std::set<std::string> ids;
  for (const auto& b : c.scopes[0].bindings) {
    EXPECT_TRUE(is_hash_id(b.id)) << b.id;
    ids.insert(b.id);
  }
  EXPECT_EQ(ids.size(), 10u);
  // Equal seeds take candidates 0, 1, 2, … in order.
  EXPECT_EQ(c.scopes[0].bindings[0].id, binding_id_candidate("general", named("same"), 0));
  EXPECT_EQ(c.scopes[0].bindings[3].id, binding_id_candidate("general", named("same"), 3));

  // The ids follow from content and order alone, so clearing them and assigning again has to
  // restore the same configuration.
  config::Config again = c;
  for (auto& b : again.scopes[0].bindings) b.id.clear();
  assign_binding_ids(again);
  EXPECT_EQ(again, c);
}

TEST(BindingIds, FirstHolderKeepsARepeatedIdAcrossScopes) {
  config::Config c;
  c.scopes.resize(2);
  c.scopes[0].id = "a";
  c.scopes[1].id = "b";
  c.scopes[0].bindings = {named("x", "b000000000001")};
  c.scopes[1].bindings = {named("y", "b000000000001"), named("z", "keep-me")};
  assign_binding_ids(c);
  EXPECT_EQ(c.scopes[0].bindings[0].id, "b000000000001");
  // Scope a comes first and holds the id, so y gets candidate 0 of its own seed. An unrepeated id
  // such as keep-me stays, though it lacks the hash form.
  EXPECT_EQ(c.scopes[1].bindings[0].id, binding_id_candidate("b", named("y"), 0));
  EXPECT_EQ(c.scopes[1].bindings[1].id, "keep-me");
}

TEST(BindingIds, SeedHoldsScopeIdNameAndCompactPattern) {
  // FNV-1a 64 of "s\0n\0[]\0" + "0", low 48 bits.
  config::Binding b;
  b.name = "n";
  std::uint64_t h = 0xcbf29ce484222325ULL;
  // The length 8 keeps the zero bytes, at the first of which a plain literal would end. The
  // literal is split because \0 followed directly by 0 would be read as one octal escape.
  for (char ch : std::string("s\0n\0[]\0"
                             "0",
                             8)) {
    h ^= static_cast<unsigned char>(ch);
    h *= 0x100000001b3ULL;
  }
  char want[16];
  // Padding to 12 digits keeps the id at 13 characters even when the top bits of the hash are
  // zero.
  std::snprintf(want, sizeof want, "b%012llx",
                static_cast<unsigned long long>(h & 0xffffffffffffULL));
  EXPECT_EQ(binding_id_candidate("s", b, 0), want);
  EXPECT_NE(binding_id_candidate("t", b, 0), want);
}

}  // namespace
}  // namespace tw::store
