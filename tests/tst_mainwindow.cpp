/*
 * Tests MainWindow against a SQLite database rebuilt before every test and a media tree of
 * one-colour pictures made once in initTestCase. Most tests build the window through makeWindow,
 * which waits for the user chooser and hides it, and then sign in Ana with chooseUser;
 * MainWindowTestAccess reaches the window's private widgets and state. MessageBoxAnswerer and
 * PromptRecorder answer modal prompts so that no dialog blocks a test. Tests that expect a failure
 * swap the static failure handlers only around the window's construction. cleanup tears down in
 * order: teacher session, answerer, window, database.
 */
#include "activities/attemptrecorder.h"
#include "admin/admwindow.h"
#include "app/mainwindow.h"
#include "app/menuwidget.h"
#include "data/database.h"
#include "data/user.h"
#include "dialogs/configwidget.h"
#include "dialogs/inputdialog.h"
#include "mainwindowaccess.h"
#include "messageboxanswerer.h"
#include "promptrecorder.h"
#include "testclip.h"
#include "testdatabase.h"
#include "testteacher.h"
#include "widgets/sequencewidget.h"
#include "widgets/videoplayer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The frame of the main window: construction, the picture menus, the credits on exit and the
// hand-over from the opening videos to the user chooser.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuClicksLeadToActivity_data();
    void menuClicksLeadToActivity();
    void oneEntryPerRowLooksSelected();
    void readingOpensTheStoryMenu();
    void firstSubMenuIsInactiveUnderReading();
    void fileMenuOpensAndCloses();
    void storyArrowsReturnToTheStoryMenuAtTheEnds();

    void closeShowsCreditsThenCloses();
    void closeWithoutLanguageIsImmediate();
    void unusableDatabaseIsReportedOnceAndLeftAlone_data();
    void unusableDatabaseIsReportedOnceAndLeftAlone();
    void unreachableServerOffersRetryThenLeave();
    void mediaPathsFollowTheLanguage();

    void choosingAUserSetsSequencesAndStartsActivity20_data();
    void choosingAUserSetsSequencesAndStartsActivity20();
    void configDoneRestartsOnlyOnce();
    void configurationDialogIsOneAndFollowsTheUser();
    void leavingOffersTheConfigurationsUnsavedChanges();
    void restoredCopyAsksForTheUserAgain();
    void deletingTheChildPlayingEndsTheSession();
    void fingerSpellingEndSchedulesOneNextItem();

    void missingOpeningVideosOpenTheUserChooser();
    void openingVideosPlayInTurnThenTheChooser();
    void undecodableOpeningVideoGoesOnToTheNext_data();
    void undecodableOpeningVideoGoesOnToTheNext();

private:
    // Writes a 16×16 picture of one colour at a path under the application folder, creating the
    // folders it needs.
    void picture(const QString &relative, Qt::GlobalColor colour);
    MainWindow *makeWindow();
    // Signs Ana in through the same slot the chooser uses.
    void chooseUser(MainWindow *window);

    // Folder of the test binary; the media and the data/bd database both live under it.
    QString m_appDir;
    TestDatabase *m_db = nullptr;
    MainWindow *m_window = nullptr;
    // Answers every message box that opens and keeps its text; menuClicksLeadToActivity checks
    // that this stays empty.
    MessageBoxAnswerer *m_boxes = nullptr;
};

void MainWindowTest::initTestCase()
{
    m_appDir = QCoreApplication::applicationDirPath();
    // Clears media left by earlier runs, so tests that need the opening videos to be absent find
    // none.
    QDir(m_appDir + "/media").removeRecursively();
    // Any database failure report fails the test, unless a test swaps in its own handler.
    MainWindow::databaseFailureHandler = [] { QFAIL("unexpected database failure"); };
    // Each picture gets its own colour, so background and credits images can be told apart by
    // comparing images.
    picture("media/system/ui/background.png", Qt::white);
    picture("media/system/ui/backgroundleer.png", Qt::darkGreen);
    picture("media/languages/Espanol/UI/creditos-grande.png", Qt::darkBlue);
    picture("media/languages/Espanol/Cuentos/leer1_1.png", Qt::red);
}

void MainWindowTest::init()
{
    // A fresh database at data/bd for every test. Espanol is the first language added, so it must
    // get id 1.
    m_db = new TestDatabase(m_appDir + "/data/bd");
    QVERIFY(m_db->isOpen());
    QCOMPARE(TestDatabase::addLanguage("Espanol"), 1);
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Ana')");
    const int letter = TestDatabase::addLetter("A");
    TestDatabase::addWord("ave", letter);
    // Two words for A, so the letter activities have something to show after Ana signs in.
    TestDatabase::addWord("arbol", letter);
    // A message box would wait for a click that never comes: answer any that opens.
    m_boxes = new MessageBoxAnswerer;
}

