// Writer options for the tables tests write: one decimal style, or one kind of damage.
#pragma once

#include "fftable/table_writer.h"

namespace test_support {

inline fftable::WriterOptions WithDecimal(fftable::DecimalMark decimal) {
  fftable::WriterOptions options;
  options.decimal = decimal;
  return options;
}

inline fftable::WriterOptions WithDamage(fftable::Damage damage, int damage_line = 0, int trailing_lines = 0) {
  fftable::WriterOptions options;
  options.damage = damage;
  options.damage_line = damage_line;
  options.trailing_lines = trailing_lines;
  return options;
}

}  // namespace test_support
