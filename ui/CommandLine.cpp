/*
 * Turns argv into either an exit code or the settings to start with. The arguments are decoded,
 * parsed against three options and then tested in a fixed order: errors first, help next, version
 * last. An empty exitCode in the result therefore means the caller goes on to start the program.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>

#include "Identity.h"

namespace zumivo {
namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

QString Usage(const QCommandLineParser& parser) {
  // QCommandLineParser names the program after argv[0] only once an
  // application object exists; the usage is read before there is one.
  QString text = parser.helpText();
  text.replace(QStringLiteral("<executable_name>"), QStringLiteral(ZUMIVO_COMMAND));
  return text;
}

}  // namespace

// Needs no application object: parse() takes the list it is given and, unlike process(), neither
// prints nor exits, so each outcome is decided here.
CommandLine ReadCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      ZUMIVO_NAME
      ", an adding machine for the numeric keypad.\n"
      "Keys: keypad digits and the decimal key, + - * /, Enter; Delete clears the\n"
      "entry, Escape the total; the arrow keys or the Total button show the total."));
  // Qt's own help option would also offer --help-all and its platform
  // options, which this program does not take.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Show this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Show the version and exit."));
  const QCommandLineOption tape(QStringLiteral("tape"),
                                QStringLiteral("Start with the tape shown."));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(tape);

  const bool parsed = parser.parse(arguments);
  // Errors outrank the options, so --help with a stray word prints the usage on stderr and gives
  // 2, not 0.
  if (!parsed || !parser.positionalArguments().isEmpty()) {
    const QString why = !parsed ? parser.errorText()
                                : QStringLiteral("Unexpected argument '%1'.")
                                      .arg(parser.positionalArguments().constFirst());
    Print(stderr, QStringLiteral("zumivo: %1\n").arg(why) + Usage(parser));
    // The braces fill exitCode, the first member; tape keeps its default of false.
    return {2};
  }
  // With both --help and --version given, only the help is printed.
  if (parser.isSet(help)) {
    Print(stdout, Usage(parser));
    return {0};
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral(ZUMIVO_NAME " " ZUMIVO_VERSION "\n"));
    return {0};
  }
  CommandLine result;
  result.tape = parser.isSet(tape);
  return result;
}

}  // namespace zumivo