void MainWindowTest::cleanup()
{
    // The teacher session goes first, so the next test starts logged out.
    TestTeacher::reset();
    delete m_boxes;
    m_boxes = nullptr;
    // The window goes before the database it reads.
    delete m_window;
    m_window = nullptr;
    delete m_db;
    m_db = nullptr;
}

void MainWindowTest::picture(const QString &relative, Qt::GlobalColor colour)
{
    const QString path = m_appDir + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A plain RGB32 fill saved as PNG reads back equal, which the QImage comparisons of
    // backgrounds and credits rely on.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

MainWindow *MainWindowTest::makeWindow()
{
    // Kept in m_window so that cleanup deletes it.
    m_window = new MainWindow;
    MainWindowTestAccess access(m_window);
    // Without opening videos the chooser follows at once.
    if (!QTest::qWaitFor([&] { return access.inputDialog()->isVisible(); }))
        qWarning("the user chooser did not open");
    // Hidden so it does not cover the menus; a chooser that never opened only warns, and the test
    // goes on.
    access.inputDialog()->hide();
    return m_window;
}

void MainWindowTest::chooseUser(MainWindow *window)
{
    // The window copies the record: the chooser keeps its own.
    User::User user;
    QVERIFY(user.findByName("Ana"));
    window->slotChooseUser(&user);
}

// Each row is a path of clicks through the three menu rows, named by widget, with the expected
// menu, submenu and activity numbers. The presentation activities (20, 22, 24) show the
// toggle-word and stop-motion buttons; the asking and writing activities do not.
void MainWindowTest::menuClicksLeadToActivity_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("menuChoice");
    QTest::addColumn<int>("subMenuChoice");
    QTest::addColumn<int>("activity");
    QTest::addColumn<bool>("presentationButtons");

    QTest::newRow("letters, signs, present")
        << QStringList {"top1", "sub1", "third1"} << 0 << 10 << 20 << true;
    QTest::newRow("letters, signs, ask")
        << QStringList {"top1", "sub1", "third2"} << 0 << 10 << 21 << false;
    QTest::newRow("letters, lips, present")
        << QStringList {"top1", "sub2", "third1"} << 0 << 11 << 22 << true;
    QTest::newRow("letters, lips, ask")
        << QStringList {"top1", "sub2", "third2"} << 0 << 11 << 23 << false;
    QTest::newRow("letters, spelling, present")
        << QStringList {"top1", "sub3", "third1"} << 0 << 12 << 24 << true;
    QTest::newRow("letters, spelling, ask")
        << QStringList {"top1", "sub3", "third2"} << 0 << 12 << 25 << false;
    // Under the read/write top entry, the third submenu leads to writing a letter (30) or a word
    // (31).
    QTest::newRow("write, letter")
        << QStringList {"top2", "sub3", "third1"} << 2 << 15 << 30 << false;
    QTest::newRow("write, word") << QStringList {"top2", "sub3", "third2"} << 2 << 15 << 31
                                 << false;
}

void MainWindowTest::menuClicksLeadToActivity()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, menuChoice);
    QFETCH(int, subMenuChoice);
    QFETCH(int, activity);
    QFETCH(bool, presentationButtons);

    MainWindow *window = makeWindow();
    chooseUser(window);
    MainWindowTestAccess access(window);
    const QHash<QString, MenuWidget *> widgets
        = {{"top1", access.menuLetters()},  {"top2", access.menuReadWrite()},
           {"sub1", access.subMenu1()},     {"sub2", access.subMenu2()},
           {"sub3", access.subMenu3()},     {"third1", access.subSubMenu1()},
           {"third2", access.subSubMenu2()}};
    for (const QString &click : clicks)
        QTest::mouseClick(widgets.value(click), Qt::LeftButton);

    QCOMPARE(access.menuChoice(), menuChoice);
    QCOMPARE(access.subMenuChoice(), subMenuChoice);
    // The third-row choice is the activity number itself.
    QCOMPARE(access.subSubMenuChoice(), activity);
    QCOMPARE(access.activity(), activity);
    QVERIFY(m_boxes->texts.isEmpty());
    QVERIFY(!access.repeatButton()->isHidden());
    QCOMPARE(!access.toggleWordButton()->isHidden(), presentationButtons);
    QCOMPARE(!access.stopMotionButton()->isHidden(), presentationButtons);
    // Once an activity starts, both third-row entries hide again.
    QVERIFY(access.subSubMenu1()->isHidden());
    QVERIFY(access.subSubMenu2()->isHidden());
}

