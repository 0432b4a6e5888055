#!/usr/bin/env bash
# Writes a few far-field tables for new users to try.
#
#   scripts/make-samples.sh BUILD_DIR OUT_DIR
#
# BUILD_DIR is a configured build folder; fftab_gen is built there if it is missing.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR" >&2
  exit 2
fi
build_dir=$1
out_dir=$2
gen="$build_dir/fftab_gen"

if [ ! -x "$gen" ]; then
  cmake --build "$build_dir" --target fftab_gen -j2
fi
mkdir -p "$out_dir"

# An isotropic radiator: 0 dBi everywhere.
"$gen" --pattern isotropic --gain 0 \
  --title "Sample: isotropic radiator, 0 dBi" "$out_dir/isotropic.txt"

# A vertical half-wave dipole in free space: 2.15 dBi all around the horizon, nulls up and down.
"$gen" --pattern dipole \
  --title "Sample: vertical half-wave dipole in free space" "$out_dir/dipole.txt"

# A 15 dBi pencil beam (cos^n) aimed at azimuth 90, 30 degrees above the horizon.
"$gen" --pattern beam --gain 15 --azimuth 90 --elevation 30 \
  --title "Sample: 15 dBi beam at azimuth 90, elevation 30" "$out_dir/beam15_el30.txt"

# A 12 dBi beam straight up, written the way programs in a decimal-comma locale write it:
# commas in column 30, the line ending at column 32, LF line ends.
"$gen" --pattern beam --gain 12 --elevation 90 --decimal comma30 --line-end lf \
  --title "Sample: 12 dBi zenith beam, decimal commas" "$out_dir/beam12_zenith_commas.txt"

echo "Sample tables written to $out_dir:" \
  "isotropic.txt dipole.txt beam15_el30.txt beam12_zenith_commas.txt"
