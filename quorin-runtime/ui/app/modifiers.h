// quorin-runtime/ui/app/modifiers.h: the modifier keys held, as key and pointer
// input see them. The keyboard sets ctrl and control together from the Control
// key; the script mode can set them apart. Shortcuts write ctrl as "cmd".
#pragma once
#include <cstdint>

namespace quorin {

struct Modifiers {
    uint8_t shift = 0;
    uint8_t alt = 0;
    uint8_t ctrl = 0;
    uint8_t control = 0;
};

// The four flags as one word: shift in bit 0, alt in bit 8, ctrl in bit 16,
// control in bit 24 (each flag's byte at its place).
constexpr uint32_t modifiers_word(Modifiers m)
{
    return uint32_t(m.shift) | uint32_t(m.alt) << 8 | uint32_t(m.ctrl) << 16 |
           uint32_t(m.control) << 24;
}

constexpr Modifiers modifiers_from_word(uint32_t word)
{
    return Modifiers{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
}

}  // namespace quorin