void MainWindowTest::oneEntryPerRowLooksSelected()
{
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    // Clicking sub2 and then sub3 leaves only sub3 selected in its row, while the top row keeps
    // letters selected.
    QTest::mouseClick(access.menuLetters(), Qt::LeftButton);
    QTest::mouseClick(access.subMenu2(), Qt::LeftButton);
    QTest::mouseClick(access.subMenu3(), Qt::LeftButton);
    QVERIFY(access.menuLetters()->selected);
    QVERIFY(!access.menuReadWrite()->selected);
    QVERIFY(!access.subMenu1()->selected);
    QVERIFY(!access.subMenu2()->selected);
    QVERIFY(access.subMenu3()->selected);
    // Both pictures are taken from the menus folder of the system media.
    QCOMPARE(access.subMenu3()->normalPicture(),
             window->systemMediaPath() + "menus/dactilologico.png");
    QCOMPARE(access.subSubMenu2()->normalPicture(),
             window->systemMediaPath() + "menus/letradactilologico.png");
    QVERIFY(!access.subSubMenu1()->isHidden());
}

void MainWindowTest::readingOpensTheStoryMenu()
{
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    const QImage reading = QImage(window->systemMediaPath() + "ui/backgroundleer.png");
    const QImage normal = QImage(window->systemMediaPath() + "ui/background.png");

    QTest::mouseClick(access.menuReadWrite(), Qt::LeftButton);
    QTest::mouseClick(access.subMenu2(), Qt::LeftButton);
    // Reading is submenu 14 under the read/write entry, and it also becomes the active submenu.
    QCOMPARE(access.subMenuChoice(), 14);
    QCOMPARE(access.activeSubMenu(), 14);
    for (MenuWidget *widget : {access.storiesHeader(), access.readMenu1(), access.readMenu5(),
                               access.fablesHeader(), access.arrowLeft(), access.arrowRight()})
        QVERIFY(!widget->isHidden());
    QVERIFY(access.subSubMenu1()->isHidden());
    // Reading swaps the background for the reading picture and the letters entry for its reading
    // picture; the stories header shows but is not active.
    QCOMPARE(access.backgroundLabel()->pixmap().toImage(), reading);
    QCOMPARE(access.menuLetters()->normalPicture(),
             window->systemMediaPath() + "menus/letras_leer.png");
    QVERIFY(!access.storiesHeader()->active);

    // Straight from a writing activity to the stories: its buttons go.
    QTest::mouseClick(access.subMenu3(), Qt::LeftButton);
    // A writing activity is started first, so the next click tests going straight from it to
    // reading.
    QTest::mouseClick(access.subSubMenu2(), Qt::LeftButton);
    QVERIFY(!access.repeatButton()->isHidden());
    // Going from the writing activity to reading hides its repeat button.
    QTest::mouseClick(access.subMenu2(), Qt::LeftButton);
    QVERIFY(access.repeatButton()->isHidden());

    // Leaving reading undoes all of it: normal background and picture, no arrows, and the third
    // row back.
    QTest::mouseClick(access.subMenu3(), Qt::LeftButton);
    QCOMPARE(access.backgroundLabel()->pixmap().toImage(), normal);
    QCOMPARE(access.menuLetters()->normalPicture(), window->systemMediaPath() + "menus/letras.png");
    QVERIFY(access.arrowLeft()->isHidden());
    QVERIFY(access.arrowRight()->isHidden());
    QVERIFY(!access.subSubMenu1()->isHidden());
}

