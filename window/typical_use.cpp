/*
 * Fills in and clicks through a live Form1, then grabs it as an image; needs a QApplication.
 */
#include "window/typical_use.h"

#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include "window/form1.h"

namespace kalvestro {
namespace {

constexpr QSize kScreen(1280, 1024);

void Enter(Form1& form, const char* entry, const char* text) {
  // The entry must match a QLineEdit's objectName, or findChild returns null.
  form.findChild<QLineEdit*>(entry)->setText(text);
}

}  // namespace

QImage RenderTypicalUse() {
  Form1 form;
  // Once stopped, its timeouts can't add to the direct Timer2_Timer() call below.
  form.findChild<QTimer*>("Timer2")->stop();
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
  return form.grab().toImage();
}

}  // namespace kalvestro
