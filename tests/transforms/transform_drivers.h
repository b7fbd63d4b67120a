// The six transform drivers behind one calling shape, for tests that hold for all
// of them, and the direction codes they share.
#pragma once

#include <climits>

#include "vectkit/transforms/dct.h"
#include "vectkit/transforms/fft.h"

namespace transform_drivers {

using namespace vectkit;

using Driver = int (*)(int dir, double* src, double* dst, int n);

struct DriverCase {
  const char* name;
  Driver driver;  // the two-dimensional ones on one line of n values
  bool two_d;     // looks at the direction before the length
  bool result;    // returns a result (dct_direct does not: its wrapper returns 0)
};

inline const DriverCase kDrivers[] = {
    {"dct", dct, false, true},
    {"rfft", rfft, false, true},
    {"cfft", cfft, false, true},
    {"dct2d", [](int dir, double* s, double* d, int n) { return dct2d(dir, s, d, n, 1); }, true, true},
    {"rfft2d", [](int dir, double* s, double* d, int n) { return rfft2d(dir, s, d, n, 1); }, true, true},
    {"dct_direct",
     [](int dir, double* s, double* d, int n) {
       dct_direct(dir, s, d, n);
       return 0;
     },
     false, false},
};

// Calls that must leave both arrays as they were, with the result they return.
struct DirectionCase {
  int dir;
  int n;
  int result;     // of the one-dimensional drivers
  int result_2d;  // of the two-dimensional ones
};

inline const DirectionCase kUntouchingCalls[] = {
    // direction 0: nothing, success
    {0, 8, 0, 0},
    {0, 5, 0, 0},
    {0, 0, 0, 0},
    // rejected directions
    {2, 8, -1, -1},
    {-2, 8, -1, -1},
    {7, 5, -1, -1},
    {INT_MIN, 8, -1, -1},
    {INT_MAX, 4, -1, -1},
    // length 0 comes before the direction in the one-dimensional drivers
    {2, 0, 0, -1},
    {-7, 0, 0, -1},
    {1, 0, 0, 0},
    // lengths no array has are refused
    {1, -8, -1, -1},
    {-1, INT_MIN, -1, -1},
};

}  // namespace transform_drivers
