#include "import/nec2c_reader.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "fftable/ff_table.h"
#include "import/import_error.h"
#include "import/nec2c_rows.h"
#include "import/number_field.h"
#include "import/pattern_grid.h"
#include "import/resample.h"
#include "import/text_fields.h"
#include "runtime/degrees.h"

namespace importer {
namespace {

constexpr int kHeadingLines = 12;  // lines searched for the column headings after the title
constexpr double kAverageTolerance = 0.01;

enum class GainKind { kPower, kDirective };

const char* KindText(GainKind kind) { return kind == GainKind::kPower ? "power gains" : "directive gains"; }

// "FREQUENCY : 1.4200E+01 MHz" (nec2c) or "FREQUENCY=  1.4200E+01 MHZ" (NEC-2).
std::optional<double> FrequencyOf(std::string_view line, long long number) {
  std::string_view text = Trim(line);
  if (!text.starts_with("FREQUENCY")) return std::nullopt;
  text = Trim(text.substr(9));
  if (text.empty() || (text[0] != ':' && text[0] != '=')) return std::nullopt;
  text = Trim(text.substr(1));
  const std::size_t end = text.find_first_of(" \t");
  const std::optional<double> mhz = ParseNumber(text.substr(0, end));
  if (!mhz || !std::isfinite(*mhz) || *mhz <= 0.0) {
    throw ImportError(number, "the frequency '" + std::string(text.substr(0, end)) + "' is not a positive number");
  }
  return mhz;
}

struct Trailer {
  double average = 0.0;
  double solid_angle_pi = 4.0;  // steradians over pi
  bool usable = true;           // false: NEC printed INF or NAN, as it does for theta -180 to 180
};

// "INF", "-INF", "NAN", "-NAN": what NEC's printf makes of an average it could not take.
bool IsNonFiniteWord(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  return text == "INF" || text == "NAN" || text == "inf" || text == "nan";
}

// "AVERAGE POWER GAIN:  9.9795E-01 - SOLID ANGLE USED IN AVERAGING: (+4.0000)*PI STERADIANS",
// or the same with "=".
Trailer TrailerOf(std::string_view line, long long number) {
  const std::size_t at = line.find("AVERAGE POWER GAIN");
  std::string_view text = Trim(line.substr(at + 18));
  if (!text.empty() && (text[0] == ':' || text[0] == '=')) text = Trim(text.substr(1));
  const std::size_t end = text.find_first_of(" \t");
  const std::optional<double> average = ParseNumber(text.substr(0, end));
  if (IsNonFiniteWord(text.substr(0, end)) || (average && !std::isfinite(*average))) {
    Trailer unusable;
    unusable.usable = false;
    return unusable;
  }
  if (!average) {
    throw ImportError(number,
                      "AVERAGE POWER GAIN is followed by '" + std::string(text.substr(0, end)) + "', not a number");
  }
  Trailer trailer;
  trailer.average = *average;
  const std::size_t open = line.find('(', at);
  const std::size_t close = open == std::string_view::npos ? open : line.find(')', open);
  if (close != std::string_view::npos) {
    if (const std::optional<double> solid = ParseNumber(Trim(line.substr(open + 1, close - open - 1))))
      trailer.solid_angle_pi = *solid;
  }
  return trailer;
}

struct Block {
  long long heading_line = 0;
  long long first_row_line = 0;
  long long last_row_line = 0;
  GainKind kind = GainKind::kPower;
  std::string columns;  // "VERTC/HORIZ" or "MAJOR/MINOR"
  std::size_t grid_start = 0;
  long long rows = 0;
  double theta_min = 0.0, theta_max = 0.0, phi_min = 0.0, phi_max = 0.0;
  std::optional<Trailer> trailer;

