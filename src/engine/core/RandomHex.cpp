/*
 * Turns the low byte of each random_device draw into two hex digits.
 */
#include "engine/core/RandomHex.h"

#include <random>

namespace te {

// Returns an empty string when `bytes` is zero or negative.
std::string randomHex(int bytes) {
    std::random_device rd;
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xffu;
        out += kHex[v >> 4];
        out += kHex[v & 15];
    }
    return out;
}

}  // namespace te
