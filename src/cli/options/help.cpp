#include "cli/options/help.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>

#include "cli/options/options.h"

namespace cli {

namespace {

// Where the meaning of an option starts; a longer name puts it on the next line.
constexpr std::size_t kMeaningColumn = 30;
constexpr std::size_t kCommandMeaningColumn = 14;

// The examples at the end of each help, by command ("" is the program's own help). A command
// not listed here gets none, only the pointer to the manual.
const std::map<std::string, std::vector<std::string>, std::less<>>& Examples() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> examples = {
      {"",
       {"skynoise9-cli gta --sky 10 --earth 290 dipole.txt", "skynoise9-cli compare --sky 10 --earth 290 *.txt",
        "skynoise9-cli convert -o yagi.txt yagi.out"}},
      {"gta",
       {"skynoise9-cli gta --sky 10 --earth 290 dipole.txt",
        "skynoise9-cli gta --sky 10 --earth 290 --alpha 0,30,90 --format csv *.txt",
        "zcat beam.txt.gz | skynoise9-cli gta --sky 10 --earth 290 -"}},
      {"compare",
       {"skynoise9-cli compare --sky 10 --earth 290 *.txt",
        "skynoise9-cli compare --sky 10 --earth 290 --alpha 45 --format csv *.txt"}},
      {"convert",
       {"nec2c -iyagi.nec -oyagi.out && skynoise9-cli convert -o yagi.txt yagi.out",
        "skynoise9-cli convert --frequency 14.2 -o yagi.txt sweep.out"}},
      {"plot",
       {"skynoise9-cli plot --sky 10 --earth 290 *.txt -o gta.png",
        "skynoise9-cli plot --sky-model cold-sky --man-made rural \\\n      --frequency 144 *.txt -o gta.svg"}},
  };
  return examples;
}

constexpr std::string_view kManualLine = "Full documentation: man skynoise9-cli (formats: man skynoise9-cli-formats)";

// `text` wrapped into lines of at most kHelpWidth columns, the first continuing `line` (which
// already holds `line.size()` columns), the others indented to `column`.
std::string Wrapped(std::string line, std::string_view text, std::size_t column) {
  if (text.empty()) return line + "\n";
  std::string out;
  const auto new_line = [&] {
    out += line + "\n";
    line.assign(column, ' ');
  };
  if (!line.empty() && line.size() + 2 > column) new_line();
  line.resize(column, ' ');
  std::size_t at = 0;
  bool first_word = true;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string_view word = text.substr(at, end - at);
    at = end + 1;
    if (word.empty()) continue;
    if (!first_word && line.size() + 1 + word.size() > kHelpWidth) new_line();
    else if (!first_word) line += ' ';
    line += word;
    first_word = false;
  }
  return out + line + "\n";
}

// The type name that an option's value goes by, without what its checks add to it (CLI11 joins
// their descriptions to it after colons, as in "N:UINT in [1 - 4096]").
std::string ValueName(const CLI::Option* option) {
  if (!option->get_option_text().empty()) return option->get_option_text();
  const std::string full = option->get_type_name();
  return full.substr(0, full.find(':'));
}

// The values an option takes, when one of its checks is a list of them ("{a,b,c}").
std::vector<std::string> Choices(const CLI::Option* option) {
  const std::string full = option->get_type_name();
  const std::size_t open = full.find(":{");
  const std::size_t close = full.find('}', open);
  if (open == std::string::npos || close == std::string::npos) return {};
  std::vector<std::string> choices;
  std::string_view list(full);
  list = list.substr(open + 2, close - open - 2);
  while (!list.empty()) {
    const std::size_t comma = std::min(list.find(','), list.size());
    choices.emplace_back(list.substr(0, comma));
    list.remove_prefix(std::min(comma + 1, list.size()));
  }
  return choices;
}

