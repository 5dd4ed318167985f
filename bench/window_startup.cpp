#include <QApplication>

#include "bench/startup_probe.h"
#include "window/application_identity.h"
#include "window/form1.h"

// The calculator's window opened as kalvestro opens it, ended once painted and idle.
int main(int argc, char* argv[]) {
  QGuiApplication::setDesktopFileName(kalvestro::kApplicationId);
  QApplication app(argc, argv);
  kalvestro::Form1 form;
  form.showMaximized();
  kalvestro::QuitWhenIdleAfterFirstPaint(&form);
  return app.exec();
}
