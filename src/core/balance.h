// Sums on stored values: a balance (coins, gems) stays within 0 and the int maximum, a counter
// (levels, unlocks, scores, ads watched) within the int range. A hostile or old store can hold
// any int, so a plain + 1 on it would be undefined behaviour.
#pragma once
#include <algorithm>
#include <climits>

namespace rs {

// A negative stored balance is damage, not debt: it counts as 0, so a reward is still paid.
inline int addToBalance(int balance, long long amount) {
    long long sum = std::max(0LL, static_cast<long long>(balance)) + amount;  // both fit in 32 bits
    return static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX)));
}

inline int addSaturated(int a, int b) {
    long long s = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp(s, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace rs
