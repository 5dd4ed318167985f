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

constexpr const char* kNoDisplayStart = "kalvestro: no display could be opened (Qt: ";
constexpr const char* kNoDisplayAdvice =
    "); run it on a desktop, set DISPLAY or WAYLAND_DISPLAY to a running display, or set "
    "QT_QPA_PLATFORM=offscreen to run without one\n";
// Every failure to start a platform, for any display server, ends in Qt's one fatal message.
constexpr const char* kPlatformFailure = "platform plugin";
// The part of that message that names the platforms there are; the rest advises reinstalling.
constexpr const char* kAvailablePlatforms = "Available platform plugins are:";
// Qt names the folder it looked in, empty unless QT_PLUGIN_PATH is set.
constexpr const char* kNoFolder = " in \"\"";
constexpr const char* kReasonSeparator = "; ";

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

// Qt's words, as one line: a line break or an escape sequence in them (from a DISPLAY value, say)
// is written out, not sent to the terminal.
QByteArray OneLine(QString text) {
  text = text.trimmed();
  text.replace(QLatin1String(kNoFolder), QString());
  while (text.endsWith(u'.')) {
    text.chop(1);
  }
  QString line;
  for (const QChar c : text) {
    if (c == u'\n') {
      line += QLatin1String("\\n");
    } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
      line += QString("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    } else {
      line += c;
    }
  }
  return line.toUtf8();
}

// With heldMutex locked: what Qt said while it tried the platforms, and the ones there are.
QByteArray Reason(const QString& fatalText) {
  QByteArray reason;
  for (const HeldMessage& m : held) {
    reason += OneLine(m.text) + kReasonSeparator;
  }
  const qsizetype available = fatalText.indexOf(QLatin1String(kAvailablePlatforms));
  return reason + OneLine(available >= 0 ? fatalText.mid(available) : fatalText);
}

void HoldOrExit(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  std::unique_lock lock(heldMutex);
  // Qt aborts once its fatal message is handled: the line is written and the program ends here.
  if (holding && type == QtFatalMsg && text.contains(QLatin1String(kPlatformFailure))) {
    const QByteArray line = kNoDisplayStart + Reason(text) + kNoDisplayAdvice;
    std::fwrite(line.constData(), 1, line.size(), stderr);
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
