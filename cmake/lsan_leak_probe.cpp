// Leaks two blocks of its own, one of them a Qt image, and ends: the leak checker must report both
// though it runs with the suppressions of the libraries' leaks.
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// Kept where the compiler cannot see that nothing reads them.
void* volatile kept[2];

__attribute__((noinline)) void LeakABlock() {
  kept[0] = std::malloc(4096);
}

__attribute__((noinline)) void LeakAnImage() {
  auto* image = new QImage(8, 8, QImage::Format_RGB32);
  image->fill(0);
  kept[1] = image;
}

}  // namespace

int main() {
  const char* options = std::getenv("LSAN_OPTIONS");
  if (options == nullptr || std::strstr(options, "suppressions=") == nullptr) {
    std::puts("no suppressions in LSAN_OPTIONS");
    return 1;
  }
  // On threads of their own, whose stacks and registers are gone at exit: the checker then finds
  // no stray copy of either pointer once they are forgotten.
  std::thread(LeakABlock).join();
  std::thread(LeakAnImage).join();
  kept[0] = nullptr;
  kept[1] = nullptr;
  return 0;
}
