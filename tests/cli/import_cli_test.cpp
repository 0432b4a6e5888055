// skynoise9-cli on exports of modelling programs: convert writes the table the window loads,
// gta and compare read the exports directly (format told from the content, one result per
// frequency), and bad inputs end in "skynoise9-cli: FILE: line N: reason" with exit status 2
// while the other files of the run are computed as if alone. nec2c runs on the decks of
// tests/import/decks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fftable/table_loader.h"
#include "fftable/table_writer.h"
#include "import/import_helpers.h"
#include "run_cli.h"
#include "support/temp_folder.h"

namespace {

using cli_test::CliRun;
using cli_test::CliSetup;
using cli_test::FolderSuite;
using cli_test::RunCli;
using import_test::FileText;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text without its lines that begin with `prefix`.
std::string Without(const std::string& text, const std::string& prefix) {
  std::string kept;
  for (const std::string& line : Lines(text))
    if (!line.starts_with(prefix)) kept += line + "\n";
  return kept;
}

const std::vector<std::string> kGta = {"gta", "--sky", "10", "--earth", "290"};

std::vector<std::string> Args(std::vector<std::string> head, const std::vector<std::string>& more) {
  head.insert(head.end(), more.begin(), more.end());
  return head;
}

// The nec2c outputs every test shares, made once into one folder; the runs use plain names.
class ImportCli : public FolderSuite<ImportCli> {
 public:
  static void WriteInputs() {
    for (const char* deck : {"dipole_5deg.nec", "yagi_5deg.nec", "ground.nec", "sweep.nec", "rp_directive.nec"}) {
      const std::string output = import_test::RunNec2c(Folder(), deck);
      const std::string name = std::string(deck).substr(0, std::string(deck).find('.')) + ".out";
      if (!output.empty()) std::filesystem::rename(output, Path(name));
    }
    fftable::Pattern isotropic;
    fftable::WriteTableFile(Path("isotropic.txt"), fftable::PatternGain(isotropic), {});
  }
};

TEST_F(ImportCli, ConvertWritesATableThatGivesTheFiguresOfTheExport) {
  const CliRun convert = Run({"convert", "yagi_5deg.out", "-o", "yagi.txt"});
  ASSERT_EQ(0, convert.status) << convert.err;
  EXPECT_EQ("", convert.out);
  EXPECT_EQ("", convert.err);

  // The window's loader takes the table unchanged.
  fftable::TableLoader loader;
  fftable::FFTable table;
  fftable::LoadObserver quiet;
  EXPECT_EQ(fftable::LoadOutcome::kLoaded, loader.LoadFFTab(Path("yagi.txt"), table, quiet, [] {}).outcome);
  const std::vector<std::string> preamble = Lines(FileText(Path("yagi.txt")));
  EXPECT_EQ(" Far-field table converted by skynoise9-cli from yagi_5deg.out", preamble[0]);
  EXPECT_EQ(" Source format: nec2c, power gain (TOTAL beside VERTC/HORIZ); frequency: 14.2 MHz", preamble[1]);
  EXPECT_EQ(
      " Source grid: theta 0..180 step 5, phi 0..355 step 5 degrees, resampled to 1 degree in linear power, "
      "band-limited (double Fourier sphere), estimated error 0.002 dB",
      preamble[2]);
  // The 1-degree run's table gives 0.99899.
  EXPECT_TRUE(preamble[3].starts_with(" Average gain: 0.99914 on the source grid, 0.99900 after resampling"))
      << preamble[3];

  // gta on the export and on its table: the same figures, to the last digit of the CSV.
  for (const char* format : {"text", "csv"}) {
    const CliRun direct = Run(Args(kGta, {"--format", format, "yagi_5deg.out"}));
    const CliRun converted = Run(Args(kGta, {"--format", format, "yagi.txt"}));
    ASSERT_EQ(0, direct.status) << direct.err;
    ASSERT_EQ(0, converted.status) << converted.err;
    if (std::string(format) == "text") {
      EXPECT_EQ("File: yagi_5deg.out at 14.2 MHz", Lines(direct.out).front());
      EXPECT_EQ(Without(converted.out, "File: "), Without(direct.out, "File: "));
    } else {
      std::string rows = converted.out;
      // The table states the frequency it was converted at.
      for (std::size_t at = rows.find("yagi.txt,14.2,"); at != std::string::npos; at = rows.find("yagi.txt,14.2,", at))
        rows.replace(at, 14, "yagi_5deg.out,14.2,");
      EXPECT_EQ(rows, direct.out);
    }
  }
}

// FFTW is opened by the program the first time it transforms: a start, its help or a table never
// maps it; a coarse export, which is resampled, does. The dynamic loader names each
// library it opens when LD_DEBUG=files.
TEST_F(ImportCli, OnlyARunThatResamplesOpensFftw) {
  struct Case {
    std::vector<std::string> arguments;
    bool opens_fftw;
  };
  const Case cases[] = {
      {{"--version"}, false},
      {{"gta", "--help"}, false},
      {Args(kGta, {"isotropic.txt"}), false},
      {{"compare", "--sky", "10", "--earth", "290", "isotropic.txt", "isotropic.txt"}, false},
      {Args(kGta, {"--frequency", "14.4", "sweep.out"}), true},
      {Args(kGta, {"--format", "csv", "yagi_5deg.out"}), true},
      {{"convert", "dipole_5deg.out"}, true},
  };
  CliSetup naming_libraries;
  naming_libraries.in_child = [] { ::setenv("LD_DEBUG", "files", 1); };
  for (const Case& c : cases) {
    const CliRun run = Run(c.arguments, naming_libraries);
    EXPECT_EQ(0, run.status) << c.arguments.front() << ": " << run.err;
    EXPECT_EQ(c.opens_fftw, run.err.find("file=libfftw3.so") != std::string::npos)
        << c.arguments.back() << " (" << c.arguments.size() << " words)";
    EXPECT_NE(std::string::npos, run.err.find("file=libc.so")) << "the loader named no library";
  }
}

TEST_F(ImportCli, SeveralFrequenciesGiveOneResultEachOrNeedFrequencyToConvert) {
  const CliRun csv = Run(Args(kGta, {"--format", "csv", "--alpha", "30", "sweep.out", "isotropic.txt"}));
  ASSERT_EQ(0, csv.status) << csv.err;
  const std::vector<std::string> rows = Lines(csv.out);
  ASSERT_EQ(5u, rows.size());
  EXPECT_TRUE(rows[0].starts_with("file,frequency_mhz,t_sky_k,"));
  EXPECT_TRUE(rows[1].starts_with("sweep.out,14,10,290,"));
  EXPECT_TRUE(rows[2].starts_with("sweep.out,14.2,10,290,"));
  EXPECT_TRUE(rows[3].starts_with("sweep.out,14.4,10,290,"));
  EXPECT_TRUE(rows[4].starts_with("isotropic.txt,,10,290,"));

  const CliRun one = Run(Args(kGta, {"--frequency", "14.4", "sweep.out"}));
  EXPECT_EQ(0, one.status);
  EXPECT_EQ("File: sweep.out at 14.4 MHz", Lines(one.out).front());
  EXPECT_EQ(1 + 1 + 4 + 19u, Lines(one.out).size())
      << "the title, the noise, the summary and heading, 19 rows: one block";
  const CliRun compare = Run({"compare", "--sky", "10", "--earth", "290", "sweep.out", "dipole_5deg.out"});
  EXPECT_EQ(0, compare.status) << compare.err;
  EXPECT_NE(std::string::npos, compare.out.find("sweep.out at 14.4 MHz"));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Case cases[] = {
      {{"convert", "sweep.out", "-o", "sweep.txt"},
       1,
       "skynoise9-cli: sweep.out: holds 3 patterns, at 14, 14.2 and 14.4 MHz: choose one with --frequency\n"
       "Try 'skynoise9-cli convert --help' for more information.\n"},
      {{"convert", "sweep.out", "--frequency", "14.3", "-o", "sweep.txt"},
       1,
       "skynoise9-cli: sweep.out: no pattern at 14.3 MHz: the file has 14, 14.2 and 14.4 MHz\n"
       "Try 'skynoise9-cli convert --help' for more information.\n"},
      {Args(kGta, {"--frequency", "14.3", "sweep.out"}), 2,
       "skynoise9-cli: sweep.out: no pattern at 14.3 MHz: the file has 14, 14.2 and 14.4 MHz\n"},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(c.args);
    EXPECT_EQ(c.status, run.status) << c.args[1];
    EXPECT_EQ(c.err, run.err);
    EXPECT_FALSE(std::filesystem::exists(Path("sweep.txt")));
  }
  const CliRun chosen = Run({"convert", "sweep.out", "--frequency", "14.2"});
  EXPECT_EQ(0, chosen.status) << chosen.err;
  EXPECT_EQ(65'893u, Lines(chosen.out).size());
  EXPECT_EQ(" Source format: nec2c, power gain (TOTAL beside VERTC/HORIZ); frequency: 14.2 MHz", Lines(chosen.out)[1]);
}

TEST_F(ImportCli, FormatComesFromTheContentNotTheName) {
  std::string csv = "theta,phi,gain\n";
  for (int phi = 0; phi < 360; phi += 10)
    for (int theta = 0; theta <= 180; theta += 10) csv += std::to_string(theta) + "," + std::to_string(phi) + ",1.5\n";
  std::ofstream(Path("pattern.csv")) << csv;
  std::ofstream(Path("pattern.txt")) << csv;
  std::filesystem::copy_file(Path("dipole_5deg.out"), Path("dipole.csv"),
                             std::filesystem::copy_options::overwrite_existing);
  const CliRun by_content = Run(Args(kGta, {"--format", "csv", "pattern.txt", "dipole.csv"}));
  const CliRun by_name = Run(Args(kGta, {"--format", "csv", "pattern.csv", "dipole_5deg.out"}));
  ASSERT_EQ(0, by_content.status) << by_content.err;
  EXPECT_EQ(Without(Without(by_name.out, "pattern.csv"), "dipole_5deg.out"),
            Without(Without(by_content.out, "pattern.txt"), "dipole.csv"));
  EXPECT_EQ(Lines(by_name.out).size(), Lines(by_content.out).size());

  // --input-format forces the reading.
  const CliRun forced = Run(Args(kGta, {"--input-format", "nec2c", "isotropic.txt"}));
  EXPECT_EQ(2, forced.status);
  EXPECT_EQ("skynoise9-cli: isotropic.txt: line 65893: the output ends without a RADIATION PATTERNS block\n",
            forced.err);
}

TEST_F(ImportCli, StandardInputReadsExportsFromPipesAndFiles) {
  const std::string expected = Run(Args(kGta, {"sweep.out"})).out;
  CliSetup piped;
  piped.stdin_text = FileText(Path("sweep.out"));
  const CliRun pipe = Run(Args(kGta, {"-"}), piped);
  ASSERT_EQ(0, pipe.status) << pipe.err;
  EXPECT_EQ(Without(expected, "File: "), Without(pipe.out, "File: "));
  EXPECT_EQ("File: - at 14 MHz", Lines(pipe.out).front());

  CliSetup redirected;
  redirected.in_child = [path = Path("sweep.out")] {
    std::FILE* file = std::freopen(path.c_str(), "r", stdin);
    if (file == nullptr) _exit(99);
  };
  const CliRun file = Run(Args(kGta, {"-"}), redirected);
  ASSERT_EQ(0, file.status) << file.err;
  EXPECT_EQ(pipe.out, file.out);

  CliSetup table;
  table.stdin_text = FileText(Path("isotropic.txt"));
  const CliRun piped_table = Run(Args(kGta, {"-"}), table);
  EXPECT_EQ(0, piped_table.status) << piped_table.err;
  EXPECT_EQ("File: -", Lines(piped_table.out).front());
}

TEST_F(ImportCli, WarningsGoToStandardErrorAndIntoThePreamble) {
  const CliRun gta = Run(Args(kGta, {"--alpha", "0", "ground.out", "rp_directive.out"}));
  EXPECT_EQ(0, gta.status);
  const std::string half =
      "only the upper half-space (theta 0 to 90) was modelled: the lower half is filled with no power (-999.99 dBi), "
      "so the power not radiated there counts as loss, and rotating this pattern's horizon (Alpha above 0) is not "
      "physical";
  const std::vector<std::string> warnings = Lines(gta.err);
  ASSERT_EQ(3u, warnings.size()) << gta.err;
  EXPECT_EQ("skynoise9-cli: ground.out: warning: line 141, 14.2 MHz: " + half, warnings[0]);
  EXPECT_EQ(
      "skynoise9-cli: rp_directive.out: warning: line 136, 14.2 MHz: the pattern holds NEC's directive gains, "
      "which carry no losses: its average gain is about 1 whatever the antenna's efficiency",
      warnings[1]);
  EXPECT_EQ(
      "skynoise9-cli: rp_directive.out: warning: line 136, 14.2 MHz: NEC's AVERAGE POWER GAIN 0.8451 (over "
      "4.0000 pi steradians) differs by 18.2 % from 0.9985, the same average taken from the pattern's gains",
      warnings[2]);

  const CliRun convert = Run({"convert", "ground.out", "-o", "ground.txt"});
  EXPECT_EQ(0, convert.status);
  EXPECT_EQ("skynoise9-cli: ground.out: warning: line 141, 14.2 MHz: " + half + "\n", convert.err);
  const std::vector<std::string> preamble = Lines(FileText(Path("ground.txt")));
  EXPECT_EQ(" Warning: only the upper half-space (theta 0 to 90) was modelled: the lower half is filled with no",
            preamble[4]);
}

// A beam of degree 40 (((1 + cos psi) / 2)^40 towards theta 57, phi 18) as delimited columns
// on steps of `step` degrees.
std::string NarrowBeamColumns(double step) {
  const double to_radians = M_PI / 180.0;
  const double axis[3] = {std::sin(57 * to_radians) * std::cos(18 * to_radians),
                          std::sin(57 * to_radians) * std::sin(18 * to_radians), std::cos(57 * to_radians)};
  std::string text = "theta,phi,gain\n";
  for (double theta = 0; theta <= 180.0 + 1e-9; theta += step) {
    for (double phi = 0; phi < 360.0 - 1e-9; phi += step) {
      const double t = theta * to_radians, p = phi * to_radians;
      const double cosine =
          axis[0] * std::sin(t) * std::cos(p) + axis[1] * std::sin(t) * std::sin(p) + axis[2] * std::cos(t);
      char line[64];
      std::snprintf(line, sizeof line, "%g,%g,%.4f\n", theta, phi,
                    10.0 * std::log10(0.01 + 30.0 * std::pow((1.0 + cosine) / 2.0, 40)));
      text += line;
    }
  }
  return text;
}

TEST_F(ImportCli, AGridTooCoarseForItsPatternIsWarnedAboutInThePreambleToo) {
  std::ofstream(Path("beam_15deg.csv")) << NarrowBeamColumns(15.0);
  std::ofstream(Path("beam_3deg.csv")) << NarrowBeamColumns(3.0);

  const CliRun coarse = Run({"convert", "beam_15deg.csv", "-o", "beam_15deg.txt"});
  EXPECT_EQ(0, coarse.status);
  EXPECT_TRUE(
      coarse.err.starts_with("skynoise9-cli: beam_15deg.csv: warning: line 2: the source grid (theta 0..180 "
                             "step 15, phi 0..345 step 15) is too coarse for this pattern"))
      << coarse.err;
  std::vector<std::string> preamble = Lines(FileText(Path("beam_15deg.txt")));
  EXPECT_TRUE(
      preamble[2].starts_with(" Source grid: theta 0..180 step 15, phi 0..345 step 15 degrees, resampled to "
                              "1 degree in linear power, band-limited (double Fourier sphere), estimated "
                              "error 0."))
      << preamble[2];
  EXPECT_TRUE(preamble[4].starts_with(" Warning: the source grid (theta 0..180 step 15, phi 0..345 step 15) is too"))
      << preamble[4];

  const CliRun fine = Run({"convert", "beam_3deg.csv", "-o", "beam_3deg.txt"});
  EXPECT_EQ(0, fine.status);
  EXPECT_EQ("", fine.err);
  preamble = Lines(FileText(Path("beam_3deg.txt")));
  EXPECT_EQ(
      " Source grid: theta 0..180 step 3, phi 0..357 step 3 degrees, resampled to 1 degree in linear power, "
      "band-limited (double Fourier sphere), estimated error below 0.0001 dB",
      preamble[2]);
  EXPECT_EQ("", preamble[4]);
}

TEST_F(ImportCli, BadExportsAreReportedWithTheirLineAndTheOthersStillComputed) {
  const std::string nec = FileText(Path("dipole_5deg.out"));
  const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(Path(name)) << text; };
  write("truncated.out", nec.substr(0, nec.find("   45.00     10.00")));
  std::string nan = nec;
  nan.replace(nan.find("    -4.03      0.0000"), 9, "      nan");
  write("nan.out", nan);
  std::string word = nec;
  word.replace(word.find("   35.00      0.00"), 18, "   35.00      abc");
  write("word.out", word);
  std::string mixed = "theta,phi,gain\n";
  for (int phi = 0; phi < 360; phi += 10)
    for (int theta = 0; theta <= 180; theta += phi < 180 ? 10 : 5)
      mixed += std::to_string(theta) + "," + std::to_string(phi) + ",0\n";
  write("mixed.csv", mixed);
  {
    std::ofstream(Path("huge.out")) << " NUMERICAL ELECTROMAGNETICS CODE\n";
    std::filesystem::resize_file(Path("huge.out"), 10ULL << 30);  // sparse: zero bytes after line 1
  }
  const int heading = 127;
  const std::string at = " in the RADIATION PATTERNS block at line " + std::to_string(heading);
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {"truncated.out",
       "line 132, 14.2 MHz: the pattern from line 132 to line 214 has no values for phi 15 to 355 (its phi steps "
       "are 5 degrees) (the file ends inside the RADIATION PATTERNS block at line 127)"},
      {"nan.out", "line 139, 14.2 MHz: the gain is not a number (NaN)"},
      {"word.out", "line 139, 14.2 MHz: column PHI holds 'abc', not a number" + at},
      {"mixed.csv",
       "line 3: the pattern from line 2 to line 1009 has no value for theta 5, phi 0 (323 more directions "
       "missing)"},
      {"huge.out", "line 2: binary data (a zero byte): this is not a text export"},
  };
  std::vector<std::string> args = Args(kGta, {"--alpha", "30", "dipole_5deg.out"});
  for (const Case& c : cases) args.push_back(c.file);
  args.push_back("isotropic.txt");
  const CliRun run = Run(args);
  const CliRun good_only = Run(Args(kGta, {"--alpha", "30", "dipole_5deg.out", "isotropic.txt"}));
  std::filesystem::remove(Path("huge.out"));

