// The table reader's lines read as the loader reads them, for the tests and the fuzz target to
// hold against ReadLine alone: the same lines, and the same count of lines read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fftable/table_file.h"

namespace table_readings {

// Every line, those that lie whole in the buffer read in place, the rest through ReadLine.
// `in_place` receives the count of lines read in place, `counted` the reader's LinesRead().
inline std::vector<std::string> LinesInPlaceFirst(std::string_view bytes, std::size_t chunk, long long& in_place,
                                                  long long& counted) {
  fftable::TableFile file;
  file.OpenMemory(bytes, chunk);
  std::vector<std::string> lines;
  fftable::TableLine line;
  in_place = 0;
  for (;;) {
    fftable::TableFile::InPlace run = file.TakeInPlace();
    std::string_view text;
    while (fftable::TableFile::ReadLineInPlace(run, text)) lines.emplace_back(text);
    in_place += run.lines;
    file.GiveBack(run);
    if (!file.ReadLine(line)) break;
    lines.emplace_back(line.Text());
  }
  counted = file.LinesRead();
  return lines;
}

// Every line as the loader reads a slice's data lines, `slice` lines at a time with a new stride
// for each: at the stride or in place where it can, the rest through ReadLine, the run given back
// and taken again every `settle_every` lines, as around an observer's call. `strided` receives
// the count of lines laid out at a stride, `counted` the reader's LinesRead().
inline std::vector<std::string> LinesAtStrideFirst(std::string_view bytes, std::size_t chunk, int slice,
                                                   int settle_every, long long& strided, long long& counted) {
  fftable::TableFile file;
  file.OpenMemory(bytes, chunk);
  std::vector<std::string> lines;
  fftable::TableLine line;
  strided = 0;
  for (bool more = true; more;) {
    fftable::TableFile::Strided laid;
    fftable::TableFile::InPlace run = file.TakeInPlace();
    for (int j = 0; j < slice; ++j) {
      std::string_view text;
      const long long fill = laid.failed_fill;
      const bool from_stride = laid.count > 0;
      if (fftable::TableFile::ReadLineInPlace(run, laid, slice - j, text)) {
        // A stride just laid out (or one still running) gave the line.
        if (from_stride || laid.count > 0 || (laid.failed_fill != fill && text.data() + laid.stride == laid.next))
          ++strided;
        lines.emplace_back(text);
      } else {
        file.GiveBack(run);  // settled: the stride gave no line
        more = file.ReadLine(line);
        if (!more) break;
        lines.emplace_back(line.Text());
        run = file.TakeInPlace();
      }
      if (j % settle_every == settle_every / 2) {
        fftable::TableFile::Settle(run, laid);
        file.GiveBack(run);
        run = file.TakeInPlace();
      }
    }
    if (more) {
      fftable::TableFile::Settle(run, laid);
      file.GiveBack(run);
    }
  }
  counted = file.LinesRead();
  return lines;
}

}  // namespace table_readings
