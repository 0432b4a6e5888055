#include "gta/results_text.h"

#include "runtime/number_format.h"
#include "runtime/single_precision.h"

namespace gta {

namespace {

Piece Label(std::string_view text) { return {PieceKind::kLabel, std::string(text), {}, {}, {}}; }

Piece Number(std::string_view numeric_template, std::variant<std::int32_t, float, double> value,
             std::source_location where = std::source_location::current()) {
  return {PieceKind::kNumber, {}, numeric_template, value, where};
}

}  // namespace

ResultLine AverageGainLine(const Sweep& sweep) {
  return {Label(" Average Gain (AG, caution: rounded display!) = "), Number(figure::kAverageGain, sweep.AG),
          Label(" (/) = "), Number(figure::kAverageGainDb, sweep.AG_dB), Label(" dBi")};
}

ResultLine MaxGainLine(const fftable::FFTable& table) {
  // The table keeps the theta of the maximum; the user sees the elevation above the horizon.
  return {Label(" Max Gain = "),
          Number(figure::kMaxGain, table.MaxGain),
          Label(" dBi at azimuth = "),
          Number(figure::kDegrees, std::int32_t{table.MaxGainAzimuth}),
          Label(" degree(s) and elevation = "),
          Number(figure::kDegrees, std::int32_t{90 - table.MaxGainElevation}),
          Label(" degree(s)")};
}

ResultLine TemperatureLine(float T_sky, float T_earth) {
  return {Label(" "),
          Label(" T_sky = "),
          Number(figure::kTemperature, T_sky),
          Label(" K"),
          Label(std::string(30, ' ')),
          Label(" T_earth = "),
          Number(figure::kTemperature, T_earth),
          Label(" K")};
}

ResultLine HeadingLine() {
  return {Label(" Alpha (deg.)"), Label("  "),          Label("T_pattern (K)"), Label("   "),      Label("T_loss (K)"),
          Label("   "),           Label("T_total (K)"), Label("     "),         Label("G/Ta (dB)")};
}

ResultLine AlphaRowLine(const Sweep& sweep, std::int16_t Alpha) {
  return {Label("      "),   Number(figure::kAlpha, std::int32_t{Alpha}),
          Label("        "), Number(figure::kTemperature, sweep.T_pattern[Alpha]),
          Label("      "),   Number(figure::kLossTemperature, sweep.T_loss),
          Label("  "),       Number(figure::kTemperature, sweep.T_total[Alpha]),
          Label("       "),  Number(figure::kGta, sweep.G_Ta[Alpha])};
}

std::string PieceText(const Piece& piece) {
  if (piece.kind == PieceKind::kLabel) return piece.label;
  return std::visit([&](auto value) { return runtime::FormatTemplate(piece.numeric_template, value, piece.where); },
                    piece.value);
}

std::string LineText(const ResultLine& line) {
  std::string text;
  for (const Piece& piece : line) text += PieceText(piece);
  return text;
}

bool ShowsAverageGainWarning(double AG) { return runtime::RoundToSingle(AG) >= runtime::RoundToSingle(1.001); }

}  // namespace gta
