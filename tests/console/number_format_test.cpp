// Numbers to text and text to numbers, case by case: one case a line, grouped by theme.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/errors.h"
#include "console/number_format.h"

namespace console {
namespace {

// Runs `action` and returns the number of the run-time error it raised, or 0.
template <typename Action>
int ErrorNumberOf(Action action) {
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.Number();
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// TextToNumber

struct TextCase {
  std::string_view text;
  long double expected;
};

void ExpectReads(const TextCase* begin, const TextCase* end) {
  for (const TextCase* c = begin; c != end; ++c) {
    const long double got = TextToNumber(c->text);
    EXPECT_EQ(c->expected, got) << "TextToNumber(\"" << c->text << "\") gave " << static_cast<double>(got);
  }
}

TEST(TextToNumber, ReadsThePlainForms) {
  const TextCase cases[] = {
      {"", 0},
      {"  7", 7},
      {"+5", 5},
      {"5-", 5},
      {"1e3", 1000},
      {"0.05", 0.05L},
      {" -12.34 ", -12.34L},
      {"    -12.34", -12.34L},
      {"   -7.5", -7.5L},
      {"  5.123E+01", 51.23L},
      {"1.5E-3", 0.0015L},
      {"15E-4", 0.0015L},
      {"2D2", 200},
      {"2d-2", 0.02L},
      {".5", 0.5L},
      {"-.25", -0.25L},
      {"5.", 5},
      {"007", 7},
      {"00.0012", 0.0012L},
      {"100.0012", 100.0012L},
      {"1.2e0003", 1200},
      {"1.5e+", 1.5L},
      {"12e", 12},
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, SkipsBlanksAndTabsAnywhere) {
  const TextCase cases[] = {
      {"1 234", 1234},
      {"\t-\t1 2 . 5", -12.5L},
      {"- 5", -5},
      {"1 e 2", 100},
      {"1e - 2", 0.01L},
      {" \t ", 0},
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, StopsAtTheFirstCharacterNotAccepted) {
  const TextCase cases[] = {
      {"12,34", 12},      // a comma
      {"1.2.3", 1.2L},    // a second point
      {"1+2", 1},         // a sign in the middle
      {"--5", 0},         // a second sign at the start
      {"1e2e3", 100},     // a second exponent letter
      {"1e2.5", 100},     // a point inside the exponent
      {"1e+-2", 1},       // a second exponent sign
      {"3x7", 3},
      {"abc", 0},
      {"-", 0},
      {".", 0},
      {"e5", 0},
      {"0", 0},
      {"-0.000", 0},
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, ReadsAtMostEighteenExponentDigits) {
  const TextCase cases[] = {
      {"1e000000000000000000000000002", 100},  // leading zeros do not count
      {"1e-000000000000000000000000002", 0.01L},
      // 19 significant exponent digits: reading stops before the 19th, leaving 10^18 - 1.
      {"1e9999999999999999990", std::numeric_limits<long double>::infinity()},
      {"1e-9999999999999999990", 0},
      // The 19th digit ends the number: nothing after it is read.
      {"0.1e1000000000000000005", std::numeric_limits<long double>::infinity()},
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, HugeExponentsGiveInfinityOrZero) {
  const long double inf = std::numeric_limits<long double>::infinity();
  const TextCase cases[] = {
      {"1e4932", 1e4932L},
      {"1e4933", inf},
      {"-1e99999", -inf},
      {"3e-4951", 3.64519953188247460253e-4951L},  // the smallest subnormal
      {"1e-4951", 0},                             // below half of it
      {"1e-5000", 0},
      {"0.0000000001e-4942", 0},
      {"123456789012345678901234567890e-5000", 0},
  };
  ExpectReads(std::begin(cases), std::end(cases));
  EXPECT_TRUE(std::signbit(TextToNumber("-1e-9999"))) << "an underflow keeps its sign";
}

TEST(TextToNumber, RoundsCorrectlyToTheExtendedType) {
  const TextCase cases[] = {
      {"999999999999999999", 999999999999999999.0L},      // 18 digits: exact
      {"18446744073709551615", 18446744073709551615.0L},  // 2^64 - 1 needs 64 bits
      {"18446744073709551617", 18446744073709551616.0L},  // halfway above 2^64: to even
      {"36893488147419103231", 36893488147419103232.0L},  // 2^65 - 1 rounds up
      {"0.1", 0.1L},
      {"0.3", 0.3L},
      {"3.14159265358979323846264338327950288", 3.14159265358979323846264338327950288L},
      {"1.000000000000000000054210108624275221700372640043497085571289062500000000000000001",
       1.00000000000000000010842021724855044340L},  // a hair above halfway: up
      {"1.0000000000000000000542101086242752217003726400434970855712890625",
       1.0L},  // exactly halfway: to even
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
      {"1.18973149535723176502e+4932", 1.18973149535723176502e+4932L},
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, ReadsBasedForms) {
  const TextCase cases[] = {
      {"&H10", 16},
      {"&hff", 255},
      {"  &HFFFFFFFFFFFFFFFF", -1},
      {"&H7FFFFFFFFFFFFFFF", 9223372036854775807.0L},
      {"&H8000000000000000", -9223372036854775808.0L},
      {"&H00000000000000000001", 1},  // leading zeros do not count
      {"&O17", 15},
      {"&o1777777777777777777777", -1},  // 22 digits from a first digit of 1
      {"&B101", 5},
      {"&B" "1111111111111111111111111111111111111111111111111111111111111111", -1},
      {"&H1G", 1},   // reading ends at the first other character
      {"&B12", 1},
      {"&O78", 7},
      {"&H F F", 255},
      {"&H", 0},     // fewer than two characters after the "&"
      {"&", 0},
      {"&X12", 0},   // not a base
      {"&Hz", 0},
      {"-&H10", 0},  // "&" only as the first character
  };
  ExpectReads(std::begin(cases), std::end(cases));
}

TEST(TextToNumber, BasedFormWithTooManyDigitsIsOverflow) {
  const std::string_view cases[] = {
      "&H10000000000000000",                                                   // 17 hex digits
      "&O2000000000000000000000",                                              // 22 octal from a 2
      "&O10000000000000000000000",                                             // 23 octal digits
      "&B11111111111111111111111111111111111111111111111111111111111111111",  // 65 bits
  };
  for (std::string_view text : cases) {
    EXPECT_EQ(kOverflow, ErrorNumberOf([&] { TextToNumber(text); })) << text;
  }
}

TEST(TextToNumber, ReportsTheCallersLine) {
  const auto where = std::source_location::current();
  try {
    TextToNumber("&H10000000000000000", where);
    FAIL() << "no error raised";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(static_cast<int>(where.line()), error.Line());
  }
}

// ---------------------------------------------------------------------------------------------
// NumberText and IntegerText

TEST(NumberText, SevenSignificantDigitsFixedOrScientific) {
  struct Case {
    float value;
    std::string_view text;
  };
  const Case cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {290.0f, " 290"},
      {290.1f, " 290.1"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {9999999.0f, " 9999999"},
      {12345678.0f, " 1.234568E+07"},
      {10000000.0f, " 1E+07"},
      {0.001f, " .001"},
      {0.0000001f, " .0000001"},
      {0.00000001f, " 1E-08"},
      {0.00000015f, " 1.5E-07"},
      {-1.5f, "-1.5"},
      {100.0f, " 100"},
      {123456.7f, " 123456.7"},
      {1.0e20f, " 1E+20"},
      {-3.4028235e38f, "-3.402823E+38"},
      {1.0e-30f, " 1E-30"},
      {1.0e-40f, " 9.999946E-41"},  // subnormal: its own digits
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, NumberText(c.value)) << c.value;
}

TEST(IntegerText, BlankOrMinusThenTheDigits) {
  EXPECT_EQ(" 0", IntegerText(0));
  EXPECT_EQ(" 5", IntegerText(5));
  EXPECT_EQ("-12", IntegerText(-12));
  EXPECT_EQ(" 62", IntegerText(62));
  EXPECT_EQ(" 9223372036854775807", IntegerText(std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ("-9223372036854775808", IntegerText(std::numeric_limits<std::int64_t>::min()));
}

}  // namespace
}  // namespace console
