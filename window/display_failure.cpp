#include "window/display_failure.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace kalvestro {
namespace {

constexpr const char* kNoDisplay =
    "kalvestro: no display could be opened; run it on a desktop, set DISPLAY or WAYLAND_DISPLAY "
    "to a running display, or set QT_QPA_PLATFORM=offscreen to run without one\n";
// Every failure to start a platform, for any display server, ends in Qt's one fatal message.
constexpr const char* kPlatformFailure = "platform plugin";

struct HeldMessage {
  QtMsgType type;
  QByteArray file;
  int line;
  QByteArray function;
  QByteArray category;
  QString text;
};

std::mutex heldMutex;
bool holding = false;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;

// With heldMutex locked.
void StopHolding() {
  holding = false;
  qInstallMessageHandler(previousHandler);
  for (const HeldMessage& m : held) {
    const QMessageLogContext context(m.file.constData(), m.line, m.function.constData(),
                                     m.category.constData());
    qt_message_output(m.type, context, m.text);
  }
  held.clear();
}

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::unique_lock lock(heldMutex);
  if (holding && type == QtFatalMsg && text.contains(QLatin1String(kPlatformFailure))) {
    std::fputs(kNoDisplay, stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
  if (holding && type != QtFatalMsg) {
    held.push_back({type, context.file, context.line, context.function, context.category, text});
    return;
  }
  // Any other fatal message keeps Qt's own ending, after the messages that led to it.
  if (holding) {
    StopHolding();
  }
  lock.unlock();
  qt_message_output(type, context, text);
}

}  // namespace

DisplayFailureGuard::DisplayFailureGuard() {
  std::lock_guard lock(heldMutex);
  holding = true;
  previousHandler = qInstallMessageHandler(HoldOrExit);
}

DisplayFailureGuard::~DisplayFailureGuard() {
  Release();
}

void DisplayFailureGuard::Release() {
  if (standing_) {
    std::lock_guard lock(heldMutex);
    StopHolding();
    standing_ = false;
  }
}

}  // namespace kalvestro
