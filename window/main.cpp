#include <QApplication>
#include <span>

#include "window/application_identity.h"
#include "window/command_line.h"
#include "window/display_failure.h"
#include "window/form1.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = kalvestro::AnswerOwnOptions(std::span(argv, argc))) {
    return *status;
  }
  // Qt sees the program's name only: none of the user's arguments reaches its own options.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  kalvestro::DisplayFailureGuard noDisplay;
  QGuiApplication::setDesktopFileName(kalvestro::kApplicationId);
  QApplication app(qtArgc, qtArgv);
  noDisplay.Release();
  kalvestro::Form1 form;
  form.showMaximized();
  return app.exec();
}
