#pragma once
// How a name taken from outside (a file, a level, a key, a language) appears in a message: whole up
// to kMaxShownName characters, else cut there with its full length, so that a huge name cannot fill
// the log.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kMaxShownName = 200;

// The first 200 characters (code points, never half of one) and "… (N characters)" when the name is
// longer; the name itself otherwise.
std::string ShownName(std::string_view name);

} // namespace engine
