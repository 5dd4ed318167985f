#include "cli/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "text/byte_text.h"

namespace kalvestro {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

// As many links in a row as the system follows.
constexpr int kMostLinks = 40;

// The temporary being written, removed when a signal ends the program before the rename. Set and
// cleared with those signals blocked, so that the handler sees a whole name or none.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP};
char pendingTemporary[PATH_MAX];
volatile std::sig_atomic_t temporaryPending = 0;

void RemoveTemporaryAndEnd(int signal) {
  if (temporaryPending != 0) {
    unlink(pendingTemporary);
  }
  // The handler was reset on entry: the program ends as the signal ends it, and the shell sees it.
  raise(signal);
}

// Blocks the ending signals for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) {
      sigaddset(&ending, signal);
    }
    sigprocmask(SIG_BLOCK, &ending, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The new file beside the target, made in the target's folder, and removed again however the
// program ends before it is renamed: by a failure, or by SIGINT, SIGTERM or SIGHUP (those the
// program was started to ignore stay ignored).
class Temporary {
 public:
  explicit Temporary(const std::string& folder) : name_(folder + "/.kalvestro-table-XXXXXX") {
    if (name_.size() >= sizeof pendingTemporary) {
      errno = ENAMETOOLONG;
      return;
    }
    const SignalsHeld held;
    fd_ = mkstemp(name_.data());
    if (fd_ < 0) {
      return;
    }
    std::copy(name_.c_str(), name_.c_str() + name_.size() + 1, pendingTemporary);
    temporaryPending = 1;
    struct sigaction removing {};
    removing.sa_handler = RemoveTemporaryAndEnd;
    removing.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      sigaction(kEndingSignals[i], nullptr, &before_[i]);
      if (before_[i].sa_handler != SIG_IGN) {
        sigaction(kEndingSignals[i], &removing, nullptr);
      }
    }
  }
  ~Temporary() {
    if (fd_ < 0) {
      return;
    }
    const SignalsHeld held;
    if (temporaryPending != 0) {
      unlink(name_.c_str());
    }
    Release();
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return fd_; }

  // Renames the file over target; from then on it is no longer removed.
  bool RenameTo(const std::string& target) {
    const SignalsHeld held;
    if (rename(name_.c_str(), target.c_str()) != 0) {
      return false;
    }
    temporaryPending = 0;
    return true;
  }

 private:
  void Release() {
    temporaryPending = 0;
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
      if (before_[i].sa_handler != SIG_IGN) {
        sigaction(kEndingSignals[i], &before_[i], nullptr);
      }
    }
  }

  std::string name_;
  int fd_ = -1;
  std::array<struct sigaction, kEndingSignals.size()> before_{};
};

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

std::string LinkTarget(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (real) {
    return real.get();
  }
  std::string current = path;
  struct stat info {};
  for (int links = 0;
       links < kMostLinks && lstat(current.c_str(), &info) == 0 && S_ISLNK(info.st_mode); ++links) {
    std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
      break;
    }
    target.resize(static_cast<std::size_t>(length));
    current = target.starts_with('/') ? target : FolderOf(current) + "/" + target;
  }
  return current;
}

OutTarget TargetOf(const std::string& given) {
  const std::string path = LinkTarget(given);
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return OutTarget::EndlessLinks;
  }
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
  const std::string target = LinkTarget(path);
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) {
    return Reason(errno);
  }
  const std::string folder = FolderOf(target);
  Temporary temporary(folder);
  if (temporary.fd() < 0) {
    // The old file may be writable where its folder is not: say which refused.
    const int error = errno;
    return "its folder " + Quoted(folder) + " takes no new file (" + Reason(error) +
           "); a chart goes to a new file first, to replace the old one whole";
  }
  int error = 0;
  if (!WriteAll(temporary.fd(), bytes) || !TakeOver(temporary.fd(), target) ||
      fsync(temporary.fd()) != 0) {
    error = errno;
  }
  if (close(temporary.fd()) != 0 && error == 0) {
    error = errno;
  }
  if (error == 0 && !temporary.RenameTo(target)) {
    error = errno;
  }
  if (error != 0) {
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
