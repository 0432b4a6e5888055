// The standard VGA 8 x 16 glyphs of code page 437, as the window draws them.
//
// The data are made at build time from the console font of the system's console-data package
// (default8x16.psf.gz): each glyph is placed at its code page 437 code through the font's own
// Unicode table, so the table below is never written by hand.
#pragma once

#include <array>
#include <cstdint>

namespace console {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;

// One glyph: 16 pixel rows from the top, the leftmost pixel in the highest bit.
using Glyph = std::array<std::uint8_t, kGlyphHeight>;
using Font = std::array<Glyph, 256>;

// The glyph of every code 0 to 255.
const Font& VgaFont();

}  // namespace console
