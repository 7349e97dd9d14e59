#pragma once

// (float)std::pow(10.0, y) for a float exponent y, bit for bit, at a fraction of the cost.
//
// A table-based 2^t in double precision gives 10^y to within 2^-47 relative. That is far finer
// than a float's rounding step, so rounding it to float gives the same float as rounding the
// library's pow (itself within one double ulp of the exact value) unless the exact value lies
// within a hair of the midpoint between two floats. The function checks that distance with a
// wide margin and asks std::pow in the rare cases it cannot rule out, so its result is always
// exactly the library's.
float powerOfTenAsFloat(float y);
