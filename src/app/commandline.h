#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>

#include <optional>

// The program's options. A new option is one QCommandLineOption in declareOptions() and, if
// it acts on its own, a branch in Startup::runCommandLine; the man page lists it too.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    CommandLine();

    // Reads the arguments (the first is the program). Needs a QCoreApplication for the help
    // text. When the program should stop here (--help, --version, a wrong option) it returns
    // the exit code and fills output() (standard output) or errors() (standard error).
    std::optional<int> parse(const QStringList &arguments);

    QString output() const { return m_output; }
    QString errors() const { return m_errors; }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QString value(const QString &name) const { return m_parser.value(name); }

private:
    void declareOptions();

    QCommandLineParser m_parser;
    bool m_declared = false;
    QString m_output;
    QString m_errors;
};
