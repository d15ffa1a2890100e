#include "core/config/store/binding_ids.h"

#include <cstdint>
#include <unordered_set>

#include <fmt/format.h>

#include "core/config/config/step_json.h"

namespace tw::store {

namespace {

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;
constexpr std::uint64_t kIdMask = (std::uint64_t{1} << 48) - 1;

std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  return hash;
}

std::string seed_of(std::string_view scope_id, const config::Binding& binding) {
  std::string seed;
  seed.append(scope_id).push_back('\0');
  seed.append(binding.name).push_back('\0');
  seed.append(config::pattern_compact_text(binding.pattern));
  return seed;
}

std::string candidate_from_seed(std::string_view seed, std::size_t n) {
  std::uint64_t hash = fnv1a(kFnvOffset, seed);
  hash = fnv1a(hash, std::string_view("\0", 1));
  hash = fnv1a(hash, std::to_string(n));
  return fmt::format("b{:012x}", hash & kIdMask);
}

}  // namespace

std::string binding_id_candidate(std::string_view scope_id, const config::Binding& binding,
                                 std::size_t n) {
  return candidate_from_seed(seed_of(scope_id, binding), n);
}

void assign_binding_ids(config::Config& config) {
  std::unordered_set<std::string> used;
  std::vector<config::Binding*> pending;
  std::vector<const std::string*> pending_scope;
  for (config::Scope& scope : config.scopes) {
    for (config::Binding& b : scope.bindings) {
      if (!b.id.empty() && used.insert(b.id).second) continue;
      pending.push_back(&b);
      pending_scope.push_back(&scope.id);
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const std::string seed = seed_of(*pending_scope[i], *pending[i]);
    for (std::size_t n = 0;; ++n) {
      std::string id = candidate_from_seed(seed, n);
      if (used.insert(id).second) {
        pending[i]->id = std::move(id);
        break;
      }
    }
  }
}

}  // namespace tw::store
