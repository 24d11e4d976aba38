#include "browser/PageKeySource.h"

#include <string>

#include "browser/Page.h"

namespace lifeexp {

Key PageKeySource::nextKey() {
    while (!decoder_.holdsBytes()) {
        std::string piece = page::takeInput();
        if (piece.empty()) {
            page::awaitInput();
        } else {
            decoder_.append(piece);
        }
    }
    // A piece is whole: what it holds stands as it is.
    return *decoder_.next(false);
}

}  // namespace lifeexp