  void Extend(double theta, double phi) {
    if (rows++ == 0) {
      theta_min = theta_max = theta;
      phi_min = phi_max = phi;
      return;
    }
    theta_min = std::min(theta_min, theta);
    theta_max = std::max(theta_max, theta);
    phi_min = std::min(phi_min, phi);
    phi_max = std::max(phi_max, phi);
  }
};

// NEC's own average over the block's points: each row stands for its band of theta (exactly
// integrated; the first and last requested rows half a band), each column for one phi step
// (the first and last half a step), divided by the solid angle NEC states. Over ground NEC
// leaves out the rows below the horizon but keeps them in its solid angle; the stated solid
// angle then tells that the last printed row had a full band. Nothing when the block's angles
// do not allow the comparison. `power_at(row, column)` is the grid's power there.
template <typename PowerAt>
std::optional<double> NecStyleAverage(const SourceGrid& grid, const Block& block, double solid_angle_pi,
                                      PowerAt power_at) {
  const double phi_range = block.phi_max - block.phi_min;
  if (block.theta_min < -0.001 || block.theta_min > 0.001 || phi_range <= 0.0 || solid_angle_pi <= 0.0)
    return std::nullopt;
  const double theta_step = grid.ThetaStepDeg();
  const double phi_step = grid.PhiStepDeg();
  const int last_row = static_cast<int>(std::lround(block.theta_max / theta_step));
  if (last_row >= grid.theta_rows) return std::nullopt;
  const double requested_cos = 1.0 - solid_angle_pi * std::numbers::pi / (phi_range * runtime::kRadiansPerDegree);
  const bool extended = requested_cos < std::cos(block.theta_max * runtime::kRadiansPerDegree) - 1e-3;

  const int columns = grid.phi_count;
  std::vector<double> column_weight(static_cast<std::size_t>(columns), 0.0);
  const bool full_turn = std::fabs(phi_range - 360.0) < 0.01;
  if (full_turn) {
    column_weight.assign(static_cast<std::size_t>(columns), 1.0);  // 0 and 360 make one full step
  } else {
    const int count = static_cast<int>(std::lround(phi_range / phi_step)) + 1;
    if (count > columns) return std::nullopt;
    const double start = std::fmod(std::fmod(block.phi_min, 360.0) + 360.0, 360.0);
    const int first = static_cast<int>(std::lround(start / phi_step)) % columns;
    for (int i = 0; i < count; ++i)
      column_weight[static_cast<std::size_t>((first + i) % columns)] = (i == 0 || i == count - 1) ? 0.5 : 1.0;
  }
  double sum = 0.0;
  for (int row = 0; row <= last_row; ++row) {
    const double theta = row * theta_step;
    const double low = row == 0 ? theta : theta - theta_step / 2.0;
    const double high = (row == last_row && !extended) ? theta : theta + theta_step / 2.0;
    const double band = std::cos(low * runtime::kRadiansPerDegree) - std::cos(high * runtime::kRadiansPerDegree);
    double row_sum = 0.0;
    if (full_turn && !grid.row_power.empty()) {
      row_sum = grid.row_power[static_cast<std::size_t>(row)];  // every weight is 1
    } else {
      for (int column = 0; column < columns; ++column)
        row_sum += column_weight[static_cast<std::size_t>(column)] * power_at(row, column);
    }
    sum += band * row_sum;
  }
  return sum * phi_step * runtime::kRadiansPerDegree / (solid_angle_pi * std::numbers::pi);
}

class Nec2cReader {
 public:
  Nec2cReader(LineReader& lines, const PatternSink& sink, std::vector<double>&& room) : lines_(lines), sink_(sink) {
    grid_.GiveRoom(std::move(room));
  }

  void Run() {
    try {
      ReadAll();
    } catch (const ImportError& error) {
      // A pattern refused once others were handed on: say at which frequency.
      if (!frequency_mhz_ || error.FrequencyMhz()) throw;
      throw ImportError(error.Line(), error.Reason(), frequency_mhz_);
    }
    if (patterns_ == 0) {
      std::string reason = "the output ends without a RADIATION PATTERNS block";
      if (cuts_seen_ > 0 && empty_block_line_ == 0) {
        reason = "no RADIATION PATTERNS block covers the sphere (single cuts only)";
      } else if (empty_block_line_ != 0) {
        reason = "no RADIATION PATTERNS block covers the sphere: the block at line " +
                 std::to_string(empty_block_line_) + " has no pattern rows" +
                 (cuts_seen_ > 0 ? ", the others are single cuts" : "");
      }
      throw ImportError(lines_.LineNumber(), reason);
    }
  }