// "a, b or c".
std::string Listed(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

std::string OptionNames(const CLI::Option* option) {
  std::string names = "  ";
  const std::vector<std::string>& shorts = option->get_snames();
  const std::vector<std::string>& longs = option->get_lnames();
  names += shorts.empty() ? "    " : "-" + shorts.front() + (longs.empty() ? "" : ", ");
  for (std::size_t i = 0; i < longs.size(); ++i) names += (i > 0 ? ", --" : "--") + longs[i];
  if (option->get_type_size() != 0) names += " " + ValueName(option);
  return names;
}

std::string OptionMeaning(const CLI::Option* option) {
  std::string meaning = option->get_description();
  const std::vector<std::string> choices = Choices(option);
  // The values are named in the meaning, or the name of the value lists them ("text|csv");
  // otherwise the help names them.
  const std::string value_name = ValueName(option);
  if (!choices.empty() && meaning.find(choices.front()) == std::string::npos &&
      value_name.find('|') == std::string::npos)
    meaning += "; " + value_name + " is " + Listed(choices);
  return meaning;
}

std::string PositionalUsage(const CLI::Option* option) {
  std::string usage = option->get_name(true, false);
  if (option->get_expected_max() > 1) usage += "...";
  return option->get_required() ? usage : "[" + usage + "]";
}

std::vector<const CLI::App*> Commands(const CLI::App* app) {
  return app->get_subcommands(
      [](const CLI::App* command) { return !command->get_disabled() && !command->get_name().empty(); });
}

// A sentence: the first letter a capital, a full stop at the end.
std::string Sentence(std::string text) {
  if (text.empty()) return text;
  text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (text.back() != '.') text += '.';
  return text;
}

// Optimal string alignment distance: insertions, deletions, substitutions and the swap of two
// neighbours each count one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

std::string WithSuggestion(std::string message, std::string_view word, const std::vector<std::string>& names) {
  const std::string nearest = NearestName(word, names);
  if (!nearest.empty()) message += "; did you mean '" + nearest + "'?";
  return message;
}

// Whether the word after argv[i] is the value of the option at argv[i]: CLI11 takes it unless it
// reads as an option itself.
bool TakesNext(int argc, const char* const* argv, int i) {
  if (i + 1 >= argc) return false;
  const std::string_view next = argv[i + 1];
  return next.size() < 2 || next[0] != '-' || std::isdigit(static_cast<unsigned char>(next[1])) || next[1] == '.';
}

std::vector<std::string> LongOptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options())
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  return names;
}

}  // namespace

std::string HelpFormatter::make_help(const CLI::App* app, std::string name, CLI::AppFormatMode) const {
  std::string usage = "Usage: " + name;
  const std::vector<const CLI::App*> commands = Commands(app);
  if (!commands.empty()) {
    usage += " COMMAND [OPTION]... [FILE]...";
  } else {
    usage += " [OPTION]...";
    for (const CLI::Option* positional :
         app->get_options([](const CLI::Option* option) { return option->get_positional(); }))
      usage += " " + PositionalUsage(positional);
  }
  std::string out = Wrapped(std::move(usage), "", 0);
  if (!app->get_description().empty()) out += Wrapped("", Sentence(app->get_description()), 0);
  if (!commands.empty()) out += CommandsText(app);
  out += OptionsText(app);

  const auto examples = Examples().find(app->get_parent() == nullptr ? std::string() : app->get_name());
  if (examples != Examples().end()) {
    out += "\nExamples:\n";
    for (const std::string& example : examples->second) out += "  " + example + "\n";
  }
  out += "\n" + std::string(kManualLine) + "\n";
  return out;
}

std::string HelpFormatter::OptionsText(const CLI::App* app) const {
  std::string out;
  const std::vector<const CLI::Option*> positionals = app->get_options(
      [](const CLI::Option* option) { return option->get_positional() && !option->get_group().empty(); });
  if (!positionals.empty()) {
    out += "\nArguments:\n";
    for (const CLI::Option* positional : positionals)
      out += Wrapped("  " + PositionalUsage(positional), positional->get_description(), kMeaningColumn);
  }
  for (const std::string& group : app->get_groups()) {
    const std::vector<const CLI::Option*> options = app->get_options(
        [&group](const CLI::Option* option) { return option->nonpositional() && option->get_group() == group; });
    if (group.empty() || options.empty()) continue;
    out += "\n" + group + ":\n";
    for (const CLI::Option* option : options)
      out += Wrapped(OptionNames(option), OptionMeaning(option), kMeaningColumn);
  }
  return out;
}

