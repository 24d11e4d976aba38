// Random byte streams through the terminal key decoder. Invariants:
// - decoding never fails on complete input: every byte belongs to exactly one
//   key (the lengths add up to the input's size);
// - a key decoded while more bytes may follow is the key decoded once they
//   have come: waiting for more input never changes a key already given, and
//   a key is given without waiting once the byte behind it is there;
// - a Character key's code is what its bytes say: the byte itself for
//   printable ASCII and the control bytes the editor enters, a code page 437
//   glyph of two or more bytes otherwise.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Cp437.h"
#include "platform/TerminalKeyDecoder.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkCharacter(std::string_view bytes, std::uint8_t code) {
    if (bytes.size() == 1) {
        check(static_cast<std::uint8_t>(bytes[0]) == code && code < 0x80);
        return;
    }
    // Ctrl-Page Down (CSI 6;5~, or rxvt's CSI 6^) enters the code 1.
    if (bytes[0] == '\x1b') {
        check(code == 1 && bytes[1] == '[' && (bytes.back() == '~' || bytes.back() == '^'));
        return;
    }
    // Otherwise one UTF-8 character: its glyph's form is exactly its bytes.
    std::string glyph;
    lifeexp::appendCp437Glyph(glyph, code);
    check(glyph == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t consumed = 0;
    while (consumed < size) {
        const std::string_view rest = input.substr(consumed);
        const auto key = lifeexp::decodeKey(rest, false);
        check(key.has_value());
        check(key->length >= 1 && key->length <= rest.size());
        if (key->key.name == lifeexp::KeyName::Character) {
            checkCharacter(rest.substr(0, key->length), key->key.code);
        } else {
            check(key->key.code == 0);
        }
        // Read while more may follow, a prefix gives nothing or this same
        // key: never a shorter key that the later bytes would have changed.
        const std::size_t longest = std::min(rest.size(), key->length + 8);
        for (std::size_t n = 1; n <= longest; ++n) {
            const auto early = lifeexp::decodeKey(rest.substr(0, n), true);
            if (early) check(*early == *key);
            if (n > key->length) check(early.has_value());
        }
        consumed += key->length;
    }
    check(consumed == size);
    return 0;
}
