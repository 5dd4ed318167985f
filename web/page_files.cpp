// Where the page's chart goes: a download, a new file of the name the page gives, never a file on
// a disk, which the page cannot see.
#include "cli/whole_file.h"

namespace kalvestro {

std::string LinkTarget(const std::string& path) {
  return path;
}

OutTarget TargetOf(const std::string&) {
  return OutTarget::NewFile;
}

}  // namespace kalvestro