 private:
  void ReadAll() {
    std::string_view line;
    bool again = false;  // `line` ended a block and is looked at once more
    while (again || lines_.Next(line)) {
      again = false;
      const long long number = lines_.LineNumber();
      if (const std::optional<double> mhz = FrequencyOf(line, number)) {
        FinishFrequency();
        frequency_mhz_ = mhz;
        free_space_ = false;
      } else if (line.find("RADIATION PATTERNS") != std::string_view::npos) {
        again = ReadBlock(number, line);
      } else if (line.find("AVERAGE POWER GAIN") != std::string_view::npos) {
        const Trailer trailer = TrailerOf(line, number);
        if (trailer_open_ && !blocks_.empty()) blocks_.back().trailer = trailer;
        trailer_open_ = false;
      } else if (Trim(line) == "FREE SPACE") {
        free_space_ = true;  // the ANTENNA ENVIRONMENT of this frequency
      }
    }
    FinishFrequency();
  }

  // Reads the block whose title is at `heading_line`. Its rows end at a blank line, at the end
  // of the file, or at a line that is no pattern row (nec2c's echo of the EN card follows the
  // last block directly when no average is asked for); true when that line is left in `line`
  // for the caller.
  bool ReadBlock(long long heading_line, std::string_view& line) {
    Block block;
    block.heading_line = heading_line;
    std::optional<GainKind> kind;
    bool columns_seen = false;
    bool ready = false;
    std::array<std::string_view, 16> fields;
    for (int i = 0; i < kHeadingLines && !ready; ++i) {
      if (!lines_.Next(line)) {
        throw ImportError(
            lines_.LineNumber(),
            "the file ends in the headings of the RADIATION PATTERNS block at line " + std::to_string(heading_line));
      }
      if (line.find("POWER GAINS") != std::string_view::npos) kind = GainKind::kPower;
      if (line.find("DIRECTIVE GAINS") != std::string_view::npos) kind = GainKind::kDirective;
      const std::size_t count = SplitAtBlanks(line, fields);
      if (count == 0) continue;
      if (fields[0] == "THETA") {
        if (count < 5 || fields[1] != "PHI" || fields[4] != "TOTAL") {
          throw ImportError(lines_.LineNumber(),
                            "unexpected column headings: THETA, PHI, two gains and TOTAL expected");
        }
        block.columns = std::string(fields[2]) + "/" + std::string(fields[3]);
        columns_seen = true;
      } else if (columns_seen && fields[0] == "DEGREES") {
        ready = true;
      }
    }
    if (!ready) {
      throw ImportError(heading_line,
                        "the RADIATION PATTERNS title is not followed by the column headings "
                        "(THETA, PHI, gains, TOTAL; then DEGREES)");
    }
    if (!kind)
      throw ImportError(heading_line, "the RADIATION PATTERNS block names neither POWER GAINS nor DIRECTIVE GAINS");
    block.kind = *kind;
    block.grid_start = grid_.Size();

    bool again = false;
    for (;;) {
      PatternRow row;
      // Most rows: laid out as nec2c lays them out, read where they lie in the reader's block.
      // The layout admits no line end and no zero byte, so a row it takes is a whole line.
      const std::string_view whole = lines_.PeekLineOfLength(kNec2cRowLength);
      if (!whole.empty()) {
        PatternRowInThousandths quick;
        if (quick_row_(whole.data(), quick)) {
          lines_.TakePeeked(kNec2cRowLength);
          AddQuickRow(quick, block);
          continue;
        }
        if (ReadNec2cRowByLayout(whole, row)) {
          lines_.TakePeeked(kNec2cRowLength);
          AddRow(row, block);
          continue;
        }
      }
      if (!lines_.Next(line)) {
        ended_in_block_ = heading_line;
        break;
      }
      if (ReadNec2cRowByLayout(line, row)) {  // a row across the block's end, or before CR LF
        AddRow(row, block);
        continue;
      }
      if (IsBlankLine(line)) break;
      if (!ReadRow(line, block)) {
        again = true;
        break;
      }
    }
    EndBlock(std::move(block));
    return again;
  }

