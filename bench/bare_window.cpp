#include <QApplication>
#include <QLabel>

#include "bench/startup_probe.h"

// What any Qt window costs: one label, opened as the calculator's window opens, ended once painted
// and idle.
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel label("KALVESTRO");
  label.showMaximized();
  kalvestro::QuitWhenIdleAfterFirstPaint(&label);
  return app.exec();
}