std::string HelpFormatter::CommandsText(const CLI::App* app) const {
  std::string out = "\nCommands:\n";
  for (const CLI::App* command : Commands(app))
    out += Wrapped("  " + command->get_name(), command->get_description(), kCommandMeaningColumn);
  return out;
}

void SetUpHelp(CLI::App& app) {
  const auto formatter = std::make_shared<HelpFormatter>();
  const auto set_up = [&formatter](CLI::App& command) {
    command.formatter(formatter);
    if (CLI::Option* help = command.get_help_ptr()) help->description("print this help and exit");
    if (CLI::Option* version = command.get_option_no_throw("--version"))
      version->description("print the version and exit");
  };
  set_up(app);
  for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) set_up(*command);
}

std::string CommandOf(const CLI::App& app, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    if (word.starts_with("-")) continue;
    for (const CLI::App* command : Commands(&app))
      if (command->get_name() == word) return std::string(word);
  }
  return {};
}

std::string MissingCommandText(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : Commands(&app)) names.push_back(command->get_name());
  return "missing command: " + Listed(names);
}

std::string UsageErrorText(std::string_view message, std::string_view command) {
  std::string text = std::string(kProgramName) + ": " + std::string(message);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  text += "\nTry '" + std::string(kProgramName);
  if (!command.empty()) text += " " + std::string(command);
  return text + " --help' for more information.\n";
}

void ReportUsageError(std::string_view message, std::string_view command) {
  const std::string text = UsageErrorText(message, command);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::optional<std::string> UnknownWord(const CLI::App& app, int argc, const char* const* argv) {
  const CLI::App* command = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "--") break;
    const CLI::App& current = command ? *command : app;
    if (word.starts_with("--")) {
      const std::string name(word.substr(0, word.find('=')));
      const CLI::Option* option = current.get_option_no_throw(name);
      if (!option) return WithSuggestion("unrecognized option '" + name + "'", name, LongOptionNames(current));
      if (option->get_type_size() != 0 && name.size() == word.size() && TakesNext(argc, argv, i)) ++i;
      continue;
    }
    if (word.size() > 1 && word[0] == '-') {
      // A short option; CLI11 judges the unknown ones. A value may follow it.
      const CLI::Option* option = current.get_option_no_throw(std::string(word.substr(0, 2)));
      if (option && option->get_type_size() != 0 && word.size() == 2 && TakesNext(argc, argv, i)) ++i;
      continue;
    }
    if (command) continue;  // a file
    std::vector<std::string> names;
    for (const CLI::App* candidate : Commands(&app)) {
      if (candidate->get_name() == word) command = candidate;
      names.push_back(candidate->get_name());
    }
    if (!command) return WithSuggestion("'" + std::string(word) + "' is not a command", word, names);
  }
  return std::nullopt;
}

std::string NearestName(std::string_view word, const std::vector<std::string>& names) {
  const auto bare = [](std::string_view name) {
    while (name.starts_with('-')) name.remove_prefix(1);
    return name;
  };
  const std::string_view typed = bare(word);
  if (typed.empty()) return {};
  const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
  std::string nearest;
  std::size_t best = allowed + 1;
  for (const std::string& name : names) {
    const std::size_t distance = EditDistance(typed, bare(name));
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  if (!nearest.empty()) return nearest;
  // A beginning that only one name has: "--freq" for "--frequency".
  if (typed.size() < 3) return {};
  for (const std::string& name : names) {
    if (!bare(name).starts_with(typed)) continue;
    if (!nearest.empty()) return {};
    nearest = name;
  }
  return nearest;
}

}  // namespace cli
