#include "cli/whole_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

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

std::string NameIn(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

// As many links in a row as the system follows.
constexpr int kMostLinks = 40;

// What the link at path leads to, as a path from where path is; path itself when it is no link
// (or cannot be read).
std::string Followed(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
    return path;
  }
  std::string target(static_cast<std::size_t>(info.st_size) + 1, '\0');
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
    return path;
  }
  target.resize(static_cast<std::size_t>(length));
  return target.starts_with('/') ? target : FolderOf(path) + "/" + target;
}

// The new file's name in the target's folder: mkstemp's, made here so that it is opened relative
// to the folder, and a target's path near PATH_MAX still leaves room for it.
constexpr std::string_view kTemporaryPrefix = ".kalvestro-table-";
constexpr std::string_view kNameLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;
constexpr int kMostNameTries = 100;

// The temporary being written, removed when a signal ends the program before the rename. Set and
// cleared with those signals blocked, so that the handler sees a whole name or none. They are the
// signals that end a program and may be caught (SIGKILL may not), and the real-time ones; a
// file-size limit is not among them: its SIGXFSZ is ignored while the file is written, so that
// the write fails and says so.
constexpr std::array kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,
                                       SIGUSR2, SIGPIPE, SIGALRM, SIGXCPU, SIGVTALRM,
                                       SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};

sigset_t EndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : kEndingSignals) {
    sigaddset(&ending, signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
    sigaddset(&ending, signal);
  }
  return ending;
}

char pendingTemporary[kTemporaryPrefix.size() + kRandomLetters + 1];
volatile std::sig_atomic_t pendingFolder = -1;
volatile std::sig_atomic_t temporaryPending = 0;

void RemoveTemporaryAndEnd(int signal) {
  if (temporaryPending != 0) {
    unlinkat(pendingFolder, pendingTemporary, 0);
  }
  // The handler was reset on entry: the program ends as the signal ends it, and the shell sees it.
  raise(signal);
}

// Blocks the ending signals for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld() {
    const sigset_t ending = EndingSignals();
    sigprocmask(SIG_BLOCK, &ending, &before_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A new file of a name not yet in the folder, or -1 with errno saying why.
int CreateIn(int folder, std::string& name) {
  for (int tries = 0; tries < kMostNameTries; ++tries) {
    std::array<unsigned char, kRandomLetters> random{};
    if (getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
      return -1;
    }
    name = kTemporaryPrefix;
    for (const unsigned char byte : random) {
      name += kNameLetters[byte % kNameLetters.size()];
    }
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

// The new file beside the target, made in the target's folder, and removed again however the
// program ends before it is renamed: by a failure, or by an ending signal (those the program was
// started to ignore stay ignored).
class Temporary {
 public:
  explicit Temporary(int folder) : folder_(folder) {
    const SignalsHeld held;
    fd_ = CreateIn(folder, name_);
    if (fd_ < 0) {
      return;
    }
    std::copy(name_.c_str(), name_.c_str() + name_.size() + 1, pendingTemporary);
    pendingFolder = folder;
    temporaryPending = 1;
    struct sigaction removing {};
    removing.sa_handler = RemoveTemporaryAndEnd;
    removing.sa_flags = SA_RESETHAND;
    const sigset_t ending = EndingSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&ending, signal) == 1) {
        sigaction(signal, nullptr, &before_[signal]);
        if (before_[signal].sa_handler != SIG_IGN) {
          sigaction(signal, &removing, nullptr);
        }
      }
    }
    struct sigaction ignoring {};
    ignoring.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignoring, &sizeLimitBefore_);
  }
  ~Temporary() {
    if (fd_ < 0) {
      return;
    }
    const SignalsHeld held;
    if (temporaryPending != 0) {
      unlinkat(folder_, name_.c_str(), 0);
    }
    Release();
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  int fd() const { return fd_; }

  // Renames the file over the folder's file name; from then on it is no longer removed.
  bool RenameTo(const std::string& name) {
    const SignalsHeld held;
    if (renameat(folder_, name_.c_str(), folder_, name.c_str()) != 0) {
      return false;
    }
    temporaryPending = 0;
    return true;
  }

 private:
  void Release() {
    temporaryPending = 0;
    const sigset_t ending = EndingSignals();
    for (int signal = 1; signal < NSIG; ++signal) {
      if (sigismember(&ending, signal) == 1 && before_[signal].sa_handler != SIG_IGN) {
        sigaction(signal, &before_[signal], nullptr);
      }
    }
    sigaction(SIGXFSZ, &sizeLimitBefore_, nullptr);
  }

  int folder_;
  std::string name_;
  int fd_ = -1;
  std::array<struct sigaction, NSIG> before_{};  // by signal number
  struct sigaction sizeLimitBefore_ {};
};

