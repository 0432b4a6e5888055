// skynoise9-cli's help and usage errors as GNU tools give them: --help in 80 columns with the
// option names in the left column and their meaning wrapped beside them, a few examples and the
// manual page at the end; a usage error in one line followed by "Try '... --help'"; a misspelt
// command or option answered with the nearest one. Everything is read from the parser, so an
// option added to a command appears in its help without a change here.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr std::size_t kHelpWidth = 80;

// Lays out --help; CLI::App::help() calls it.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override;

 private:
  std::string OptionsText(const CLI::App* app) const;
  std::string CommandsText(const CLI::App* app) const;
};

// Gives the program and each of its commands (added before this is called) the formatter, the
// wording of the help flag and the examples of their help.
void SetUpHelp(CLI::App& app);

// The command named on the command line (the first argument that is one), or "" for none.
std::string CommandOf(const CLI::App& app, int argc, const char* const* argv);

// A usage error as it is printed: "skynoise9-cli: MESSAGE" and, on the next line, where the help
// is: "Try 'skynoise9-cli gta --help' for more information."
std::string UsageErrorText(std::string_view message, std::string_view command);

// A usage error that a command finds only once it runs (an export that holds several
// frequencies and no --frequency, a chart for a terminal): written to standard error as
// UsageErrorText gives it, so that it points to the command's help as a parser's error does.
void ReportUsageError(std::string_view message, std::string_view command);

// "missing command: gta, compare, convert or plot".
std::string MissingCommandText(const CLI::App& app);

// A word that is no command, or a long option that the command does not have, with the nearest
// name it may have meant: "unrecognized option '--skyy'; did you mean '--sky'?". nullopt when
// every command and long option on the line is known (CLI11 then parses and judges the rest).
std::optional<std::string> UnknownWord(const CLI::App& app, int argc, const char* const* argv);

// Of `names`, the one nearest to `word` by edit distance, if it is near enough to be a likely
// slip (at most a third of the word's letters, and at least one, differ); "" otherwise.
std::string NearestName(std::string_view word, const std::vector<std::string>& names);

}  // namespace cli
