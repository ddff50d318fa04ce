#pragma once

#include <array>
#include <cstddef>
#include <cstring>

// Copying many short pieces (the texts of cells, the values of a frame of the worker protocol):
// for a piece of a few bytes a call of memcpy costs more than the copy, so pieces of up to 32
// bytes are copied as two parts of a fixed size each, which the compiler turns into moves.
namespace ShortCopy {

namespace Detail {

// The first and the last `size` bytes of `bytes` (size <= bytes <= 2 × size), which may overlap.
template <size_t size> void copyEnds(std::byte *to, const std::byte *from, size_t bytes)
{
    std::array<std::byte, size> first;
    std::array<std::byte, size> last;
    std::memcpy(first.data(), from, size);
    std::memcpy(last.data(), from + bytes - size, size);
    std::memcpy(to, first.data(), size);
    std::memcpy(to + bytes - size, last.data(), size);
}

} // namespace Detail

// Copies `bytes` bytes between places that do not overlap.
inline void copy(void *to, const void *from, size_t bytes)
{
    auto *target = static_cast<std::byte *>(to);
    const auto *source = static_cast<const std::byte *>(from);
    if (bytes > 32)
        std::memcpy(target, source, bytes);
    else if (bytes > 16)
        Detail::copyEnds<16>(target, source, bytes);
    else if (bytes > 8)
        Detail::copyEnds<8>(target, source, bytes);
    else if (bytes > 4)
        Detail::copyEnds<4>(target, source, bytes);
    else if (bytes > 2)
        Detail::copyEnds<2>(target, source, bytes);
    else if (bytes > 0)
        Detail::copyEnds<1>(target, source, bytes);
}

} // namespace ShortCopy
