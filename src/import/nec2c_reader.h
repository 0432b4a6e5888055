// Reads the RADIATION PATTERNS of NEC-2 output as nec2c writes it (the original NEC-2's
// layout, with "=" in its trailer, reads the same way).
//
// Every block's TOTAL column is the gain, under either heading ("POWER GAINS" or "DIRECTIVE
// GAINS") and beside either pair of columns (VERTC/HORIZ or MAJOR/MINOR); the SENSE column may
// be blank; -999.99 means no power. The blocks after one "FREQUENCY :" line make one pattern:
// several RP cards that cover parts of the sphere are joined, and a block that is a single
// cut (one theta or one phi) is left out with a warning. A block's rows end at a blank line or
// at the first line that is no pattern row. A block's trailer "AVERAGE POWER GAIN" is compared
// with the same average taken from the pattern's own gains; one that NEC printed as INF leaves
// a warning instead. A model in FREE SPACE must cover theta 0 to 180; theta 0 to 90 stands for
// a model over ground only.
//
// A refusal once a FREQUENCY line was read carries that frequency (ImportError::FrequencyMhz);
// the patterns before it have been handed on.
//
// Only one frequency's points are held at a time; each pattern goes to the sink as soon as
// the next frequency begins.
#pragma once

#include <vector>

#include "import/line_reader.h"
#include "import/pattern_sink.h"

namespace importer {

// Throws ImportError for malformed blocks, for patterns that are no regular grid, and when the
// output holds no pattern over the sphere at all. `room` is memory the first pattern's points
// may use (its contents are lost); after each pattern, the gains the sink leaves in its tot_db
// are taken for the next pattern's points.
void ReadNec2cPatterns(LineReader& lines, const PatternSink& sink, std::vector<double> room = {});

}  // namespace importer
