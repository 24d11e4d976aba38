// std::bit_cast for every standard library the program is built with: the
// WebAssembly build's libc++ lacks it, and both compilers have the builtin
// that std::bit_cast is made of.
#pragma once

#include <type_traits>

namespace lifeexp {

template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return __builtin_bit_cast(To, from);
}

}  // namespace lifeexp
