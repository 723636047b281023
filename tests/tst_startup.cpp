/*
 * Checks what Startup prepares before the main window: installTranslation maps a system locale to
 * a language code and loads the program's compiled translations from a folder beside the
 * executable, installQtTranslation loads Qt's own texts, and configureApplication sets the name,
 * version and style. Tests that need translations copy the build's .qm files into that folder
 * first, and cleanup deletes it after each test. Every test that installs a translator removes it
 * before returning, so the next test or data row starts from the untranslated Spanish source
 * texts.
 */
#include "app/startup.h"
#include "dialogs/inputdialog.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTranslator>

// What the entry point sets up before the window: translation, style, name and version.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void withoutTranslationFileStaysSpanish();
    void systemLocaleChoosesTheLanguage_data();
    void systemLocaleChoosesTheLanguage();
    void pluralsFollowTheCount_data();
    void pluralsFollowTheCount();
    void applicationIsNamedAndStyled();
    void qtOwnTextsSpeakTheProgramsLanguage_data();
    void qtOwnTextsSpeakTheProgramsLanguage();

private:
    // The folder beside the test executable that shipTranslations fills; deleting it is how a test
    // takes every translation away.
    QString translationsDir() const
    {
        return QCoreApplication::applicationDirPath() + "/translations";
    }
    // The compiled translations, placed as the program ships them.
    void shipTranslations()
    {
        // mkpath also succeeds when the folder already exists, so repeated calls are harmless.
        QDir().mkpath(translationsDir());
        for (const char *name : {"QV_catala.qm", "QV_espanol.qm"}) {
            const QString compiled = QStringLiteral(QV_BUILD_DIR "/translations/") + name;
            // A failing check inside this helper returns from the helper only; the calling test
            // goes on, already marked as failed.
            QVERIFY2(QFile::exists(compiled), qPrintable(compiled));
            // QFile::copy refuses to overwrite an existing file, so any copy left by an earlier
            // test is removed first.
            QFile::remove(translationsDir() + '/' + name);
            QVERIFY(QFile::copy(compiled, translationsDir() + '/' + name));
        }
    }
    // Collects the text of every push button under the dialog, so checks depend neither on button
    // order nor on object names.
    static QStringList buttonTexts(const InputDialog &dialog)
    {
        QStringList texts;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        return texts;
    }
};

void StartupTest::cleanup()
{
    QDir(translationsDir()).removeRecursively();
}

// With no translation files, even a Catalan system gets "es", and the dialog shows the
// untranslated source texts, which are written in Spanish.
void StartupTest::withoutTranslationFileStaysSpanish()
{
    QDir(translationsDir()).removeRecursively();
    QTranslator translator;
    QCOMPARE(Startup::installTranslation(translator, QLocale(QLocale::Catalan, QLocale::Spain)),
             QString("es"));
    InputDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Quelvanto - Usuarios"));
    QVERIFY(buttonTexts(dialog).contains("Ingresar"));
}

void StartupTest::systemLocaleChoosesTheLanguage_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("enter");
    QTest::addColumn<QString>("yes");
    QTest::newRow("Catalan") << QLocale(QLocale::Catalan, QLocale::Spain) << "ca"
                             << "Quelvanto - Usuaris"
                             << "Entra"
                             << "&Sí";
    // Only the language counts, not the territory: Catalan of Andorra gives "ca" just as Catalan
    // of Spain does.
    QTest::newRow("Catalan of Andorra") << QLocale(QLocale::Catalan, QLocale::Andorra) << "ca"
                                        << "Quelvanto - Usuaris"
                                        << "Entra"
                                        << "&Sí";
    QTest::newRow("Spanish") << QLocale(QLocale::Spanish, QLocale::Spain) << "es"
                             << "Quelvanto - Usuarios"
                             << "Ingresar"
                             << "&Sí";
    // A language without a shipped file takes the Spanish source texts.
    QTest::newRow("English falls back to Spanish")
        << QLocale(QLocale::English, QLocale::UnitedStates) << "es"
        << "Quelvanto - Usuarios"
        << "Ingresar"
        << "&Sí";
}

