#include "cli/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kalvestro {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a link leads to, so that the link stays; the path itself when it names no file.
std::string Resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : path;
}

std::string Reason(int error) {
  return std::strerror(error);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The new file's mode and owner: the old file's, or what a new file gets.
bool TakeOver(int fd, const std::string& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    return errno == ENOENT && fchmod(fd, NewFileMode()) == 0;
  }
  // Only root may give a file away: elsewhere the owner stays the writer.
  if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) {
    return false;
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
}

}  // namespace

OutTarget TargetOf(const std::string& path) {
  struct stat folder {};
  if (stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    return OutTarget::NoFolder;
  }
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) {
    return OutTarget::NewFile;
  }
  if (S_ISDIR(file.st_mode)) {
    return OutTarget::Folder;
  }
  return S_ISREG(file.st_mode) ? OutTarget::RegularFile : OutTarget::NotRegularFile;
}

std::string WriteWholeFile(const std::string& path, std::string_view bytes) {
  const std::string target = Resolved(path);
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) {
    return Reason(errno);
  }
  const std::string folder = FolderOf(target);
  std::string temporary = folder + "/.kalvestro-table-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    return Reason(errno);
  }
  int error = 0;
  if (!WriteAll(fd, bytes) || !TakeOver(fd, target) || fsync(fd) != 0) {
    error = errno;
  }
  if (close(fd) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    unlink(temporary.c_str());
    return Reason(error);
  }
  // The rename itself is on the disk once the folder is.
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return {};
}

}  // namespace kalvestro
