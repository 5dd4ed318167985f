#pragma once

namespace kalvestro {

// Qt ends a failed start of its display connection in an abort, with advice to reinstall. While a
// guard stands, that failure instead prints one line, with Qt's reason (what it said while it
// tried, and the platforms there are) and how to get a display, and exits with status 1; the
// messages Qt gives meanwhile are held back, and passed on when the guard is released once the
// application has started.
class DisplayFailureGuard {
 public:
  DisplayFailureGuard();
  ~DisplayFailureGuard();
  DisplayFailureGuard(const DisplayFailureGuard&) = delete;
  DisplayFailureGuard& operator=(const DisplayFailureGuard&) = delete;

  void Release();

 private:
  bool standing_ = true;
};

}  // namespace kalvestro
