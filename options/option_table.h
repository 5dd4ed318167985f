#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/limits.h"
#include "tables/question.h"

namespace kalvestro {

// The one description of kalvestro-table's command line: its options and its commands. --help,
// each command's help, the manual page and the shell completions are all written from it.

// How a completion offers an option's value.
enum class ValueKind { Free, Choice, ChartFile };

struct OptionEntry {
  const char* name;       // without dashes
  const char* valueName;  // as help shows the value: <LIST>
  std::string description;
  const char* brief;  // what a completion says of it
  ValueKind kind = ValueKind::Free;
  std::vector<std::string> choices;  // every value a Choice takes
  bool roc = false;                  // roc's own option, beside the inputs of its curves
};

// Every option, in the order help lists them.
const std::vector<OptionEntry>& Options();

// The option of that name; it must be one.
const OptionEntry& OptionNamed(std::string_view name);

// Whether a command takes its values one at a time or as lists and ranges.
enum class Inputs { Point, Lists };

// One way to call a command: the options after its name, and what it gives.
struct Usage {
  const char* options;
  const char* gives;
};

// A command line that works as written, and what it shows.
struct Example {
  const char* line;  // after "kalvestro-table "
  const char* shows;
};

struct CommandEntry {
  const char* name;
  Command command;
  const char* brief;  // what a completion says of it
  std::vector<Usage> usages;
  std::vector<std::string> options;  // every option it takes, in the order completions offer them
  Inputs inputs;
  std::vector<Example> examples;
};

const std::vector<CommandEntry>& Commands();

bool Takes(const CommandEntry& command, std::string_view option);

// "detection, sweep, required, roc or accuracy".
std::string CommandNames();

// The value of a Choice option, in any case, or a refusal naming the option and the values it
// takes.
std::string ChoiceOf(const OptionEntry& option, std::string_view text);

// Every value given for an option, as the bytes given (none when it is not given).
using OptionValues = std::function<std::vector<std::string>(const char* name)>;

}  // namespace kalvestro
