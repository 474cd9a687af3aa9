#pragma once

// [[NR_NO_GUESSED_CALLS]] on a function turns off GCC's guessing of a virtual call's target in
// it. Where a hot loop calls a virtual that is nearly never the base's, GCC still tests for the
// base's target first (its guess), and that test, and the register it holds, cost every call.
// Other compilers build the function as it is.
#if defined(__GNUC__) && !defined(__clang__)
#define NR_NO_GUESSED_CALLS gnu::optimize("no-devirtualize-speculatively")
#else
#define NR_NO_GUESSED_CALLS
#endif
