// 10^x in the extended type (64-bit mantissa), faster and more accurate than exp10l.
//
// Every element of the double integration needs 10^(Tot_dB/10) formed in extended precision.
// glibc's exp10l and powl run the x87 transcendental instructions and miss the correctly
// rounded result by up to an ulp; this one splits x into n/64 decimal octaves and a small rest,
// takes 2^(n/64) from a table held to 128 bits, and the rest from a short polynomial, so it
// stays within a hair of half an ulp (exact for whole powers of ten) at about half the cost.
#pragma once

namespace fftable {

long double PowerOfTen(long double x);

}  // namespace fftable
