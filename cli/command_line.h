#pragma once

#include <QString>
#include <QStringList>

#include "cli/request.h"

namespace kalvestro {

struct ParsedCommandLine {
  enum class Action { Run, Help, Version, Refuse } action;
  QString text;  // the help, the version, or the one-line reason for refusing
  Request request;
};

// Reads and checks the whole command line (arguments[0] is the program). Nothing is computed and
// no file is touched.
ParsedCommandLine ParseCommandLine(const QStringList& arguments);

}  // namespace kalvestro
