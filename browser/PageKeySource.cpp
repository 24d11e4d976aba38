#include "browser/PageKeySource.h"

#include <optional>

#include "browser/Page.h"
#include "platform/HeldKeyWait.h"

namespace lifeexp {

Key PageKeySource::nextKey() {
    for (;;) {
        // Once a piece is all here, what it holds stands as it is; before,
        // a key its bytes begin waits for the next slice, but no more than
        // a terminal's key waits for (HeldKeyWait::kMostHeld bytes).
        const bool moreMayFollow = pieceGoesOn_ && decoder_.heldSize() < HeldKeyWait::kMostHeld;
        if (const std::optional<Key> key = decoder_.next(moreMayFollow)) return *key;
        if (takenSinceWait_ >= kMostBeforeTurn) {
            page::letPageRun();
            takenSinceWait_ = 0;
        }
        page::InputSlice slice = page::takeInput(kSlice);
        if (slice.bytes.empty()) {
            page::awaitInput();
            takenSinceWait_ = 0;
        } else {
            decoder_.append(slice.bytes);
            pieceGoesOn_ = slice.pieceGoesOn;
            takenSinceWait_ += slice.bytes.size();
        }
    }
}

}  // namespace lifeexp