  void AddRow(const PatternRow& row, Block& block) {
    const long long number = lines_.LineNumber();
    if (block.rows == 0) block.first_row_line = number;
    block.last_row_line = number;
    block.Extend(row.theta, row.phi);
    grid_.Add(row.theta, row.phi, row.total, number);
  }

  // AddRow, for a row whose angles are also given in thousandths.
  void AddQuickRow(const PatternRowInThousandths& quick, Block& block) {
    const long long number = lines_.LineNumber();
    if (block.rows == 0) block.first_row_line = number;
    block.last_row_line = number;
    block.Extend(quick.row.theta, quick.row.phi);
    if (!grid_.AddContinuing(quick.theta_mdeg, quick.phi_mdeg, quick.row.total, number))
      grid_.Add(quick.row.theta, quick.row.phi, quick.row.total, number);
  }

  // A row that is not laid out as nec2c lays it out, read by splitting it at blanks; false
  // when the line is no pattern row.
  bool ReadRow(std::string_view line, Block& block) {
    const long long number = lines_.LineNumber();
    const RowVerdict verdict = ReadNec2cRowGeneral(line, row_);
    const auto where = [&] { return " in the RADIATION PATTERNS block at line " + std::to_string(block.heading_line); };
    switch (verdict.kind) {
      case RowVerdict::kRow: break;
      case RowVerdict::kNoRow: return false;
      case RowVerdict::kColumnCount:
        throw ImportError(number, "a pattern row has 11 or 12 columns, this one " +
                                      (verdict.count > 12 ? std::string("more") : std::to_string(verdict.count)) +
                                      where() + (verdict.count < 11 ? " (a truncated file?)" : ""));
      case RowVerdict::kNotANumber:
        throw ImportError(number, "column " + std::string(kNec2cColumnNames[verdict.column]) + " holds '" +
                                      std::string(verdict.field) + "', not a number" + where());
      case RowVerdict::kSenseNotWord:
        throw ImportError(number, "column SENSE holds '" + std::string(verdict.field) + "'" + where());
    }
    AddRow(verdict.row, block);
    return true;
  }

  void EndBlock(Block block) {
    trailer_open_ = false;
    const std::string at = "the RADIATION PATTERNS block at line " + std::to_string(block.heading_line);
    if (block.rows == 0) {
      if (empty_block_line_ == 0) empty_block_line_ = block.heading_line;
      notes_.push_back(at + " prints no points and is left out");
      return;
    }
    if (block.theta_min == block.theta_max || block.phi_min == block.phi_max) {
      ++cuts_seen_;
      grid_.Truncate(block.grid_start);
      const bool one_theta = block.theta_min == block.theta_max;
      notes_.push_back(at + " is a single cut (" + (one_theta ? "theta " : "phi ") +
                       AngleText(one_theta ? block.theta_min : block.phi_min) + " only) and is left out");
      return;
    }
    if (!blocks_.empty() && blocks_.front().kind != block.kind) {
      throw ImportError(block.heading_line, std::string("this RADIATION PATTERNS block gives ") + KindText(block.kind) +
                                                ", the one at line " + std::to_string(blocks_.front().heading_line) +
                                                " " + KindText(blocks_.front().kind) +
                                                ": the blocks of one frequency must give the same kind");
    }
    blocks_.push_back(std::move(block));
    trailer_open_ = true;
  }

