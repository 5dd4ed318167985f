#include "cli/out_file.h"

#include "cli/whole_file.h"
#include "tables/refusal.h"
#include "text/byte_text.h"

namespace kalvestro {

void CheckOutFile(const std::string& path) {
  switch (TargetOf(path)) {
    case OutTarget::NoFolder:
      if (const std::string target = LinkTarget(path); target != path) {
        RefuseOption("out", Quoted(path) + " is a link to " + Quoted(target) +
                                ", whose folder does not exist");
      }
      RefuseOption("out", "the folder of " + Quoted(path) + " does not exist");
    case OutTarget::Folder:
      RefuseOption("out", Quoted(path) + " is a folder");
    case OutTarget::NotRegularFile:
      RefuseOption("out", Quoted(path) + " is not a regular file (a FIFO, a device or a socket)");
    case OutTarget::EndlessLinks:
      RefuseOption("out", Quoted(path) + " is a link that leads to no file (a loop of links)");
    case OutTarget::NewFile:
    case OutTarget::RegularFile:
      break;
  }
}

}  // namespace kalvestro
