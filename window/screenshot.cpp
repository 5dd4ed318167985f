#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <cstdio>

#include "window/form1.h"

namespace {

constexpr QSize kScreen(1280, 1024);

void Enter(kalvestro::Form1& form, const char* entry, const char* text) {
  form.findChild<QLineEdit*>(entry)->setText(text);
}

}  // namespace

// Renders the window on a 1280 x 1024 screen after the typical use: usage: kalvestro_screenshot OUT
int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  kalvestro::Form1 form;
  form.resize(kScreen);
  form.show();
  Enter(form, "Text1", "10");
  form.Command1_Click();
  Enter(form, "Text3", "1000");
  Enter(form, "Text4", "10");
  Enter(form, "Text6", "-20");
  form.Command3_Click();
  form.Command4_Click();
  form.Timer2_Timer();
  return form.grab().save(argv[1]) ? 0 : 1;
}
