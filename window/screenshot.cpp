#include <QApplication>
#include <QImage>
#include <cstdio>

#include "window/typical_use.h"

// Renders the window as the README shows it, to a PNG: usage: kalvestro_screenshot OUT
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  return kalvestro::RenderTypicalUse().save(argv[1]) ? 0 : 1;
}