void MainWindowTest::firstSubMenuIsInactiveUnderReading()
{
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    QTest::mouseClick(access.menuReadWrite(), Qt::LeftButton);
    QTest::mouseClick(access.subMenu3(), Qt::LeftButton);
    // The spy proves the click emits nothing, so the submenu choice stays 15 and sub3 stays
    // selected.
    QSignalSpy clicked(access.subMenu1(), &MenuWidget::menuClicked);
    QTest::mouseClick(access.subMenu1(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(access.subMenuChoice(), 15);
    QVERIFY(access.subMenu3()->selected);
}

void MainWindowTest::fileMenuOpensAndCloses()
{
    MainWindow *window = makeWindow();
    chooseUser(window);
    MainWindowTestAccess access(window);
    const QList<MenuWidget *> entries
        = {access.menuUser(), access.menuConfig(), access.menuAdministrator(), access.menuExit()};
    // The file entry toggles: the first click shows all four entries, the second hides them.
    QTest::mouseClick(access.menuFile(), Qt::LeftButton);
    QVERIFY(access.fileMenuOpen());
    for (MenuWidget *entry : entries)
        QVERIFY(!entry->isHidden());
    QTest::mouseClick(access.menuFile(), Qt::LeftButton);
    QVERIFY(!access.fileMenuOpen());
    for (MenuWidget *entry : entries)
        QVERIFY(entry->isHidden());

    QTest::mouseClick(access.menuFile(), Qt::LeftButton);
    // Choosing the user entry closes the file menu, deselects it and opens the chooser with nobody
    // chosen.
    QTest::mouseClick(access.menuUser(), Qt::LeftButton);
    QVERIFY(!access.fileMenuOpen());
    QVERIFY(!access.menuFile()->selected);
    QVERIFY(access.menuUser()->isHidden());
    QVERIFY(access.inputDialog()->isVisible());
    QVERIFY(!access.inputDialog()->chosenUser());
    access.inputDialog()->hide();

    // The chooser ended any teacher's session; a teacher opens the tools.
    QVERIFY(TestTeacher::logIn());
    QTest::mouseClick(access.menuFile(), Qt::LeftButton);
    QTest::mouseClick(access.menuConfig(), Qt::LeftButton);
    // configWidget is null until slotConfig makes the dialog, so the pointer check comes before
    // the visibility check.
    QVERIFY(access.configWidget());
    QVERIFY(access.configWidget()->isVisible());
    QVERIFY(!access.fileMenuOpen());
    access.configWidget()->hide();

    QTest::mouseClick(access.menuFile(), Qt::LeftButton);
    QTest::mouseClick(access.menuAdministrator(), Qt::LeftButton);
    QVERIFY(reinterpret_cast<QWidget *>(access.admWindow())->isVisible());
    QVERIFY(!access.fileMenuOpen());
}

void MainWindowTest::storyArrowsReturnToTheStoryMenuAtTheEnds()
{
    MainWindow *window = makeWindow();
    chooseUser(window);
    MainWindowTestAccess access(window);
    QTest::mouseClick(access.menuReadWrite(), Qt::LeftButton);
    QTest::mouseClick(access.subMenu2(), Qt::LeftButton);
    // The two frames are set by hand, so the arrows can be tested without real story files; only
    // leer1_1 exists on disk.
    access.storySequence()->setFrames(
        {window->storiesPath() + "leer1_1.png", window->storiesPath() + "leer1_2.png"});
    access.storySequence()->slotInit();
    access.storySequence()->show();
    access.storiesHeader()->hide();

    // The right arrow moves from frame 0 to frame 1. A second right arrow past the last frame
    // hides the sequence and brings back the stories header.
    window->slotFlechaDer();
    QCOMPARE(access.storySequence()->currentFrame(), 1);
    QVERIFY(access.storiesHeader()->isHidden());
    window->slotFlechaDer();
    QVERIFY(!access.storiesHeader()->isHidden());
    QVERIFY(access.storySequence()->isHidden());

    access.storySequence()->slotInit();
    access.storiesHeader()->hide();
    // The left arrow at frame 0 likewise returns to the header.
    window->slotFlechaIzq();
    QVERIFY(!access.storiesHeader()->isHidden());
}

void MainWindowTest::closeShowsCreditsThenCloses()
{
    MainWindow *window = makeWindow();
    chooseUser(window);
    MainWindowTestAccess access(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The first close is refused: close returns false, the window stays, exiting is set and the
    // credits show with a button to close them.
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    QVERIFY(access.exiting());
    QVERIFY(!access.creditsLabel()->isHidden());
    QCOMPARE(access.creditsLabel()->pixmap().toImage(),
             QImage(window->uiPath() + "creditos-grande.png"));
    QVERIFY(!access.closeCreditsButton()->isHidden());
    QCOMPARE(access.closeCreditsButton()->text(), QString("Cerrar créditos"));

    // Clicking that button is what really closes the window.
    QTest::mouseClick(access.closeCreditsButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
}

void MainWindowTest::closeWithoutLanguageIsImmediate()
{
    // With no language row there is no current language and the media paths are empty, so closing
    // does not wait for credits.
    TestDatabase::exec("DELETE FROM language");
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    QVERIFY(!access.currentLanguage());
    QVERIFY(window->signsPath().isEmpty());
    window->show();
    window->close();
    QVERIFY(!window->isVisible());
    QVERIFY(access.creditsLabel()->isHidden());
    // Without a language the teacher tools stay shut.
    window->slotConfig();
    QVERIFY(!access.configWidget());
}

void MainWindowTest::unusableDatabaseIsReportedOnceAndLeftAlone_data()
{
    // present false removes the file; true writes the given content, which may be empty.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("not a database") << QByteArray("usuarios: Ana, Luis\n") << true;
    QTest::newRow("empty file") << QByteArray() << true;
}

void MainWindowTest::unusableDatabaseIsReportedOnceAndLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    // The test database is closed first, so the file can be removed or replaced.
    delete m_db;
    m_db = nullptr;
    const QString path = m_appDir + "/data/bd";
    QFile::remove(path);
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    int reports = 0;
    // The handler is swapped only while the window is built, so its single report is counted and
    // the initTestCase handler is back for the rest of the test.
    const auto previous = MainWindow::databaseFailureHandler;
    MainWindow::databaseFailureHandler = [&] { ++reports; };
    m_window = new MainWindow;
    MainWindow::databaseFailureHandler = previous;
    QCOMPARE(reports, 1);

    // The window runs without data: no language, no users, and adding one fails politely.
    MainWindowTestAccess access(m_window);
    QVERIFY(!access.currentLanguage());
    // QTRY waits through the event loop, because the chooser opens only once the opening videos
    // are over.
    QTRY_VERIFY(access.inputDialog()->isVisible());
    auto *name = access.inputDialog()->findChild<QLineEdit *>();
    QVERIFY(name);
    name->setText("Ana");
    // The Agregar button is enabled by hand, so the add is attempted even though the window has no
    // data.
    for (QPushButton *button : access.inputDialog()->findChildren<QPushButton *>()) {
        if (button->text() == "Agregar") {
            button->setEnabled(true);
            button->click();
        }
    }
    QCOMPARE(access.inputDialog()->findChild<QStatusBar *>()->currentMessage(),
             QString("El usuario Ana no pudo ser agregado al sistema."));
    access.inputDialog()->hide();
    m_window->close();
    QVERIFY(!m_window->isVisible());

    // The file is left exactly as found: a missing file stays missing and a present one keeps its
    // bytes.
    QCOMPARE(QFile::exists(path), present);
    if (present) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QFile::remove(path);
}

void MainWindowTest::unreachableServerOffersRetryThenLeave()
{
    if (!QSqlDatabase::isDriverAvailable("QPSQL"))
        QSKIP("Qt's QPSQL driver is not installed (libqt6sql6-psql)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // System-scope settings are redirected to a temporary folder, so the driver and service set
    // here stay out of the machine's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, dir.path());
    QSettings settings(QSettings::SystemScope, "Quelvanto", "quelvanto");
    settings.setValue("Database/Driver", "QPSQL");
    settings.setValue("Database/Service", "escuela");
    settings.sync();
    QFile services(dir.path() + "/pg_service.conf");
    QVERIFY(services.open(QIODevice::WriteOnly));
    // The service points at a socket folder where no server listens, so every connection attempt
    // fails.
    services.write("[escuela]\nhost=/tmp/qv-no-server\nport=5\ndbname=quelvanto\n");
    services.close();
    const QByteArray serviceFile = qgetenv("PGSERVICEFILE");
    qputenv("PGSERVICEFILE", QFile::encodeName(services.fileName()));
    // A copy of the local SQLite file, taken to show afterwards that the server failure left it
    // alone.
    const QByteArray before = [] {
        QFile file(QCoreApplication::applicationDirPath() + "/data/bd");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QStringList told;
    int failures = 0;
    const auto previousServer = MainWindow::serverFailureHandler;
    const auto previousFailure = MainWindow::databaseFailureHandler;
    // "Reintentar" once, then "Salir".
    MainWindow::serverFailureHandler = [&] {
        told << Database::serverService() + ": " + Database::serverError();
        // Returns true (retry) only for the first report: 1 < 2, then 2 < 2 is false, which means
        // leave.
        return told.size() < 2;
    };
    MainWindow::databaseFailureHandler = [&] { ++failures; };
    m_window = new MainWindow;
    MainWindow::serverFailureHandler = previousServer;
    MainWindow::databaseFailureHandler = previousFailure;
    // Settings and PGSERVICEFILE are restored before the checks, so a failing QCOMPARE cannot
    // leave them set for later tests.
    settings.clear();
    settings.sync();
    qputenv("PGSERVICEFILE", serviceFile);
    delete m_window;
    m_window = nullptr;
    // The next test's file needs a SQLite connection again.
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);

    QCOMPARE(told.size(), 2);
    // The message names the service first and mentions the socket folder from the service file.
    QVERIFY2(told.first().startsWith("escuela: ") && told.first().contains("/tmp/qv-no-server"),
             qPrintable(told.first()));
    // A server failure goes only through its own handler, never through the database one.
    QCOMPARE(failures, 0);
    QFile file(QCoreApplication::applicationDirPath() + "/data/bd");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void MainWindowTest::mediaPathsFollowTheLanguage()
{
    MainWindow *window = makeWindow();
    const QString language = m_appDir + "/media/languages/Espanol/";
    // Language folders hang off media/languages/<language>/ and the system one off media/system/.
    QCOMPARE(window->systemMediaPath(), m_appDir + "/media/system/");
    QCOMPARE(window->signsPath(), language + "Senas/");
    QCOMPARE(window->flusPath(), language + "Flus/");
    QCOMPARE(window->uiPath(), language + "UI/");
    QCOMPARE(window->storiesPath(), language + "Cuentos/");
}

void MainWindowTest::choosingAUserSetsSequencesAndStartsActivity20_data()
{
    QTest::addColumn<int>("useCh");
    QTest::addColumn<int>("useLl");
    QTest::newRow("both on") << 1 << 1;
    QTest::newRow("ch only") << 1 << 0;
    // 7 shows that any non-zero value turns a switch on.
    QTest::newRow("ll only, any non-zero") << 0 << 7;
    QTest::newRow("both off") << 0 << 0;
}

void MainWindowTest::choosingAUserSetsSequencesAndStartsActivity20()
{
    QFETCH(int, useCh);
    QFETCH(int, useLl);
    TestDatabase::setSwitch("use-ch", useCh);
    TestDatabase::setSwitch("use-ll", useLl);
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    // Another user's setting must not count as the language-wide switch.
    TestDatabase::setSwitch("use-ch", 1 - (useCh != 0), 99);
    chooseUser(window);

    QCOMPARE(access.currentUser()->name, QString("Ana"));
    // The hand and "Flus" sequences take their digraphs and folders from these.
    QCOMPARE(access.sources()->languageSwitch("use-ch"), useCh != 0);
    QCOMPARE(access.sources()->languageSwitch("use-ll"), useLl != 0);
    QCOMPARE(access.sources()->signsPath(), window->signsPath());
    QCOMPARE(access.sources()->flusPath(), window->flusPath());
    QCOMPARE(access.subSubMenuChoice(), 20);
    QVERIFY(access.menuLetters()->selected);
    QVERIFY(access.subMenu1()->selected);
    // Opening the first story sets the sequence's folder to the language's stories folder.
    window->slotLeer1();
    QCOMPARE(access.storySequence()->frameFolder, window->storiesPath());
}

void MainWindowTest::configurationDialogIsOneAndFollowsTheUser()
{
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Luis')");
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    chooseUser(window);
    QVERIFY(TestTeacher::logIn());
    User::User *record = access.currentUser();
    window->slotConfig();
    QPointer<ConfigWidget> first = access.configWidget();
    QVERIFY(first && first->isVisible());
    window->slotConfig();
    // A second slotConfig reuses the open dialog; counting the visible ConfigWidgets among
    // top-level widgets confirms there is just one.
    QCOMPARE(access.configWidget(), first.data());
    int shown = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        shown += qobject_cast<ConfigWidget *>(top) && top->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);

    // The same user again keeps the dialog and the window's own record.
    chooseUser(window);
    QCOMPARE(access.configWidget(), first.data());
    // Choosing the same user keeps the same record pointer, so the window did not replace its
    // copy.
    QCOMPARE(access.currentUser(), record);

    // Another user: the dialog of the previous one goes, once the teacher has said what
    // becomes of its unsaved change (kept, for the previous user).
    const int previous = record->id;
    first->findChild<QSpinBox *>("repeatsBox")->setValue(3);
    PromptRecorder prompts;
    // The recorder answers the unsaved-changes prompt with yes, so the 3 is saved under the
    // previous user's id.
    prompts.answers << true;
    {
        // luis lives only in this block; the window keeps its own record of him after it ends.
        User::User luis;
        QVERIFY(luis.findByName("Luis"));
        window->slotChooseUser(&luis);
    }
    QCOMPARE(prompts.titles(), QStringList {"Cambios sin guardar"});
    QCOMPARE(TestDatabase::scalar(QString("SELECT data FROM config WHERE key = 'video-repeats' "
                                          "AND id_user = %1")
                                      .arg(previous))
                 .toInt(),
             3);
    QCOMPARE(access.currentUser()->name, QString("Luis"));
    QVERIFY(!access.configWidget());
    // "Progreso" opens on him now.
    QCOMPARE(access.admWindow()->currentUserId(), access.currentUser()->id);
    // The dialog is deleted later, not at once; QTRY spins the event loop until the QPointer goes
    // null.
    QTRY_VERIFY(!first);
    window->slotConfig();
    QVERIFY(access.configWidget());
    QVERIFY(access.configWidget()->isVisible());
}

void MainWindowTest::leavingOffersTheConfigurationsUnsavedChanges()
{
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    chooseUser(window);
    const int ana = access.currentUser()->id;
    QVERIFY(TestTeacher::logIn());
    window->slotConfig();
    QPointer<ConfigWidget> dialog = access.configWidget();
    QVERIFY(dialog);
    dialog->findChild<QSpinBox *>("repeatsBox")->setValue(2);
    PromptRecorder prompts;
    prompts.answers << true;
    // Leaving asks about the unsaved 2, and with a yes it saves it for Ana before the dialog
    // closes.
    window->slotExit();
    QCOMPARE(prompts.titles(), QStringList {"Cambios sin guardar"});
    QCOMPARE(TestDatabase::scalar(QString("SELECT data FROM config WHERE key = 'video-repeats' "
                                          "AND id_user = %1")
                                      .arg(ana))
                 .toInt(),
             2);
    QVERIFY(!access.configWidget());
}

void MainWindowTest::restoredCopyAsksForTheUserAgain()
{
    QDir().mkpath(m_appDir + "/media/languages/Espanol/Letras/A");
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    chooseUser(window);
    const int ana = access.currentUser()->id;
    QCOMPARE(access.recorder()->userId(), ana);
    QVERIFY(TestTeacher::logIn());
    window->slotConfig();
    QPointer<ConfigWidget> config = access.configWidget();
    QVERIFY(config);

    PromptRecorder prompts;
    QTemporaryDir place;
    window->slotAdministrador();
    // The recorder answers the folder prompt with place; the backup is written into a subfolder
    // named with today's date.
    prompts.files << place.path();
    access.admWindow()->slotBackup();
    const QString copy
        = place.path() + "/quelvanto-copia-" + QDate::currentDate().toString("yyyy-MM-dd");
    // On failure the last prompt text is printed, which says why no copy was made.
    QVERIFY2(QFileInfo(copy + "/bd").isFile(), qPrintable(prompts.lastText()));
    // In the copy Ana's id is another child's.
    TestDatabase::exec(QString("DELETE FROM user WHERE id = %1").arg(ana));
    TestDatabase::exec(QString("INSERT INTO user (id, name) VALUES (%1, 'Luis')").arg(ana + 1));

    // The same recorder then offers the copy's folder to the restore.
    prompts.files << copy;
    access.admWindow()->slotRestore();
    QCOMPARE(prompts.lastTitle(), QString("Restaurar copia"));
    QVERIFY(!access.admWindow()->isVisible());
    QVERIFY(access.inputDialog()->isVisible());
    QVERIFY(!access.inputDialog()->chosenUser());
    // After a restore nobody is signed in: the recorder's user id is 0 and the configuration
    // dialog goes.
    QCOMPARE(access.recorder()->userId(), 0);
    QVERIFY(!access.configWidget());
    QTRY_VERIFY(!config);
    access.inputDialog()->hide();
}

void MainWindowTest::deletingTheChildPlayingEndsTheSession()
{
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Luis')");
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    InputDialog *chooser = access.inputDialog();
    auto *combo = chooser->findChild<QComboBox *>();
    QVERIFY(combo);
    // Finds a chooser button by its exact text, or null if there is none.
    const auto button = [chooser](const QString &text) {
        for (QPushButton *candidate : chooser->findChildren<QPushButton *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return static_cast<QPushButton *>(nullptr);
    };
    // Counts a user's rows in the attempt table.
    const auto rowsOf = [](int user) {
        return TestDatabase::scalar(
                   QString("SELECT count(*) FROM attempt WHERE id_user = %1").arg(user))
            .toInt();
    };
    chooser->show();
    combo->setCurrentIndex(combo->findText("Ana"));
    button("Ingresar")->click();
    QVERIFY(access.currentUser());
    const int ana = access.currentUser()->id;
    QVERIFY(TestTeacher::logIn());
    window->slotConfig();
    QPointer<ConfigWidget> config = access.configWidget();
    QVERIFY(config);
    // Ana sees a word; reopening the chooser ends it in her record.
    QTest::keyClick(window, Qt::Key_A);
    window->slotUser();
    QVERIFY(chooser->isVisible());
    QCOMPARE(rowsOf(ana), 1);

    // Ana is deleted from the reopened chooser, her record with her, by a teacher: the
    // chooser's opening ended the earlier session.
    QVERIFY(TestTeacher::logIn());
    PromptRecorder prompts;
    combo->setCurrentIndex(combo->findText("Ana"));
    button("Eliminar")->click();
    // Deleting raises two prompts, both answered by the recorder, before the row goes.
    QCOMPARE(prompts.prompts.size(), 2);
    QCOMPARE(
        TestDatabase::scalar(QString("SELECT count(*) FROM user WHERE id = %1").arg(ana)).toInt(),
        0);
    QVERIFY(!access.currentUser());
    QCOMPARE(access.recorder()->userId(), 0);
    QVERIFY(!access.configWidget());
    QTRY_VERIFY(!config);
    // Escape no longer gives way: somebody must log in.
    chooser->reject();
    QVERIFY(chooser->isVisible());
    // Keys that still reach the window draw and record nothing under her id.
    QTest::keyClick(window, Qt::Key_A);
    QTest::keyClick(window, Qt::Key_B);
    window->slotUser();
    // Reopening the chooser ends any session: Ana's attempt went with her, and the keys pressed
    // with nobody signed in added no attempt or review-box rows.
    QCOMPARE(rowsOf(ana), 0);
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM attempt").toInt(), 0);
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM review_box").toInt(), 0);

    // Luis logs in and plays under his own id.
    combo->setCurrentIndex(combo->findText("Luis"));
    button("Ingresar")->click();
    QVERIFY(access.currentUser());
    QCOMPARE(access.currentUser()->name, QString("Luis"));
    // Signing Luis in points the recorder at his id.
    QCOMPARE(access.recorder()->userId(), access.currentUser()->id);
}

void MainWindowTest::configDoneRestartsOnlyOnce()
{
    MainWindow *window = makeWindow();
    chooseUser(window);
    MainWindowTestAccess access(window);
    QVERIFY(TestTeacher::logIn());
    window->slotConfig();
    ConfigWidget *dialog = access.configWidget();
    QVERIFY(dialog);
    dialog->hide();

    // Activity 25 is chosen through the slots; the first done from the dialog restarts at activity
    // 20.
    window->slotSubMenu3();
    window->slotSubSubMenu2();
    QCOMPARE(access.subSubMenuChoice(), 25);
    emit dialog->done();
    QCOMPARE(access.subSubMenuChoice(), 20);

    window->slotSubMenu3();
    window->slotSubSubMenu2();
    // A second done after choosing 25 again leaves it in place, so done restarts only once.
    emit dialog->done();
    QCOMPARE(access.subSubMenuChoice(), 25);
}

void MainWindowTest::fingerSpellingEndSchedulesOneNextItem()
{
    // The engine's side (activity 25 waits 500 ms once) is tested with the engine; here the
    // slot reaches it and, with no hands waited for, schedules nothing.
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    // Two calls with no hands pending start no next-item timer and leave the keys on.
    window->slotFinished();
    window->slotFinished();
    QVERIFY(!access.engine()->nextItemTimer()->isActive());
    QVERIFY(access.keysEnabled());
}

void MainWindowTest::missingOpeningVideosOpenTheUserChooser()
{
    m_window = new MainWindow;
    MainWindowTestAccess access(m_window);
    // The splash counts as active right after construction even without video files; the chooser
    // follows through the event loop.
    QVERIFY(access.splashActive());
    QTRY_VERIFY(access.inputDialog()->isVisible());
    QVERIFY(!access.splashActive());
    QVERIFY(access.splashPlayer()->isHidden());
    access.inputDialog()->hide();
}

void MainWindowTest::openingVideosPlayInTurnThenTheChooser()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the opening videos");
    const QString ui = m_appDir + "/media/system/ui/";
    // Two half-second clips: after the first ends the chooser is still hidden, and after the
    // second it opens.
    QVERIFY(TestClip::make(ui + "splash-institucional.avi", 0.5, "red"));
    QVERIFY(TestClip::make(ui + "splash-programa.avi", 0.5, "green"));
    m_window = new MainWindow;
    MainWindowTestAccess access(m_window);
    QSignalSpy ends(access.splashPlayer(), &VideoPlayer::finished);
    QVERIFY(!access.inputDialog()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 15000);
    QVERIFY(!access.inputDialog()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(access.inputDialog()->isVisible(), 15000);
    QCOMPARE(ends.count(), 2);
    QVERIFY(!access.splashActive());
    access.inputDialog()->hide();
    QFile::remove(ui + "splash-institucional.avi");
    QFile::remove(ui + "splash-programa.avi");
}

void MainWindowTest::undecodableOpeningVideoGoesOnToTheNext_data()
{
    QTest::addColumn<bool>("firstPlays");
    QTest::addColumn<bool>("secondPlays");
    QTest::addColumn<int>("ends");

    QTest::newRow("first undecodable") << false << true << 1;
    QTest::newRow("second undecodable") << true << false << 1;
    QTest::newRow("both undecodable") << false << false << 0;
}

void MainWindowTest::undecodableOpeningVideoGoesOnToTheNext()
{
    QFETCH(bool, firstPlays);
    QFETCH(bool, secondPlays);
    QFETCH(int, ends);
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the opening videos");
    const QString ui = m_appDir + "/media/system/ui/";
    const QStringList names {ui + "splash-institucional.avi", ui + "splash-programa.avi"};
    // For each false entry a text file takes the video's place. ignoreMessage both silences the
    // player's warning for that file and fails the test if no such warning appears.
    const bool plays[] = {firstPlays, secondPlays};
    for (int i = 0; i < 2; ++i) {
        if (plays[i]) {
            QVERIFY(TestClip::make(names[i], 0.4, "red"));
        } else {
            QFile junk(names[i]);
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // "no video in here\n" is 17 bytes; 300 repeats make a 5100-byte file, not an empty
            // one.
            junk.write(QByteArray("no video in here\n").repeated(300));
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression("^Video .*" + QFileInfo(names[i]).fileName() + " failed: "));
        }
    }
    m_window = new MainWindow;
    MainWindowTestAccess access(m_window);
    QSignalSpy finished(access.splashPlayer(), &VideoPlayer::finished);
    QSignalSpy failed(access.splashPlayer(), &VideoPlayer::failed);
    QTRY_VERIFY_WITH_TIMEOUT(access.inputDialog()->isVisible(), 20000);
    QCOMPARE(finished.count(), ends);
    // Every clip either finishes or fails: with both undecodable, 0 finish and 2 fail.
    QCOMPARE(failed.count(), 2 - ends);
    QVERIFY(!access.splashActive());
    QVERIFY(access.splashPlayer()->isHidden());
    access.inputDialog()->hide();
    for (const QString &name : names)
        QFile::remove(name);
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