// A folder's descriptor, for making and renaming files in it (a folder one may write but not
// read takes them too), closed when it goes.
class FolderHeld {
 public:
  explicit FolderHeld(const std::string& path)
      : fd_(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~FolderHeld() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  FolderHeld(const FolderHeld&) = delete;
  FolderHeld& operator=(const FolderHeld&) = delete;

  int fd() const { return fd_; }

 private:
  int fd_;
};

std::string Reason(int error) {
  return std::strerror(error);
}

// The old file may be writable where its folder is not: say which refused.
std::string NoNewFileIn(const std::string& folder, int error) {
  return "its folder " + Quoted(folder) + " takes no new file (" + Reason(error) +
         "); a chart goes to a new file first, to replace the old one whole";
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

// The value of the extended attribute name of the file at path, or of the open file fd; none
// where it has none or cannot be read.
template <typename File>
std::optional<std::string> AttributeOf(const File& file, const char* name) {
  const auto get = [&file, name](void* value, std::size_t size) {
    if constexpr (std::is_same_v<File, int>) {
      return fgetxattr(file, name, value, size);
    } else {
      return getxattr(file.c_str(), name, value, size);
    }
  };
  const ssize_t length = get(nullptr, 0);
  if (length < 0) {
    return std::nullopt;
  }
  std::string value(static_cast<std::size_t>(length), '\0');
  if (get(value.data(), value.size()) != length) {
    return std::nullopt;
  }
  return value;
}

// Gives the new file the old one's extended attributes, its access list (system.posix_acl_access)
// among them: the list names who else may read or write it, and without it the mode's group bits,
// which are then the list's mask, would let the whole group write. Returns why one could not be
// given, or an empty text.
std::string KeepAttributes(int fd, const std::string& target) {
  const ssize_t size = listxattr(target.c_str(), nullptr, 0);
  if (size < 0) {
    return errno == ENOTSUP ? "" : "cannot read its extended attributes (" + Reason(errno) + ")";
  }
  std::string names(static_cast<std::size_t>(size), '\0');
  const ssize_t listed = listxattr(target.c_str(), names.data(), names.size());
  names.resize(static_cast<std::size_t>(std::max<ssize_t>(listed, 0)));
  for (std::size_t start = 0; start < names.size(); start = names.find('\0', start) + 1) {
    const char* name = names.c_str() + start;
    const std::optional<std::string> value = AttributeOf(target, name);
    // One the new file has already (a security label, a folder's default list) is left alone.
    if (!value || (AttributeOf(fd, name) != value &&
                   fsetxattr(fd, name, value->data(), value->size(), 0) != 0)) {
      return "cannot give the new file its extended attribute " + Quoted(name) + " (" +
             Reason(errno) + "), so the old file is kept";
    }
  }
  return {};
}

// The new file's mode, owner and extended attributes: the old file's, or what a new file gets.
// Returns why not, or an empty text.
std::string TakeOver(int fd, const std::string& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0) {
    return errno == ENOENT && fchmod(fd, NewFileMode()) == 0 ? "" : Reason(errno);
  }
  // Only root may give a file away: elsewhere the owner stays the writer.
  if ((fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) ||
      fchmod(fd, old.st_mode & 07777) != 0) {
    return Reason(errno);
  }
  return KeepAttributes(fd, target);
}

// Whether following path's links, one by one, passes through a folder of /proc, where a link
// (/dev/stdout's /proc/self/fd/1) stands for whatever the process has open, not for a file's name.
bool ThroughProcessLinks(std::string path) {
  for (int links = 0; links <= kMostLinks; ++links) {
    struct statfs folder {};
    if (statfs(FolderOf(path).c_str(), &folder) == 0 && folder.f_type == PROC_SUPER_MAGIC) {
      return true;
    }
    std::string next = Followed(path);
    if (next == path) {
      return false;
    }
    path = std::move(next);
  }
  return false;
}

}  // namespace

std::string LinkTarget(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (real) {
    return real.get();
  }
  std::string current = path;
  for (int links = 0; links < kMostLinks; ++links) {
    std::string next = Followed(current);
    if (next == current) {
      break;
    }
    current = std::move(next);
  }
  return current;
}

OutTarget TargetOf(const std::string& given) {
  if (given.size() >= PATH_MAX) {
    return OutTarget::NameTooLong;
  }
  if (ThroughProcessLinks(given)) {
    return OutTarget::ProcessLink;
  }
  const std::string path = LinkTarget(given);
  struct stat link {};
  if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    return OutTarget::EndlessLinks;
  }
  struct stat folder {};
  if (stat(FolderOf(path).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    return errno == ENAMETOOLONG ? OutTarget::NameTooLong : OutTarget::NoFolder;
  }
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) {
    return errno == ENAMETOOLONG ? OutTarget::NameTooLong : OutTarget::NewFile;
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
  const std::string folderPath = FolderOf(target);
  const FolderHeld folder(folderPath);
  if (folder.fd() < 0) {
    return NoNewFileIn(folderPath, errno);
  }
  Temporary temporary(folder.fd());
  if (temporary.fd() < 0) {
    return NoNewFileIn(folderPath, errno);
  }
  std::string failure;
  if (!WriteAll(temporary.fd(), bytes)) {
    failure = Reason(errno);
  }
  if (failure.empty()) {
    failure = TakeOver(temporary.fd(), target);
  }
  if (failure.empty() && fsync(temporary.fd()) != 0) {
    failure = Reason(errno);
  }
  if (close(temporary.fd()) != 0 && failure.empty()) {
    failure = Reason(errno);
  }
  if (failure.empty() && !temporary.RenameTo(NameIn(target))) {
    failure = Reason(errno);
  }
  if (!failure.empty()) {
    return failure;
  }
  // The rename itself is on the disk once the folder is.
  const int readable = openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (readable >= 0) {
    fsync(readable);
    close(readable);
  }
  return {};
}

}  // namespace kalvestro