  void FinishFrequency() {
    if (blocks_.empty()) {
      notes_.clear();
      grid_.Clear();
      ended_in_block_ = 0;
      return;
    }
    const long long first_line = blocks_.front().first_row_line;
    const long long last_line = blocks_.back().last_row_line;
    SourceGrid grid;
    // The table's own grid in the table's order (nec2c's 1-degree sphere) is finished where its
    // points lie.
    std::vector<double> table;
    bool in_table_order = false;
    try {
      in_table_order = grid_.FinishInTableOrder(grid, table);
      if (!in_table_order) grid = grid_.Finish(first_line, last_line, free_space_);
    } catch (const ImportError& error) {
      if (ended_in_block_ == 0) throw;
      throw ImportError(error.Line(), error.Reason() + " (the file ends inside the RADIATION PATTERNS block at line " +
                                          std::to_string(ended_in_block_) + ")");
    }
    const Block& first = blocks_.front();
    ImportedPattern pattern;
    pattern.format = "nec2c";
    pattern.frequency_mhz = frequency_mhz_;
    pattern.quantity = std::string(first.kind == GainKind::kPower ? "power gain" : "directive gain") +
                       " (TOTAL beside " + first.columns + ")";
    pattern.first_line = first_line;
    std::optional<double> ours;
    const bool compared = blocks_.size() == 1 && first.trailer && first.trailer->usable;
    if (compared && in_table_order) {
      GainPowers powers;
      ours = NecStyleAverage(grid, first, first.trailer->solid_angle_pi, [&](int row, int column) {
        return powers.Of(table[static_cast<std::size_t>(fftable::DirectionIndex(column, row))]);
      });
    } else if (compared) {
      const std::size_t columns = static_cast<std::size_t>(grid.phi_count);
      ours = NecStyleAverage(grid, first, first.trailer->solid_angle_pi, [&](int row, int column) {
        return grid.power[static_cast<std::size_t>(row) * columns + static_cast<std::size_t>(column)];
      });
    }
    if (in_table_order) {
      FillFromTableOrder(grid, std::move(table), pattern);
    } else {
      FillFromGrid(grid, pattern);
    }
    if (first.kind == GainKind::kDirective) {
      pattern.warnings.push_back(
          "the pattern holds NEC's directive gains, which carry no losses: "
          "its average gain is about 1 whatever the antenna's efficiency");
    }
    for (const Block& block : blocks_) {
      if (block.trailer && !block.trailer->usable) {
        pattern.warnings.push_back("NEC gave no usable AVERAGE POWER GAIN for the RADIATION PATTERNS block at line " +
                                   std::to_string(block.heading_line) +
                                   " (INF or NAN): the pattern's average gain cannot be checked against NEC's");
      }
    }
    if (blocks_.size() == 1 && first.trailer && first.trailer->usable) {
      pattern.reported_average_gain = first.trailer->average;
      if (ours && first.trailer->average > 0.0 && std::fabs(*ours / first.trailer->average - 1.0) > kAverageTolerance) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "NEC's AVERAGE POWER GAIN %.4f (over %.4f pi steradians) differs by %.1f %% from %.4f, "
                      "the same average taken from the pattern's gains",
                      first.trailer->average, first.trailer->solid_angle_pi,
                      100.0 * std::fabs(*ours / first.trailer->average - 1.0), *ours);
        pattern.warnings.push_back(text);
      }
    }
    for (std::string& note : notes_) pattern.warnings.push_back(std::move(note));
    blocks_.clear();
    notes_.clear();
    ended_in_block_ = 0;
    ++patterns_;
    sink_(std::move(pattern));
    // What the sink left of the gains (a table it is done with) holds the next points.
    grid_.GiveRoom(std::move(pattern.tot_db));
  }

  LineReader& lines_;
  const PatternSink& sink_;
  std::optional<double> frequency_mhz_;
  PatternGrid grid_;
  std::vector<Block> blocks_;       // the blocks over the sphere at this frequency
  std::vector<std::string> notes_;  // blocks left out at this frequency
  bool trailer_open_ = false;       // the last block may still get its AVERAGE POWER GAIN
  long long ended_in_block_ = 0;    // the block the file ended in
  bool free_space_ = false;         // this frequency's model has no ground
  long long empty_block_line_ = 0;  // the first block that printed no rows
  int cuts_seen_ = 0;
  int patterns_ = 0;
  RowFields row_;
  const QuickRowReading quick_row_ = Nec2cQuickRowReading();
};

}  // namespace

void ReadNec2cPatterns(LineReader& lines, const PatternSink& sink, std::vector<double> room) {
  Nec2cReader(lines, sink, std::move(room)).Run();
}

}  // namespace importer