  EXPECT_EQ(2, run.status);
  EXPECT_EQ(good_only.out, run.out);
  const std::vector<std::string> errors = Lines(run.err);
  ASSERT_EQ(std::size(cases), errors.size()) << run.err;
  for (std::size_t i = 0; i < errors.size(); ++i)
    EXPECT_EQ("skynoise9-cli: " + cases[i].file + ": " + cases[i].reason, errors[i]);
}

// The line number of the first line of `text` that holds `needle`, from `from` on.
int LineOf(const std::string& text, const std::string& needle, std::size_t from = 0) {
  const std::size_t at = text.find(needle, from);
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The CSV rows of a gta run without the header.
std::string CsvRows(const std::string& csv) { return csv.substr(csv.find('\n') + 1); }

// One pattern of a file with several frequencies that is refused (outside the noise table's
// frequencies, or its block cut short) costs that pattern only: the others give the rows they
// give alone, the refused one is reported with its line and frequency, and the status is 2.
TEST_F(ImportCli, ARefusedPatternCostsOnlyThatPattern) {
  const std::string sweep = FileText(Path("sweep.out"));
  const std::size_t third = sweep.find("FREQUENCY : 1.4400E+01");
  const std::size_t third_heading = sweep.find("RADIATION PATTERNS", third);
  std::ofstream(Path("sweep_cut.out")) << sweep.substr(0, sweep.find("   45.00     10.00", third_heading));
  std::ofstream(Path("noise_14.csv")) << "frequency_mhz,sky_k,earth_k\n14.1,3000,4000\n14.5,2000,3000\n";
  // An xnec2c sweep of 14 and 14.2 MHz cut short before its last two rows.
  std::string xnec2c = "mhz,phi,theta,gain_total,gain_horiz,gain_vert,gain_rhcp,gain_lhcp\n";
  for (const char* mhz : {"14", "14.2"})
    for (int phi = 0; phi < 360; phi += 5)
      for (int theta = 0; theta <= 180; theta += 5)
        xnec2c += std::string(mhz) + "," + std::to_string(phi) + "," + std::to_string(theta) + ",1.5,0,0,0,0\n";
  std::ofstream(Path("xnec2c_cut.csv")) << xnec2c.substr(0, xnec2c.rfind("14.2,355,175"));
  std::ofstream(Path("xnec2c_14.csv")) << xnec2c.substr(0, xnec2c.find("14.2,"));
  // Why the noise table refuses 14 MHz, in the words the noise models use.
  const CliRun outside =
      Run({"gta", "--noise-table", "noise_14.csv", "--frequency", "14", "--alpha", "30", "isotropic.txt"});
  const std::size_t reason_at = outside.err.find("--frequency 14: ") + 16;
  const std::string outside_reason = outside.err.substr(reason_at, outside.err.find('\n', reason_at) + 1 - reason_at);
  ASSERT_FALSE(outside_reason.empty()) << outside.err;

  struct Case {
    std::vector<std::string> temperatures;
    std::string file;
    std::vector<std::string> kept;  // the frequencies computed
    std::string err;
    std::string whole = "sweep.out";  // the file whose patterns, alone, give the rows kept
  };
  const Case cases[] = {
      {{"--noise-table", "noise_14.csv"},
       "sweep.out",
       {"14.2", "14.4"},
       "skynoise9-cli: sweep.out: line " + std::to_string(LineOf(sweep, "RADIATION PATTERNS") + 5) +
           ", 14 MHz: " + outside_reason},
      {{"--sky", "10", "--earth", "290"},
       "sweep_cut.out",
       {"14", "14.2"},
       "skynoise9-cli: sweep_cut.out: line " + std::to_string(LineOf(sweep, "RADIATION PATTERNS", third) + 5) +
           ", 14.4 MHz: the pattern from line " + std::to_string(LineOf(sweep, "RADIATION PATTERNS", third) + 5) +
           " to line " + std::to_string(LineOf(sweep, "   45.00     10.00", third_heading) - 1) +
           " has no values for phi 15 to 355 (its phi steps are 5 degrees) (the file ends inside the RADIATION "
           "PATTERNS block at line " +
           std::to_string(LineOf(sweep, "RADIATION PATTERNS", third)) + ")\n"},
      {{"--sky", "10", "--earth", "290"},
       "xnec2c_cut.csv",
       {"14"},
       "skynoise9-cli: xnec2c_cut.csv: line 5328, 14.2 MHz: the pattern from line 2666 to line 5327 has no value "
       "for theta 175, phi 355\n",
       "xnec2c_14.csv"},
  };
  for (const Case& c : cases) {
    std::string alone;
    for (const std::string& mhz : c.kept) {
      std::vector<std::string> args = {"gta", "--format", "csv", "--alpha", "0,30", "--frequency", mhz};
      args.insert(args.end(), c.temperatures.begin(), c.temperatures.end());
      args.push_back(c.whole);
      for (const std::string& row : Lines(CsvRows(Run(args).out))) alone += c.file + row.substr(c.whole.size()) + "\n";
    }
    std::vector<std::string> args = {"gta", "--format", "csv", "--alpha", "0,30"};
    args.insert(args.end(), c.temperatures.begin(), c.temperatures.end());
    args.push_back(c.file);
    const CliRun run = Run(args);
    EXPECT_EQ(2, run.status) << c.file;
    EXPECT_EQ(c.err, run.err) << c.file;
    EXPECT_EQ(alone, CsvRows(run.out)) << c.file;
  }

  // convert of a complete pattern is not undone by a block that breaks after it.
  const CliRun whole = Run({"convert", "sweep.out", "--frequency", "14.2"});
  const CliRun cut = Run({"convert", "sweep_cut.out", "--frequency", "14.2"});
  EXPECT_EQ(2, cut.status);
  EXPECT_EQ(cases[1].err, cut.err);
  ASSERT_EQ(0, whole.status) << whole.err;
  EXPECT_EQ(whole.out.substr(whole.out.find('\n')), cut.out.substr(cut.out.find('\n')));
}

// A NEC input deck where its output belongs is named for what it is, by every command.
TEST_F(ImportCli, ANecInputDeckIsNamedAsSuch) {
  std::filesystem::copy_file(import_test::DeckPath("dipole_5deg.nec"), Path("dipole.nec"),
                             std::filesystem::copy_options::overwrite_existing);
  const std::string named =
      "skynoise9-cli: dipole.nec: a NEC input deck: run nec2c -i dipole.nec -o OUT first, then give OUT\n";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{Args(kGta, {"dipole.nec"}),
                                             {"compare", "--sky", "10", "--earth", "290", "dipole.nec"},
                                             {"plot", "--sky", "10", "--earth", "290", "-o", "deck.svg", "dipole.nec"},
                                             {"convert", "dipole.nec", "-o", "deck.txt"}}) {
    const CliRun run = Run(args);
    EXPECT_EQ(2, run.status) << args[0];
    EXPECT_EQ(named, run.err.substr(0, named.size())) << args[0];
  }
  EXPECT_FALSE(std::filesystem::exists(Path("deck.txt")));
}

