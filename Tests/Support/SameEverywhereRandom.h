#pragma once

#include <cstdint>
#include <random>

namespace orvik::testing
{

// A number in [low, high] made from the generator's own output, which the standard fixes. The
// standard's distributions are not fixed (libstdc++ and libc++ draw differently), and a made-up
// tree or walk must have the same shape with every standard library.
inline int draw(std::mt19937 &random, int low, int high)
{
    return low + static_cast<int>(random() % static_cast<std::uint32_t>(high - low + 1));
}

} // namespace orvik::testing
