#pragma once

#include <cstdint>
#include <cstdlib>

namespace test_support {

// What PNG row filter `filter` (0 none, 1 left, 2 up, 3 average, 4 Paeth) predicts a byte
// from the byte to its left (a), the one above (b) and the one above that left one (c):
// what the test decoder adds back and what a baseline encoder subtracts.
inline int png_predicted(std::uint8_t filter, int a, int b, int c) {
    switch (filter) {
    case 1:
        return a;
    case 2:
        return b;
    case 3:
        return (a + b) / 2;
    case 4: {
        int const pa = std::abs(b - c);
        int const pb = std::abs(a - c);
        int const pc = std::abs(a + b - 2 * c);
        return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
    }
    default:
        return 0;
    }
}

} // namespace test_support
