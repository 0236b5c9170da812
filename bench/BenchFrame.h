#pragma once

// The time of one frame at the game's own sixty frames a second, which the benchmarks step
// their screens and games by.
constexpr float c_Frame = 1.0f / 60.0f;
