// Writes the shell completions and the manual page's examples from kalvestro-table's option
// table, into the folder given: run by the build.

#include <cstdio>
#include <fstream>
#include <string>

#include "cli/shell_files.h"

namespace {

bool Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "write_shell_files: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_shell_files FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written = Write(folder + "/kalvestro-table.bash", kalvestro::BashCompletion()) &&
                       Write(folder + "/_kalvestro-table", kalvestro::ZshCompletion()) &&
                       Write(folder + "/examples.h2m", kalvestro::ManualExamples());
  return written ? 0 : 1;
}
