#pragma once

#include <string>
#include <string_view>

// UTF-8 checks for the texts that enter and leave the XML documents of the web service.
namespace KuXmlText {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);

// The text as XML 1.0 character data can carry it: control characters other than tab, line
// feed and carriage return, and U+FFFE and U+FFFF, are left out (no character reference can
// stand for them), and each malformed UTF-8 sequence becomes U+FFFD.
std::string characterData(std::string_view text);

}  // namespace KuXmlText
