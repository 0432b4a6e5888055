#include "cli/options/deferred_options.h"

#include <utility>

namespace cli {

void DeferredOptions::Defer(CLI::App& command, AddOptions add) {
  const std::size_t index = commands_.size();
  commands_.push_back({&command, std::move(add)});
  // Whatever words bring the parser into the command, its options are there before it reads them.
  command.preparse_callback([this, index](std::size_t) { Add(commands_[index]); });
}

void DeferredOptions::AddNow(std::string_view name) {
  for (Command& entry : commands_)
    if (entry.command->get_name() == name) Add(entry);
}

void DeferredOptions::Add(Command& entry) {
  if (!entry.add) return;
  const AddOptions add = std::move(entry.add);
  entry.add = nullptr;
  add(*entry.command);
}

}  // namespace cli
