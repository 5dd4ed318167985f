#pragma once

#include <string>
#include <vector>

#include "tables/question.h"

namespace kalvestro {

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Refuse } action;
  std::string text;  // the help, the version, or the one-line reason for refusing, as bytes
  Question request;
};

// Reads and checks the whole command line with Qt's parser, the arguments as the bytes given
// (arguments[0] is the program). Nothing is computed and no file is touched.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kalvestro
