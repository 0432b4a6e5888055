#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/run.h"

namespace cli {

CLI::App* AddCompareCommand(CLI::App& app) {
  return app.add_subcommand("compare", "rank files by G/Ta at one Alpha, best first");
}

void AddCompareOptions(CLI::App& command, RunOptions& options) {
  AddTemperatureOptions(command, options);
  AddFormatOption(command, options);
  AddDigitsOption(command, options);
  options.alphas = {30};
  const OneAlphaValidator alpha;
  command
      .add_option_function<std::string>(
          "--alpha", [&options](const std::string& text) { options.alphas = *ParseAlphaList(text); },
          "the Alpha to rank by, " + alpha.get_description() + " (default 30)")
      ->type_name("A")
      ->check(alpha);
  AddInputOptions(command, options.input);
  AddJobsOption(command, options);
  AddOutputOption(command, options);
  AddFilesArgument(command, options);
}

int RunCompare(const RunOptions& options) {
  const ComputeRequest request = MakeComputeRequest(options, false);
  std::vector<Ranked> ranked;
  // The ranking needs every file: the results are gathered, then sorted and written at the end.
  const TakeComputed take = [&](std::size_t index, FileWork& work, Output&) {
    for (TableResult& table : work.outcome.tables) ranked.push_back({options.files[index], std::move(table)});
  };
  return RunFiles(options, ComputeTables(options.files, request), take, nullptr, [&](Output& output) {
    RankByGta(ranked);
    const std::int16_t alpha = options.alphas.front();
    output.Write(options.format == OutputFormat::kCsv ? CompareCsv(ranked, alpha, options.digits)
                                                      : CompareText(ranked, alpha));
  });
}

}  // namespace cli
