#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// The length of the run of equal values that starts at p: how many of the first limit values
// (limit >= 1) equal p[0]. Pictures of diagrams are mostly long runs of one colour, so their
// encoders compare eight bytes at a time.
namespace RunLength
{
static_assert(std::endian::native == std::endian::little, "the first differing byte is the lowest");

// The index of the first byte of d that is not zero (d not zero).
inline int FirstSetByte(std::uint64_t d)
{
    return std::countr_zero(d) >> 3;
}

inline int OfBytes(const unsigned char* p, int limit)
{
    const std::uint64_t pattern = 0x0101010101010101ull * p[0];
    int n = 1;
    for (; n + 8 <= limit; n += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, p + n, 8);
        if (const std::uint64_t d = word ^ pattern)
            return n + FirstSetByte(d);
    }
    while (n < limit && p[n] == p[0])
        ++n;
    return n;
}

inline int OfWords(const std::uint32_t* p, int limit)
{
    const std::uint64_t pattern = p[0] | (std::uint64_t(p[0]) << 32);
    int n = 1;
    for (; n + 2 <= limit; n += 2)
    {
        std::uint64_t pair;
        std::memcpy(&pair, p + n, 8);
        if (const std::uint64_t d = pair ^ pattern)
            return n + FirstSetByte(d) / 4;
    }
    while (n < limit && p[n] == p[0])
        ++n;
    return n;
}
} // namespace RunLength
