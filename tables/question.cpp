/*
 * Maps each command to its lowercase name; a value without a returning case comes out as
 * "accuracy".
 */
#include "tables/question.h"

namespace kalvestro {

const char* CommandName(Command command) {
  switch (command) {
    case Command::Detection:
      return "detection";
    case Command::Sweep:
      return "sweep";
    case Command::Required:
      return "required";
    case Command::Roc:
      return "roc";
    case Command::Accuracy:
      break;
  }
  return "accuracy";
}

}  // namespace kalvestro
