#pragma once

#include <string>
#include <string_view>

namespace kalvestro {

// What a file name given to write names now.
enum class OutTarget {
  NewFile,
  RegularFile,
  Folder,
  NotRegularFile,
  NoFolder,
  EndlessLinks,
  NameTooLong,  // the path, or a name in it, is longer than the system takes
  ProcessLink,  // a link through /proc, to whatever the process has open (/dev/stdout)
};

// The file path's links lead to, followed link by link, so that writing there keeps the links: a
// dangling link gives the name it holds. path itself when it is no link; a link still when there
// are too many in a row.
std::string LinkTarget(const std::string& path);

// path as the bytes given; a link counts as what it leads to, a dangling one as the new file it
// names.
OutTarget TargetOf(const std::string& path);

// Writes bytes to path whole or not at all: into a new file beside it, every byte checked and
// flushed to the disk, then renamed over it. An existing file keeps its mode, its extended
// attributes and access list (and its owner where the process may give it), and a link keeps
// leading to it (a dangling one to the file now made). A signal that ends the program before the
// rename removes the new file first. Returns why it could not, with the old file as it was and
// nothing left behind, or an empty text.
std::string WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace kalvestro
