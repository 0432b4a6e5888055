// PowerOfTen against the library's exp10l, and where it must be exact.
#include "fftable/power_of_ten.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fftable {
namespace {

// Distance in units of the last place of `reference`.
long double Ulps(long double value, long double reference) {
  int exponent = 0;
  std::frexp(reference, &exponent);
  return std::fabs(value - reference) / std::ldexp(1.0L, exponent - 64);
}

TEST(PowerOfTen, WholePowersAreExact) {
  long double power = 1.0L;
  for (int k = 0; k <= 27; ++k, power *= 10) EXPECT_EQ(power, PowerOfTen(k)) << "10^" << k;
  EXPECT_EQ(1.0L, PowerOfTen(0.0L));
  EXPECT_EQ(1.0L, PowerOfTen(-0.0L));
}

TEST(PowerOfTen, AgreesWithTheLibraryWithinItsError) {
  // Tot_dB / 10 over the gains tables hold, in 0.01 dB steps, and far beyond.
  long double worst = 0;
  long double worst_x = 0;
  for (int hundredths = -100'000; hundredths <= 100'000; ++hundredths) {
    const long double x = static_cast<long double>(hundredths * 0.01) / 10.0L;
    const long double ulps = Ulps(PowerOfTen(x), exp10l(x));
    if (ulps > worst) {
      worst = ulps;
      worst_x = x;
    }
  }
  for (const long double x : {-4899.5L, -1234.567L, 999.999L, 4899.5L, 1e-25L, -1e-25L}) {
    EXPECT_LE(Ulps(PowerOfTen(x), exp10l(x)), 2.0L) << static_cast<double>(x);
  }
  // exp10l is off by up to about an ulp, PowerOfTen by about half of one.
  EXPECT_LE(worst, 2.0L) << "at x = " << static_cast<double>(worst_x);
}

TEST(PowerOfTen, OutsideTheNormalRangeTheLibraryDecides) {
  EXPECT_EQ(exp10l(5000.0L), PowerOfTen(5000.0L));
  EXPECT_EQ(exp10l(-4950.0L), PowerOfTen(-4950.0L));
  EXPECT_TRUE(std::isinf(PowerOfTen(HUGE_VALL)));
  EXPECT_EQ(0.0L, PowerOfTen(-HUGE_VALL));
  EXPECT_TRUE(std::isnan(PowerOfTen(NAN)));
}

}  // namespace
}  // namespace fftable
