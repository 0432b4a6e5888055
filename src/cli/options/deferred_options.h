// A command's options are added to the parser only when they are needed. Building every option
// of every command (their checks, their texts, their choices) was most of the program's start-up,
// and a run uses the options of one command at most.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string_view>
#include <vector>

namespace cli {

class DeferredOptions {
 public:
  using AddOptions = std::function<void(CLI::App& command)>;

  // `add` gives `command` its options, at the latest when the parser enters the command. The
  // command's name, its description and its help flag are there from the start: the program's
  // help, its list of commands and its suggestions need nothing else.
  void Defer(CLI::App& command, AddOptions add);

  // Adds the options of the command called `name` now, if it is one of the deferred commands and
  // they are not there yet: the command-line checks that run before the parser read them.
  void AddNow(std::string_view name);

 private:
  struct Command {
    CLI::App* command = nullptr;
    AddOptions add;  // empty once it has run
  };
  void Add(Command& entry);

  std::vector<Command> commands_;
};

}  // namespace cli
