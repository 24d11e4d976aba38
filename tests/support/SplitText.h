// A text cut at each occurrence of a separator: the pieces between them, empty
// ones too, so that n separators give n + 1 pieces. For the tests, the
// benchmarks and the fuzzer that take data lines apart into their items.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lifeexp::testing {

inline std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        pieces.push_back(text.substr(from, at - from));
        if (at == std::string_view::npos) return pieces;
        from = at + 1;
    }
}

}  // namespace lifeexp::testing
