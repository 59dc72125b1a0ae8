// What the processor the program runs on offers beyond the baseline the build targets, asked once.
#pragma once

// Whether the processor has the bit-count instruction (the build's baseline makes a bit count a library
// call; loops compiled for the instruction are chosen by this).
inline bool HaveBitCountInstruction() {
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("popcnt") != 0;
    }();
    return have;
}
