#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kalvestro {

// What work done in a child process hands back: a code of the caller's and a text (the bytes
// made, or why not).
struct ChildOutcome {
  int code = 0;
  std::string text;
};

// Runs work in a forked child and returns what it handed back. A library that cannot survive
// running out of memory (Qt Gui dereferences a failed allocation, or throws through a destructor)
// takes only the child down: then failure says what is known of why the child ended (out of
// memory, or too many open files, where the child saw it; the kernel's killing it for want of
// memory or at the limit of its processor time; else the signal that ended it) and the result is
// false. The child's stderr is discarded, and it leaves no core file.
bool RunInChildProcess(const std::function<ChildOutcome()>& work, ChildOutcome& outcome,
                       std::string& failure);

}  // namespace kalvestro
