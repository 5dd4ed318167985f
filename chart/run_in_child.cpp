#include "chart/run_in_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <new>

#include "chart/memory_probe.h"
#include "text/out_of_memory.h"

namespace kalvestro {

namespace {

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// Why the child ended, where it knew: in a page shared with the parent, seen by the parent however
// the child ends.
enum Cause : std::sig_atomic_t { kNoKnownCause, kRanOutOfMemory, kFilesShort };
volatile std::sig_atomic_t* cause = nullptr;

void MarkRanOut() {
  *cause = kRanOutOfMemory;
  // The failed allocation then throws std::bad_alloc, as it would without a handler.
  std::set_new_handler(nullptr);
}

// An exception nothing caught, thrown where Qt found an allocation failed (qBadAlloc) or through a
// destructor, ends the child as running out of memory when it is std::bad_alloc.
void OnTerminate() {
  try {
    if (const std::exception_ptr thrown = std::current_exception()) {
      std::rethrow_exception(thrown);
    }
  } catch (const std::bad_alloc&) {
    *cause = kRanOutOfMemory;
  } catch (...) {
  }
  std::abort();
}

// Whether this process may open fewer than kFilesQtNeeds more files: Qt gives up (aborts) where
// it cannot open its plugins, and closes what it opened before it does.
constexpr int kFilesQtNeeds = 4;

bool FilesAreShort() {
  std::array<int, kFilesQtNeeds> probes{};
  int opened = 0;
  while (opened < kFilesQtNeeds) {
    const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0) {
      break;
    }
    probes[static_cast<std::size_t>(opened++)] = probe;
  }
  for (int i = 0; i < opened; ++i) {
    close(probes[static_cast<std::size_t>(i)]);
  }
  return opened < kFilesQtNeeds;
}

// A crash where memory is short is taken for running out: a library's failed malloc is seen only
// as the null pointer it later follows. One where files are short is said with its signal.
void OnCrash(int signal) {
  if (CannotMap(kMemoryProbe)) {
    *cause = kRanOutOfMemory;
  } else if (FilesAreShort()) {
    *cause = kFilesShort;
  }
  std::signal(signal, SIG_DFL);
  raise(signal);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& bytes) {
  std::array<char, 64 * 1024> block;
  for (;;) {
    const ssize_t got = read(fd, block.data(), block.size());
    if (got == 0) {
      return true;
    }
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
}

[[noreturn]] void RunChild(int fd, pid_t parent, const std::function<ChildOutcome()>& work) {
  // Ends with the parent, rather than drawing for no one.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) {
    _exit(1);
  }
  // A crash is said in one line, never dumped as a core file into the user's folder.
  prctl(PR_SET_DUMPABLE, 0);
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
    close(null);
  }
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  for (const int signal : kCrashSignals) {
    sigaction(signal, &crash, nullptr);
  }
  std::set_new_handler(MarkRanOut);
  std::set_terminate(OnTerminate);
  try {
    const ChildOutcome outcome = work();
    const bool sent = WriteAll(fd, &outcome.code, sizeof outcome.code) &&
                      WriteAll(fd, outcome.text.data(), outcome.text.size());
    _exit(sent ? 0 : 1);
  } catch (...) {
    _exit(1);
  }
}

// Whether the child's processor time reached the most the kernel lets it have, past which the
// kernel kills it. The kernel counts at its clock's ticks and the times it reports are split
// between user and system in proportion, so a child killed there may report up to a tick less.
bool ReachedCpuLimit(const rusage& usage) {
  rlimit limit{};
  if (getrlimit(RLIMIT_CPU, &limit) != 0 || limit.rlim_max == RLIM_INFINITY) {
    return false;
  }
  constexpr long long kMicroseconds = 1'000'000;
  const long long tick = kMicroseconds / sysconf(_SC_CLK_TCK);
  const long long used = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * kMicroseconds +
                         usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  return used + tick >= static_cast<long long>(limit.rlim_max) * kMicroseconds;
}

