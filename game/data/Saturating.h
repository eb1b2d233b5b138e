// Counters of the save data (coins, level, level progress, prop stocks) add up without
// wrapping: a sum beyond the range of an int stays at the nearest end. A save file edited to
// hold 2147483647 coins then keeps its coins instead of turning them negative.
#pragma once

#include <climits>

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}
