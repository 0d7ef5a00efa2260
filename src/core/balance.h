// Coin and gem balances: sums and prices saturate, so a balance never wraps or goes below 0.
#pragma once
#include <algorithm>
#include <climits>

namespace rs {

inline int addToBalance(int balance, long long amount) {
    long long sum = static_cast<long long>(balance) + amount;  // cannot overflow: both fit in 32 bits
    return static_cast<int>(std::clamp(sum, 0LL, static_cast<long long>(INT_MAX)));
}

}  // namespace rs
