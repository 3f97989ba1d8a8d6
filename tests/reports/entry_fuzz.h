// One fuzz input for the number entry and the match count: the bytes up to
// the first line feed are a reply (and a pick), the rest a drawing's numbers.
// Checks the parser against a plain model, the count's bounds, and the entry
// screen fed the same bytes as keys. Throws std::logic_error on a violation.
#pragma once

#include <string_view>

namespace korvanda::testing {

void FuzzEntryOnce(std::string_view bytes);

}  // namespace korvanda::testing
