#pragma once

#include <optional>
#include <string>
#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The text before the first zero byte (all of it when there is none), or none when that part is
// not valid UTF-8. This is how a C buffer or a reply with a zero byte appended is read as text.
std::optional<std::string> utf8TextUpToZero(std::string_view bytes);

// Length in bytes of the UTF-8 sequence that begins with lead (1 for anything but a lead byte).
std::size_t utf8SequenceLength(unsigned char lead);
