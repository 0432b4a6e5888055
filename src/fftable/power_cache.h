// 10^(Tot_dB/10) in extended precision, remembered for gains met before.
//
// Tables hold gains to 0.01 dB, and a pattern's symmetry and its floor repeat the same values
// all over the sphere, so most of a table's 65,341 powers were computed a few lines earlier.
// A gain of whole hundredths between -1000 and +1000 dB has its own slot in a direct table of
// 200,001 entries, filled the first time that gain is met: after that its power is one indexed
// load. Any other gain goes through a small direct-mapped cache keyed by its exact bits. Both
// hold the very value PowerOfTen gave for that double, so the result is identical either way.
//
// Neither table is made before it is needed, and the direct one is taken from the system as
// zero pages: a table of beams from -100 to +20 dB writes some 200 KB of it, and a run that
// reads no table touches none.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "fftable/power_of_ten.h"
#include "fftable/table_format.h"

namespace fftable {

class PowerCache {
 public:
  // The power of a gain read as whole hundredths: `tot_db` is GainOfHundredths(hundredths).
  long double PowerOfHundredths(long hundredths, double tot_db) {
    if (hundredths < -kDirectReach || hundredths > kDirectReach) return PowerOfOddGain(tot_db);
    if (!direct_) direct_.reset(static_cast<long double*>(std::calloc(kDirectSize, sizeof(long double))));
    if (!direct_) throw std::bad_alloc();
    long double& slot = direct_.get()[hundredths + kDirectReach];
    // 10^x is never 0 for these gains (10^-100 is far inside the extended range): a 0 is a
    // slot not filled yet. Its sign and exponent are the two bytes after the 64-bit mantissa, all
    // zero only for a 0 here; an integer test of them keeps the value's own load off the branch.
    static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10);
    std::uint16_t sign_and_exponent = 0;
    std::memcpy(&sign_and_exponent, reinterpret_cast<const unsigned char*>(&slot) + 8, sizeof sign_and_exponent);
    if (sign_and_exponent == 0) slot = PowerOfTen(static_cast<long double>(tot_db) / 10.0L);
    return slot;
  }

  // The power of any gain: whole hundredths take the direct table, anything else the cache.
  // Both give PowerOfTen of the same gain, so the rounding below only chooses the way: a half
  // added and cut off (no library call) may miss by one hundredth next to a half, and the bit
  // test then sends that gain to the cache.
  long double PowerOfGain(double tot_db) {
    const double scaled = tot_db * 100.0;
    if (std::fabs(scaled) <= static_cast<double>(kDirectReach)) {
      const long hundredths = static_cast<long>(scaled < 0.0 ? scaled - 0.5 : scaled + 0.5);
      if (std::bit_cast<std::uint64_t>(GainOfHundredths(hundredths)) == std::bit_cast<std::uint64_t>(tot_db))
        return PowerOfHundredths(hundredths, tot_db);
    }
    return PowerOfOddGain(tot_db);
  }

 private:
  long double PowerOfOddGain(double tot_db) {
    if (!cache_) {
      cache_ = std::make_unique<Entry[]>(kCacheSize);
      for (std::size_t i = 0; i < kCacheSize; ++i) cache_[i] = Entry{kNoGain, 0.0L};
    }
    const std::uint64_t key = std::bit_cast<std::uint64_t>(tot_db);
    Entry& entry = cache_[(key * 0x9E3779B97F4A7C15ULL) >> (64 - kIndexBits)];
    if (entry.key != key) {
      entry.key = key;
      entry.power = PowerOfTen(static_cast<long double>(tot_db) / 10.0L);
    }
    return entry.power;
  }

  // -1000.00 to +1000.00 dB.
  static constexpr long kDirectReach = 100'000;
  static constexpr std::size_t kDirectSize = 2 * kDirectReach + 1;
  struct FreeDeleter {
    void operator()(long double* p) const { std::free(p); }
  };
  std::unique_ptr<long double, FreeDeleter> direct_;

  // Gains off the hundredths grid are rare (a hand-made table, an export with more decimals):
  // 2^12 entries (64 KiB) of the bits-keyed cache hold them.
  static constexpr int kIndexBits = 12;
  static constexpr std::size_t kCacheSize = std::size_t{1} << kIndexBits;
  // A signalling NaN: no text converts to it, so an empty entry never matches.
  static constexpr std::uint64_t kNoGain = 0x7FF0000000000001ULL;
  struct Entry {
    std::uint64_t key;
    long double power;
  };
  std::unique_ptr<Entry[]> cache_;
};

}  // namespace fftable
