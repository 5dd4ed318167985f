#include <QApplication>

#include "window/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  kalvestro::Form1 form;
  form.showMaximized();
  return app.exec();
}
