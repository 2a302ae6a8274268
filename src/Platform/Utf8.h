#pragma once

#include <cstddef>
#include <string_view>

namespace Platform {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// Length in bytes of the UTF-8 sequence that begins with lead (1 for anything but a lead byte).
std::size_t utf8SequenceLength(unsigned char lead);

}  // namespace Platform
