// Balances and counters never wrap: sums stop at the int range.
#pragma once
#include <climits>

namespace rs {

inline int addSaturated(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    if (s > INT_MAX) return INT_MAX;
    if (s < INT_MIN) return INT_MIN;
    return static_cast<int>(s);
}

}  // namespace rs
