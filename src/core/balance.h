// Balances and counters taken from the store never wrap: a balance stays within 0..INT_MAX,
// a counter (levels, unlocks, ads watched) within the int range.
#pragma once
#include <algorithm>
#include <climits>

namespace rs {

inline int addToBalance(int balance, long long amount) {
    long long sum = static_cast<long long>(balance) + amount;  // cannot overflow: both fit in 32 bits
    return static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX)));
}

inline int addSaturated(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp(s, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace rs
