#pragma once
// Included before every C++ file of the browser build: the standard library that comes with
// Debian's emscripten (3.1.6) predates std::bit_cast, which the compiler itself already offers.
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From> constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
