#pragma once

namespace zyn {

// The engine's generator in place of the C library's rand(): the sequence of the Windows
// C library (state = state * 214013 + 2531011, result = bits 16..30 of the state), so that
// a seeded run repeats on every machine. glibc's rand() is never used. Like the C library,
// each thread has its own state, seeded with 1.
class Random {
public:
    static constexpr int c_Max = 32767;

    static void Seed(unsigned int seed);
    // The next number, 0 to c_Max.
    static int Next();
};

} // namespace zyn
