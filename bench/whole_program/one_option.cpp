// The smallest Qt Core command-line program: it parses one option and prints one line.
// kalvestro-table's start for one point is timed against it.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  const QCommandLineOption pfa("pfa", "False-alarm probability in percent.", "P");
  parser.addOption(pfa);
  parser.process(app);
  std::printf("p(FA) %s %%\n", parser.value(pfa).toUtf8().constData());
  return 0;
}
