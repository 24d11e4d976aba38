#include "browser/PageKeySource.h"

#include <cstddef>
#include <optional>
#include <string_view>

#include "browser/Page.h"

namespace lifeexp {

Key PageKeySource::nextKey() {
    for (;;) {
        if (const std::optional<Key> key = decoder_.next(true)) return *key;
        if (takeInput()) continue;
        const int timeout = decoder_.holdsBytes() ? kKeyBytesWaitMs : -1;
        if (!page::awaitInput(timeout)) {
            // Nothing more came: the bytes stand as they are.
            return *decoder_.next(false);
        }
    }
}

bool PageKeySource::takeInput() {
    char buffer[256];
    const int got = page::takeInput(buffer, sizeof buffer);
    if (got <= 0) return false;
    decoder_.append(std::string_view(buffer, static_cast<std::size_t>(got)));
    return true;
}

}  // namespace lifeexp