// The count of "oom_kill N" in a file of a memory cgroup, or -1.
long long OomKillsIn(const std::string& file) {
  std::ifstream in(file);
  std::string key;
  long long count = -1;
  while (in >> key >> count) {
    if (key == "oom_kill") {
      return count;
    }
  }
  return -1;
}

// How many processes of this process's memory cgroup (version 2, or version 1's memory
// controller) the kernel has killed for want of memory, or -1 where no count is to be read.
long long OomKills() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    const std::size_t first = line.find(':');
    const std::size_t second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
      continue;
    }
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    const long long kills = controllers.empty()
                                ? OomKillsIn("/sys/fs/cgroup" + path + "/memory.events")
                            : controllers == "memory"
                                ? OomKillsIn("/sys/fs/cgroup/memory" + path + "/memory.oom_control")
                                : -1;
    if (kills >= 0) {
      return kills;
    }
  }
  return -1;
}

// What is known of why the child ended: its own word, the kernel's killing it for want of memory
// or at its limit of processor time, or the signal named.
std::string WhyItEnded(int status, Cause known, const rusage& usage, long long oomKillsBefore) {
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (known == kRanOutOfMemory || (killed && oomKillsBefore >= 0 && OomKills() > oomKillsBefore)) {
    return kOutOfMemory;
  }
  if (!WIFSIGNALED(status)) {
    return "it ended with status " + std::to_string(WEXITSTATUS(status));
  }
  const int signal = WTERMSIG(status);
  if (killed && ReachedCpuLimit(usage)) {
    return "it reached the limit of its processor time (ulimit -t)";
  }
  const char* name = sigabbrev_np(signal);
  const std::string named = name != nullptr ? std::string("SIG") + name : std::to_string(signal);
  const std::string ended = "it ended on signal " + named + " (" + strsignal(signal) + ")";
  rlimit files{};
  if (known == kFilesShort && getrlimit(RLIMIT_NOFILE, &files) == 0) {
    return "too many open files (ulimit -n " + std::to_string(files.rlim_cur) + "): " + ended;
  }
  return ended;
}

// errno's text, but for memory, which is said as it is everywhere else.
std::string Reason(int error) {
  return error == ENOMEM ? kOutOfMemory : std::strerror(error);
}

int Reaped(pid_t child, rusage& usage) {
  int status = 0;
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

bool RunInChildProcess(const std::function<ChildOutcome()>& work, ChildOutcome& outcome,
                       std::string& failure) {
  void* page =
      mmap(nullptr, sizeof *cause, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  int fds[2];
  if (page == MAP_FAILED || pipe2(fds, O_CLOEXEC) != 0) {
    failure = Reason(errno);
    if (page != MAP_FAILED) {
      munmap(page, sizeof *cause);
    }
    return false;
  }
  cause = static_cast<volatile std::sig_atomic_t*>(page);
  *cause = kNoKnownCause;
  const long long oomKills = OomKills();
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    RunChild(fds[1], parent, work);
  }
  const int forkError = errno;
  close(fds[1]);
  std::string received;
  bool whole = false;
  if (child > 0) {
    try {
      whole = ReadAll(fds[0], received);
    } catch (const std::bad_alloc&) {
      kill(child, SIGKILL);
      *cause = kRanOutOfMemory;
    }
  }
  close(fds[0]);
  rusage usage{};
  const int status = child > 0 ? Reaped(child, usage) : 0;
  const auto known = static_cast<Cause>(*cause);
  munmap(page, sizeof *cause);
  cause = nullptr;
  if (child < 0) {
    failure = Reason(forkError);
    return false;
  }
  const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!finished || !whole || received.size() < sizeof outcome.code) {
    failure = finished ? "it sent back too little" : WhyItEnded(status, known, usage, oomKills);
    return false;
  }
  std::memcpy(&outcome.code, received.data(), sizeof outcome.code);
  received.erase(0, sizeof outcome.code);
  outcome.text = std::move(received);
  return true;
}

}  // namespace kalvestro