// A table that convert wrote states its frequency on its second line, and the noise models read
// it from there, and from nowhere else.
TEST_F(ImportCli, AConvertedTableKeepsItsFrequency) {
  ASSERT_EQ(0, Run({"convert", "sweep.out", "--frequency", "14.2", "-o", "at_14.2.txt"}).status);
  std::vector<std::string> lines = Lines(FileText(Path("at_14.2.txt")));
  std::swap(lines[1], lines[2]);  // the frequency on another line
  std::string moved;
  for (const std::string& line : lines) moved += line + "\n";
  std::ofstream(Path("moved.txt")) << moved;
  std::ofstream(Path("noise_14.csv")) << "frequency_mhz,sky_k,earth_k\n14.1,3000,4000\n14.5,2000,3000\n";
  const std::vector<std::string> noise = {"gta", "--noise-table", "noise_14.csv", "--alpha", "30"};
  const CliRun source = Run(Args(noise, {"--frequency", "14.2", "sweep.out"}));
  ASSERT_EQ(0, source.status) << source.err;

  struct Case {
    std::string file;
    int status;
    std::string title;  // the first line of the output
    std::string err;    // part of standard error
  };
  const Case cases[] = {
      {"at_14.2.txt", 0, "File: at_14.2.txt at 14.2 MHz", ""},
      {"moved.txt", 2, "", "needs a frequency: the file states none, and no --frequency was given"},
  };
  for (const Case& c : cases) {
    const CliRun run = Run(Args(noise, {c.file}));
    EXPECT_EQ(c.status, run.status) << c.file << ": " << run.err;
    if (c.status == 0) {
      EXPECT_EQ(c.title, Lines(run.out).front());
      EXPECT_EQ(Without(source.out, "File: "), Without(run.out, "File: "));
      EXPECT_EQ("", run.err);
    } else {
      EXPECT_NE(std::string::npos, run.err.find(c.err)) << run.err;
    }
  }
}

}  // namespace
