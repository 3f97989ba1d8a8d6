#pragma once

#include <string>
#include <string_view>

namespace korvanda::platform {

char32_t Cp437ToUnicode(unsigned char ch);
// The code page 437 character for a Unicode code point, or -1 when it has none.
int UnicodeToCp437(char32_t cp);
void AppendUtf8(std::string& out, char32_t cp);
std::string Cp437ToUtf8(std::string_view text);

}  // namespace korvanda::platform
