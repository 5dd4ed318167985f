#include <QApplication>

#include "window/application_identity.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
  QGuiApplication::setDesktopFileName(kalvestro::kApplicationId);
  QApplication app(argc, argv);
  kalvestro::Form1 form;
  form.showMaximized();
  return app.exec();
}
