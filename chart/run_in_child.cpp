#include "chart/run_in_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "chart/memory_probe.h"
#include "text/out_of_memory.h"

namespace kalvestro {

namespace {

constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};

// In a page shared with the parent: set when the child ran out of memory, seen by the parent
// however the child ends.
volatile std::sig_atomic_t* ranOut = nullptr;

void MarkRanOut() {
  *ranOut = 1;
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
    *ranOut = 1;
  } catch (...) {
  }
  std::abort();
}

// A crash where memory is short is taken for running out: a library's failed malloc is seen only
// as the null pointer it later follows.
void OnCrash(int signal) {
  if (CannotMap(kMemoryProbe)) {
    *ranOut = 1;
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
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) {
    dup2(null, STDERR_FILENO);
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

std::string WhyItEnded(int status, bool outOfMemory) {
  if (outOfMemory || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
    return kOutOfMemory;
  }
  if (WIFSIGNALED(status)) {
    return std::string("it crashed (") + strsignal(WTERMSIG(status)) + ")";
  }
  return "it ended with status " + std::to_string(WEXITSTATUS(status));
}

// errno's text, but for memory, which is said as it is everywhere else.
std::string Reason(int error) {
  return error == ENOMEM ? kOutOfMemory : std::strerror(error);
}

int Reaped(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

bool RunInChildProcess(const std::function<ChildOutcome()>& work, ChildOutcome& outcome,
                       std::string& failure) {
  void* page =
      mmap(nullptr, sizeof *ranOut, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  int fds[2];
  if (page == MAP_FAILED || pipe2(fds, O_CLOEXEC) != 0) {
    failure = Reason(errno);
    if (page != MAP_FAILED) {
      munmap(page, sizeof *ranOut);
    }
    return false;
  }
  ranOut = static_cast<volatile std::sig_atomic_t*>(page);
  *ranOut = 0;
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
      *ranOut = 1;
    }
  }
  close(fds[0]);
  const int status = child > 0 ? Reaped(child) : 0;
  const bool outOfMemory = *ranOut != 0;
  munmap(page, sizeof *ranOut);
  ranOut = nullptr;
  if (child < 0) {
    failure = Reason(forkError);
    return false;
  }
  const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!finished || !whole || received.size() < sizeof outcome.code) {
    failure = finished ? "it sent back too little" : WhyItEnded(status, outOfMemory);
    return false;
  }
  std::memcpy(&outcome.code, received.data(), sizeof outcome.code);
  received.erase(0, sizeof outcome.code);
  outcome.text = std::move(received);
  return true;
}

}  // namespace kalvestro
