// Arithmetic on the labs clock's milliseconds: differences saturate at 0 (a
// time in the future is no time ago) and sums at the largest value.
#pragma once

#include <cstdint>
#include <limits>

namespace tw::labs {

constexpr std::uint64_t since(std::uint64_t now, std::uint64_t then) {
  return now > then ? now - then : 0;
}

constexpr std::uint64_t later(std::uint64_t t, std::uint64_t ms) {
  return t > std::numeric_limits<std::uint64_t>::max() - ms
             ? std::numeric_limits<std::uint64_t>::max()
             : t + ms;
}

}  // namespace tw::labs
