/*
 * Sorts a chart's output path into one outcome and either refuses --out with a message made for
 * that outcome or returns quietly. Only a new file or an existing regular file gets through.
 */
#include "cli/out_file.h"

#include <climits>
#include <string>

#include "cli/whole_file.h"
#include "tables/refusal.h"
#include "text/byte_text.h"

namespace kalvestro {

void CheckOutFile(const std::string& path) {
  // No break follows a refusal: the cases rely on RefuseOption not returning, or control would run
  // on into the next message.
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
    // PATH_MAX counts the closing null byte and NAME_MAX does not, hence "fewer than" and "at
    // most": with 4096 and 255, a path has up to 4095 bytes and one name up to 255.
    case OutTarget::NameTooLong:
      RefuseOption("out", Quoted(path) + " is too long a name: " + std::to_string(path.size()) +
                              " bytes, where the system takes fewer than " +
                              std::to_string(PATH_MAX) + ", and at most " +
                              std::to_string(NAME_MAX) + " between two slashes");
    case OutTarget::ProcessLink:
      RefuseOption("out", Quoted(path) +
                              " leads through /proc to whatever the program has open there (as "
                              "/dev/stdout does), not to a file to replace");
    case OutTarget::NewFile:
    case OutTarget::RegularFile:
      break;
  }
}

}  // namespace kalvestro
