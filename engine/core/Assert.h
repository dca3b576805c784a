#pragma once
// Programming errors stop the game at once with a message (bad data never
// asserts: it is reported and refused where it is read).

#include <cstdio>
#include <cstdlib>

#define ENG_ASSERT(cond, msg)                                                        \
  do {                                                                               \
    if (!(cond)) {                                                                   \
      std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", __FILE__, __LINE__, \
                   #cond, (msg));                                                    \
      std::abort();                                                                  \
    }                                                                                \
  } while (0)
