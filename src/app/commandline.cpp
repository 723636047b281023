/*
 * Turns the program's argument list into either an exit code with text to print, or a go-ahead for
 * the normal start. parse() declares the options on its first call, removes the options the
 * toolkit's application object consumes, and runs them through a QCommandLineParser. Afterwards
 * isSet() and value() read the parsed options. Its order of checks decides the outcome: a parse
 * error wins over --help, and --help wins over --version.
 */
#include "commandline.h"

CommandLine::CommandLine() = default;

void CommandLine::declareOptions()
{
    // Declared once the translators are installed: the help text speaks the program's language.
    m_parser.setApplicationDescription(
        tr("Quelvanto enseña a niños y niñas sordos a leer y escribir en español."));
    m_parser.addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                          tr("Muestra esta ayuda y termina.")));
    m_parser.addOption(QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")},
                                          tr("Muestra la versión del programa y termina.")));
    // The third argument gives the option a value, so "--reset-teacher Ana" stores "Ana" for
    // value(). --import-to-server below takes a folder the same way.
    m_parser.addOption(QCommandLineOption(
        QStringLiteral("reset-teacher"),
        tr("Pide dos veces una contraseña nueva para el maestro NOMBRE y termina (si no hay "
           "maestros, lo crea)."),
        tr("NOMBRE")));
    m_parser.addOption(QCommandLineOption(
        QStringLiteral("import-to-server"),
        tr("Copia la carpeta de datos CARPETA (con data/bd y media/, o una copia de seguridad) "
           "en la base de datos vacía del servidor que nombra quelvanto.conf, con los mismos "
           "identificadores, y termina."),
        tr("CARPETA")));
}

namespace {

// The options QApplication takes for itself (-platform offscreen, -style Fusion...): they
// reach the program too and are no mistake.
QStringList withoutQtOptions(const QStringList &arguments)
{
    static const QStringList withValue = {"platform",
                                          "platformpluginpath",
                                          "platformtheme",
                                          "plugin",
                                          "qwindowgeometry",
                                          "qwindowtitle",
                                          "qwindowicon",
                                          "display",
                                          "geometry",
                                          "style",
                                          "stylesheet",
                                          "session",
                                          "name",
                                          "title",
                                          "visual"};
    static const QStringList flags = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept;
    // Trace for prog -platform offscreen --style=Fusion -reverse --reset-teacher Ana: "-platform"
    // drops itself and "offscreen", "--style=Fusion" drops alone, "-reverse" drops, leaving prog
    // --reset-teacher Ana.
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString name = argument;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        // The program name is kept, and so is anything without a leading dash (a value or
        // positional). A bare "-" or "--" is kept as well, since stripping leaves it empty.
        if (i == 0 || name.size() == argument.size() || name.isEmpty()) {
            kept << argument;
            continue;
        }
        const QString bare = name.section(QLatin1Char('='), 0, 0);
        if (withValue.contains(bare)) {
            // Without "=" the value is the next argument, so it is skipped too. A trailing
            // "-platform" just ends the loop.
            if (!name.contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        if (!flags.contains(name))
            kept << argument;
    }
    return kept;
}

} // namespace

std::optional<int> CommandLine::parse(const QStringList &arguments)
{
    // Declaring lazily keeps the translated texts out of the constructor, which may run before a
    // QCoreApplication and translators exist.
    if (!m_declared) {
        declareOptions();
        m_declared = true;
    }
    // Cleared on every call so a second parse never shows text left from the first.
    m_output.clear();
    m_errors.clear();
    if (!m_parser.parse(withoutQtOptions(arguments))) {
        m_errors = m_parser.errorText() + QLatin1Char('\n')
            + tr("Escriba «%1 --help» para ver las opciones.\n")
                  .arg(QCoreApplication::applicationName().toLower());
        // Exit code 2 marks a usage error, both here and for a stray positional argument below.
        return 2;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        m_output = m_parser.helpText();
        return 0;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        m_output = QCoreApplication::applicationName() + QLatin1Char(' ')
            + QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return 0;
    }
    if (!m_parser.positionalArguments().isEmpty()) {
        m_errors = tr("Argumento desconocido: %1").arg(m_parser.positionalArguments().first())
            + QLatin1Char('\n')
            + tr("Escriba «%1 --help» para ver las opciones.\n")
                  .arg(QCoreApplication::applicationName().toLower());
        return 2;
    }
    // nullopt tells the caller to go on starting; the options stay readable through isSet() and
    // value().
    return std::nullopt;
}
