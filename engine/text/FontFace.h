#pragma once
// Which of the font library's faces a text draws in.

#include <cstdint>

namespace engine {

enum class FontFace : uint8_t { Regular, Bold, Mono };

} // namespace engine