void StartupTest::systemLocaleChoosesTheLanguage()
{
    shipTranslations();
    QFETCH(QLocale, system);
    QTranslator translator;
    QTEST(Startup::installTranslation(translator, system), "language");
    {
        InputDialog dialog(nullptr);
        QTEST(dialog.windowTitle(), "title");
        QFETCH(QString, enter);
        QVERIFY2(buttonTexts(dialog).contains(enter), qPrintable(buttonTexts(dialog).join(", ")));
    }
    // A plain lookup outside any dialog, in the "Prompts" context; every row expects the same
    // text.
    QTEST(QCoreApplication::translate("Prompts", "&Sí"), "yes");
    // A text of the administrator, far from the first screens, is translated too.
    if (system.language() == QLocale::Catalan)
        QCOMPARE(QCoreApplication::translate("AdmWindow", "Eliminar letra"),
                 QString("Elimina la lletra"));
    // Uninstalls the translator so the next row starts untranslated.
    QCoreApplication::removeTranslator(&translator);
}

void StartupTest::pluralsFollowTheCount_data()
{
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("questions");
    QTest::addColumn<QString>("words");
    const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    const QLocale catalan(QLocale::Catalan, QLocale::Spain);
    // Zero takes the plural in Spanish: "0 preguntas".
    QTest::newRow("es 0") << spanish << 0 << "0 preguntas"
                          << "0 palabras practicadas";
    // The source text exists only in the plural; without QV_espanol.qm, "%n preguntas" with n = 1
    // would read "1 preguntas", so this row needs the Spanish file.
    QTest::newRow("es 1") << spanish << 1 << "1 pregunta"
                          << "1 palabra practicada";
    QTest::newRow("es 2") << spanish << 2 << "2 preguntas"
                          << "2 palabras practicadas";
    QTest::newRow("ca 1") << catalan << 1 << "1 pregunta"
                          << "1 paraula practicada";
    QTest::newRow("ca 5") << catalan << 5 << "5 preguntes"
                          << "5 paraules practicades";
}

void StartupTest::pluralsFollowTheCount()
{
    shipTranslations();
    QFETCH(QLocale, system);
    QFETCH(int, count);
    QTranslator translator;
    Startup::installTranslation(translator, system);
    // Passing count as n makes the translator pick the plural form and put the number in place of
    // %n.
    QTEST(QCoreApplication::translate("ProgressWindow", "%n preguntas", "", count), "questions");
    QTEST(QCoreApplication::translate("ProgressWindow", "%n palabras practicadas", "", count),
          "words");
    QCoreApplication::removeTranslator(&translator);
}

void StartupTest::applicationIsNamedAndStyled()
{
    Startup::configureApplication();
    QCOMPARE(QCoreApplication::applicationName(), QString("Quelvanto"));
    QCOMPARE(QCoreApplication::applicationVersion(), QString("2.0"));
    // Style names may vary in case, so the name is lowered before comparing.
    QCOMPARE(QApplication::style()->name().toLower(), QString("fusion"));
}

void StartupTest::qtOwnTextsSpeakTheProgramsLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("copy");
    QTest::newRow("Spanish") << "es"
                             << "Aceptar"
                             << "Cancelar"
                             << "Copiar";
    QTest::newRow("Catalan") << "ca"
                             << "D'acord"
                             << "Cancel·la"
                             << "Copia";
}

// The texts checked here come from Qt itself (standard buttons and the line edit's menu), not from
// the program's own translations.
void StartupTest::qtOwnTextsSpeakTheProgramsLanguage()
{
    QFETCH(QString, language);
    QTranslator translator;
    QVERIFY2(Startup::installQtTranslation(translator, language),
             "Qt's translations are missing (Debian package qt6-translations-l10n)");
    // Drops the '&' mnemonic markers so "&Copiar" compares as "Copiar".
    const auto plain = [](QString text) { return text.remove('&'); };
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QTEST(plain(box.button(QDialogButtonBox::Ok)->text()), "ok");
    QTEST(plain(box.button(QDialogButtonBox::Cancel)->text()), "cancel");
    QLineEdit edit;
    // createStandardContextMenu hands a new menu to the caller; the unique_ptr deletes it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList actions;
    for (const QAction *action : menu->actions())
        actions << plain(action->text()).section('\t', 0, 0);
    QFETCH(QString, copy);
    QVERIFY2(actions.contains(copy), qPrintable(actions.join(", ")));
    QCoreApplication::removeTranslator(&translator);
    // Puts the default locale back to C so later tests do not inherit the one this test ran under.
    QLocale::setDefault(QLocale::c());
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
