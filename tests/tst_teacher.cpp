/*
 * Tests teachers' accounts and everything gated by them: password hashing, the account rules of
 * Teacher, the TeacherSession login with a growing wait and an idle timeout, the TeacherGate and
 * TeacherPrompt that stand before the administrator, configuration, user deletion and leaving a
 * kiosk, the TeachersPage, the ChangeLog that is written in one transaction with its change, and
 * TeacherReset both in process and as the real program run without a display. Each test gets a
 * fresh database holding one language, the user Ana and the word "ave" under the letter A. The
 * TeacherSession instance is shared by all tests and reset around each one. Prompts are answered
 * by TeacherPromptAnswerer and message boxes by MessageBoxAnswerer, so no test waits for a person.
 */
#include "admin/admwindow.h"
#include "admin/teacherspage.h"
#include "app/mainwindow.h"
#include "app/teacherreset.h"
#include "data/changelog.h"
#include "data/passwordhash.h"
#include "data/teacher.h"
#include "data/teachersession.h"
#include "data/user.h"
#include "data/word.h"
#include "dialogs/configwidget.h"
#include "dialogs/inputdialog.h"
#include "dialogs/teachergate.h"
#include "dialogs/teacherprompt.h"
#include "mainwindowaccess.h"
#include "messageboxanswerer.h"
#include "promptrecorder.h"
#include "testdatabase.h"
#include "testteacher.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Accounts kept in memory, counting the checks: a try refused for waiting is never checked.
class FakeAuth : public TeacherAuth
{
public:
    // Counts calls to verify; a test reads it to prove that a try refused for waiting never
    // reached the check.
    int checks = 0;
    bool hasTeachers() override { return true; }
    QString verify(const QString &name, const QString &password) override
    {
        ++checks;
        // Only Ana with "correcta-1" passes; any other name or password returns an empty name, the
        // same result for an unknown name as for a wrong password.
        return name == "Ana" && password == "correcta-1" ? QStringLiteral("Ana") : QString();
    }
    Teacher::Result createFirst(const QString &, const QString &) override
    {
        return Teacher::Result::NotFirst;
    }
};

// Counts the rows of table that match where, which is pasted into the query as SQL text; the
// default condition "1" counts every row. Example: rows("user", "name = 'Luis'") gives 1 before
// Luis is deleted and 0 after.
int rows(const QString &table, const QString &where = QStringLiteral("1"))
{
    return TestDatabase::scalar(QString("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
        .toInt();
}

} // namespace

// Teachers' accounts, their session, the door of every teacher's tool, the wait after wrong
// passwords, the reset from a terminal and the change log.
class TeacherTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void passwordHashChecksOnlyTheSamePassword_data();
    void passwordHashChecksOnlyTheSamePassword();
    void hashIsSaltedArgon2idAndNeverTheClearPassword();
    void accountsRefuseShortPasswordsDuplicatesAndRemovingTheLast();

    void wrongPasswordsWaitLongerEachTime_data();
    void wrongPasswordsWaitLongerEachTime();
    void triesDuringTheWaitAreNotCheckedAndUnknownNamesLookTheSame();
    void sessionEndsAfterTheIdleTimeUnlessTouched();
    void idleTimeIsTenMinutes();

    void firstToolOnADatabaseWithoutTeachersCreatesTheFirst();
    void promptShowsTheWaitAndRefusesMeanwhile();
    void protectedEntriesRefuseWithoutThePasswordAndOpenWithIt_data();
    void protectedEntriesRefuseWithoutThePasswordAndOpenWithIt();
    void choosersDeleteAsksForATeacherAndItsOpeningEndsTheSession();
    void endingTheSessionClosesTheTools();
    void kioskAsksBeforeLeaving_data();
    void kioskAsksBeforeLeaving();

    void teachersAreManagedInTheAdministrator();
    void changeLogLineIsWrittenAndRolledBackWithItsChange();
    void resetFromTheTerminalSetsANewPassword();
    void resetCommandRunsWithoutADisplay();

private:
    MainWindow *makeWindow();

    // Taken once in initTestCase; each test's database file is data/bd under it.
    QString m_appDir;
    TestDatabase *m_db = nullptr;
    // Made by makeWindow and deleted in cleanup, so each test that needs a window gets a new one.
    MainWindow *m_window = nullptr;
    // Made just before the window in makeWindow, so message boxes the window opens while being
    // built are already answered.
    MessageBoxAnswerer *m_boxes = nullptr;
    // Stands in as the system-scope settings folder for the whole run; the Kiosk value is written
    // here.
    QTemporaryDir m_settings;
};

void TeacherTest::initTestCase()
{
    m_appDir = QCoreApplication::applicationDirPath();
    // Any database failure the window reports fails the running test at once.
    MainWindow::databaseFailureHandler = [] { QFAIL("unexpected database failure"); };
    // The school-wide file of this machine is never read: Kiosk comes from the test's own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_settings.path());
}

void TeacherTest::init()
{
    m_db = new TestDatabase(m_appDir + "/data/bd");
    QVERIFY(m_db->isOpen());
    // The language gets id 1; the change log test inserts categories with id_language 1 and relies
    // on it.
    QCOMPARE(TestDatabase::addLanguage("Espanol"), 1);
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Ana')");
    TestDatabase::addWord("ave", TestDatabase::addLetter("A"));
    TestTeacher::reset();
}

void TeacherTest::cleanup()
{
    delete m_boxes;
    m_boxes = nullptr;
    delete m_window;
    m_window = nullptr;
    TestTeacher::reset();
    // Deletes the settings file written by the kiosk rows, so a Kiosk value never carries into the
    // next test.
    QFile::remove(m_settings.filePath("Quelvanto/quelvanto.conf"));
    delete m_db;
    // The database goes last, after the window and the teacher state that may use it.
    m_db = nullptr;
}

// Builds the main window, waits for the user chooser it opens at start, hides it and picks Ana
// directly; if the chooser never shows, only a warning is printed and the test goes on.
MainWindow *TeacherTest::makeWindow()
{
    m_boxes = new MessageBoxAnswerer;
    m_window = new MainWindow;
    MainWindowTestAccess access(m_window);
    if (!QTest::qWaitFor([&] { return access.inputDialog()->isVisible(); }))
        qWarning("the user chooser did not open");
    access.inputDialog()->hide();
    User::User user;
    if (user.findByName("Ana"))
        m_window->slotChooseUser(&user);
    return m_window;
}

void TeacherTest::passwordHashChecksOnlyTheSamePassword_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    // 5003 characters, long enough to check that no part of a long password is ignored; the next
    // row changes only its last letter.
    const QString longOne = QString(5000, 'x') + "fin";
    QTest::newRow("right") << "clave-segura"
                           << "clave-segura" << true;
    QTest::newRow("wrong") << "clave-segura"
                           << "clave-segurA" << false;
    QTest::newRow("prefix") << "clave-segura"
                            << "clave-segur" << false;
    QTest::newRow("empty typed") << "clave-segura"
                                 << "" << false;
    QTest::newRow("very long") << longOne << longOne << true;
    QTest::newRow("very long, last changed")
        << longOne << QString(longOne).replace("fin", "fiN") << false;
    QTest::newRow("non-ASCII") << "señoría-ñandú-日本"
                               << "señoría-ñandú-日本" << true;
    // The same text in decomposed form: other bytes, another password.
    QTest::newRow("non-ASCII, other bytes") << "señoría" << QString("sen\u0303ori\u0301a") << false;
}

void TeacherTest::passwordHashChecksOnlyTheSamePassword()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    // Every stored password in these rows is non-empty, so a hash must always come back.
    const QByteArray encoded = PasswordHash::hash(stored);
    QVERIFY(!encoded.isEmpty());
    QCOMPARE(PasswordHash::verify(encoded, typed), matches);
}

// Hashing the same password twice must give different texts, which shows a random salt; neither
// text may hold the password's UTF-8 bytes.
void TeacherTest::hashIsSaltedArgon2idAndNeverTheClearPassword()
{
    const QString password = QStringLiteral("mi-clave-1");
    const QByteArray first = PasswordHash::hash(password);
    const QByteArray second = PasswordHash::hash(password);
    QVERIFY(first.startsWith("$argon2id$"));
    QVERIFY(first != second);
    QVERIFY(!first.contains(password.toUtf8()));
    QVERIFY(PasswordHash::verify(second, password));
    // Nothing is a hash of the empty password, and no damaged text matches anything.
    QVERIFY(PasswordHash::hash(QString()).isEmpty());
    QVERIFY(!PasswordHash::verify(QByteArray(), password));
    // Cut by four characters, the hash no longer matches its own password.
    QVERIFY(!PasswordHash::verify(first.left(first.size() - 4), password));
    // A text under the argon2i prefix rather than argon2id is refused.
    QVERIFY(!PasswordHash::verify("$argon2i$v=19$m=8,t=1,p=1$c2FsdHNhbHQ$aGFzaA", password));

    // Only the hash reaches the database file.
    QCOMPARE(Teacher::add("Rosa", password), Teacher::Result::Done);
    // Reads the whole database file as raw bytes, so the clear password must appear on no page of
    // it.
    QFile file(m_db->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains(password.toUtf8()));
    QVERIFY(TestDatabase::scalar("SELECT password_hash FROM teacher WHERE name = 'Rosa'")
                .toString()
                .startsWith("$argon2id$"));
}

// Names are trimmed and compared without regard to case, passwords must reach minPasswordLength,
// addFirst works only while there are no teachers, and the last teacher can never be removed.
void TeacherTest::accountsRefuseShortPasswordsDuplicatesAndRemovingTheLast()
{
    const QString shortOne(Teacher::minPasswordLength - 1, 'a');
    QCOMPARE(Teacher::add("Rosa", shortOne), Teacher::Result::ShortPassword);
    QCOMPARE(Teacher::add("   ", "larga-suficiente"), Teacher::Result::EmptyName);
    // Stored trimmed: later checks see "Rosa", not " Rosa ".
    QCOMPARE(Teacher::add(" Rosa ", "larga-suficiente"), Teacher::Result::Done);
    QCOMPARE(Teacher::add("ROSA", "otra-distinta"), Teacher::Result::NameTaken);
    QCOMPARE(Teacher::addFirst("Pablo", "larga-suficiente"), Teacher::Result::NotFirst);
    // Any case of the name, the stored one comes back.
    QCOMPARE(Teacher::verify("rosa", "larga-suficiente"), QString("Rosa"));
    QCOMPARE(Teacher::verify("Rosa", "otra-distinta"), QString());

    // Rosa is the only teacher, so the removal is refused and the count stays at 1.
    QCOMPARE(Teacher::remove("Rosa"), Teacher::Result::LastTeacher);
    QCOMPARE(Teacher::count(), 1);
    QCOMPARE(Teacher::add("Pablo", "larga-suficiente"), Teacher::Result::Done);
    // Pablo comes back before Rosa although Rosa was added first.
    QCOMPARE(Teacher::names(), QStringList({"Pablo", "Rosa"}));
    QCOMPARE(Teacher::remove("rosa"), Teacher::Result::Done);
    QCOMPARE(Teacher::remove("Pablo"), Teacher::Result::LastTeacher);
    QCOMPARE(Teacher::remove("Nadie"), Teacher::Result::Unknown);
    // After a password change the old one no longer verifies.
    QCOMPARE(Teacher::setPassword("Pablo", "nueva-clave-2", "cambio"), Teacher::Result::Done);
    QVERIFY(Teacher::verify("Pablo", "larga-suficiente").isEmpty());
    QCOMPARE(Teacher::verify("Pablo", "nueva-clave-2"), QString("Pablo"));
}

// The wait doubles with each failure from 1 s and stops at 30 s: the sixth failure would give 32
// and gets 30, and so does the fortieth.
void TeacherTest::wrongPasswordsWaitLongerEachTime_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("seconds");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 2;
    QTest::newRow("3") << 3 << 4;
    QTest::newRow("4") << 4 << 8;
    QTest::newRow("5") << 5 << 16;
    QTest::newRow("6") << 6 << 30;
    QTest::newRow("40") << 40 << 30;
}

void TeacherTest::wrongPasswordsWaitLongerEachTime()
{
    QFETCH(int, failures);
    QFETCH(int, seconds);
    QCOMPARE(TeacherSession::waitAfter(failures), seconds);

    // The session really imposes it, failure after failure.
    auto *auth = new FakeAuth;
    // The session owns the fake through the unique_ptr; auth is a raw view only.
    TeacherSession session {std::unique_ptr<TeacherAuth>(auth)};
    qint64 now = 1000;
    // The clock is in milliseconds and moves only when the test moves now.
    session.setClock([&now] { return now; });
    // At most eight failures are acted out; the row for 40 checks only the formula above.
    for (int i = 1; i <= failures && i <= 8; ++i) {
        QCOMPARE(session.logIn("Ana", "mala"), TeacherSession::Result::Refused);
        QCOMPARE(session.secondsToWait(), TeacherSession::waitAfter(i));
        // One millisecond short of the wait still reports 1 second, so partial seconds round up;
        // after the third failure, at 3999 ms it says 1 and at 4000 ms it says 0.
        now += 1000 * TeacherSession::waitAfter(i) - 1;
        QCOMPARE(session.secondsToWait(), 1);
        now += 1;
        QCOMPARE(session.secondsToWait(), 0);
    }
    // Once the wait is over the right password is granted, and success clears the failure count.
    QCOMPARE(session.logIn("Ana", "correcta-1"), TeacherSession::Result::Granted);
    QCOMPARE(session.failures(), 0);
}

void TeacherTest::triesDuringTheWaitAreNotCheckedAndUnknownNamesLookTheSame()
{
    auto *auth = new FakeAuth;
    TeacherSession session {std::unique_ptr<TeacherAuth>(auth)};
    qint64 now = 0;
    session.setClock([&now] { return now; });
    QSignalSpy started(&session, &TeacherSession::started);

    // An unknown name is refused like a wrong password and starts a 1 s wait.
    QCOMPARE(session.logIn("Nadie", "correcta-1"), TeacherSession::Result::Refused);
    QCOMPARE(session.secondsToWait(), 1);
    // Even the right password waits: it is not looked at.
    QCOMPARE(session.logIn("Ana", "correcta-1"), TeacherSession::Result::Waiting);
    // Still 1: the try made during the wait never called verify.
    QCOMPARE(auth->checks, 1);
    // A refused-for-waiting try does not count as a failure.
    QCOMPARE(session.failures(), 1);
    // Exactly one second later the wait is over.
    now += 1000;
    QCOMPARE(session.logIn("Ana", "mala"), TeacherSession::Result::Refused);
    // An unknown name and a wrong password count alike.
    QCOMPARE(session.secondsToWait(), 2);
    QVERIFY(!session.isActive());
    now += 2000;
    QCOMPARE(session.logIn("Ana", "correcta-1"), TeacherSession::Result::Granted);
    QVERIFY(session.isActive());
    QCOMPARE(session.teacher(), QString("Ana"));
    // started is sent once, for the single granted login.
    QCOMPARE(started.count(), 1);
    // The change log's author follows the session: the teacher's name while it is open, empty
    // after end.
    QCOMPARE(ChangeLog::author(), QString("Ana"));
    session.end();
    QCOMPARE(ChangeLog::author(), QString());
    // After a success the count starts again.
    QCOMPARE(session.logIn("Ana", "mala"), TeacherSession::Result::Refused);
    QCOMPARE(session.secondsToWait(), 1);
}

void TeacherTest::sessionEndsAfterTheIdleTimeUnlessTouched()
{
    // This test runs on the real timer; only the interval is shortened.
    TeacherSession session {std::make_unique<FakeAuth>()};
    // Steps well under the interval: a busy machine must not end it between two actions.
    session.setIdleInterval(1000);
    QSignalSpy ended(&session, &TeacherSession::ended);
    QCOMPARE(session.logIn("Ana", "correcta-1"), TeacherSession::Result::Granted);
    // Teacher actions keep it open past the idle time.
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(200);
        session.touch();
    }
    QVERIFY(session.isActive());
    QCOMPARE(ended.count(), 0);
    // Without touches the timer ends the session; QTRY_COMPARE polls until ended arrives or its
    // timeout passes.
    QTRY_COMPARE(ended.count(), 1);
    QVERIFY(!session.isActive());
    // Ending an ended session says nothing more.
    session.end();
    QCOMPARE(ended.count(), 1);
}

void TeacherTest::idleTimeIsTenMinutes()
{
    // Ten minutes in milliseconds: 600000.
    QCOMPARE(TeacherSession::defaultIdleInterval, 10 * 60 * 1000);
    TeacherSession session {std::make_unique<FakeAuth>()};
    QCOMPARE(session.idleInterval(), 10 * 60 * 1000);
}

void TeacherTest::firstToolOnADatabaseWithoutTeachersCreatesTheFirst()
{
    QCOMPARE(Teacher::count(), 0);
    TeacherPromptAnswerer answerer;
    // All four answers go into the one prompt: a mismatched repeat, a password that is too short,
    // an empty name, and finally a valid account.
    answerer.pressesPerPrompt = 4;
    answerer.answers = {{"Rosa", "larga-suficiente", "larga-suficientE", {}},
                        {"Rosa", "corta", {}, {}},
                        {"", "larga-suficiente", {}, {}},
                        {"Rosa", "larga-suficiente", {}, {}}};
    // Each refusal says why and keeps the prompt open; the fourth answer creates Rosa.
    QVERIFY(TeacherGate::require(nullptr));
    // Only one prompt opened, and in first-teacher mode, since the database had no teacher.
    QCOMPARE(answerer.modes, QList<TeacherPrompt::Mode>({TeacherPrompt::Mode::FirstTeacher}));
    QCOMPARE(Teacher::names(), QStringList({"Rosa"}));
    // Creating the first teacher also opens a session for them.
    QVERIFY(TeacherSession::instance()->isActive());
    QCOMPARE(TeacherSession::instance()->teacher(), QString("Rosa"));
    // The creation is logged under Rosa's own name.
    QCOMPARE(rows("change_log", "what = 'Primer maestro creado: Rosa' AND teacher = 'Rosa'"), 1);

    // From then on the tools ask for the password.
    TeacherSession::instance()->end();
    // One answer and one press: the login prompt now opens.
    answerer.pressesPerPrompt = 1;
    answerer.answers = {{"Rosa", "larga-suficiente", {}, {}}};
    QVERIFY(TeacherGate::require(nullptr));
    QCOMPARE(answerer.modes.last(), TeacherPrompt::Mode::LogIn);
}

void TeacherTest::promptShowsTheWaitAndRefusesMeanwhile()
{
    QVERIFY(TestTeacher::logIn());
    TeacherSession *session = TeacherSession::instance();
    session->end();
    qint64 now = 0;
    session->setClock([&now] { return now; });

    TeacherPrompt prompt(TeacherPrompt::Mode::LogIn, session);
    auto *name = prompt.findChild<QLineEdit *>("teacherName");
    auto *password = prompt.findChild<QLineEdit *>("teacherPassword");
    auto *accept = prompt.findChild<QPushButton *>("teacherAccept");
    // Failures one to three bring waits of 1, 2 and 4 seconds; each clears the password field,
    // disables Accept and shows both the wait and the general error.
    for (int wait : {1, 2, 4}) {
        name->setText(TestTeacher::name);
        password->setText("equivocada");
        prompt.submit();
        QVERIFY(password->text().isEmpty());
        QVERIFY(!accept->isEnabled());
        QVERIFY2(prompt.message().contains(QString("Espere %1 segundo").arg(wait)),
                 qPrintable(prompt.message()));
        QVERIFY(prompt.message().contains("Nombre o contraseña incorrectos"));
        now += 1000 * wait;
        // refreshWait reads the clock again; with the wait over, Accept is enabled.
        prompt.refreshWait();
        QVERIFY(accept->isEnabled());
    }
    // An unknown name reads exactly like a wrong password.
    name->setText("Nadie");
    password->setText("equivocada");
    prompt.submit();
    // The fourth failure waits 8 seconds whether the name is known or not.
    QVERIFY(prompt.message().contains("Espere 8 segundo"));
    // The message never echoes the typed name, so it reveals nothing about which names exist.
    QVERIFY(!prompt.message().contains("Nadie"));
    now += 8000;
    prompt.refreshWait();
    name->setText(TestTeacher::name);
    password->setText(TestTeacher::password);
    prompt.submit();
    QCOMPARE(prompt.result(), int(QDialog::Accepted));
    QVERIFY(session->isActive());
}

void TeacherTest::protectedEntriesRefuseWithoutThePasswordAndOpenWithIt_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Administrador") << "administrator";
    QTest::newRow("Configuración") << "configuration";
}

void TeacherTest::protectedEntriesRefuseWithoutThePasswordAndOpenWithIt()
{
    QFETCH(QString, entry);
    QVERIFY(TestTeacher::logIn());
    // The session opened by logIn is reset before the window is made, so each entry starts with no
    // session.
    TestTeacher::reset();
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    const auto open = [&] {
        if (entry == "administrator")
            window->slotAdministrador();
        else
            window->slotConfig();
    };
    // The configuration widget exists only once opened, so its pointer is checked before use.
    const auto isOpen = [&] {
        return entry == "administrator"
            ? access.admWindow()->isVisible()
            : access.configWidget() && access.configWidget()->isVisible();
    };

    {
        // A child cancels the prompt, then tries a guess.
        TeacherPromptAnswerer answerer;
        open();
        // An answerer with no answers cancels; one prompt was shown and the tool stays closed.
        QCOMPARE(answerer.modes.size(), 1);
        QVERIFY(!isOpen());
        answerer.answers = {{TestTeacher::name, "adivinanza", {}, {}}};
        open();
        QVERIFY(!isOpen());
        // The wrong password is refused with the general error, and no session opens.
        QVERIFY(answerer.messages.last().contains("incorrectos"));
        QVERIFY(!TeacherSession::instance()->isActive());
    }
    TestTeacher::reset();
    TeacherPromptAnswerer answerer;
    // A new answerer gives the right password, so this time the tool opens.
    answerer.answers = {{TestTeacher::name, TestTeacher::password, {}, {}}};
    open();
    QVERIFY(isOpen());
    QVERIFY(TeacherSession::instance()->isActive());
    // Within the session, no second prompt.
    open();
    QCOMPARE(answerer.modes.size(), 1);
}

void TeacherTest::choosersDeleteAsksForATeacherAndItsOpeningEndsTheSession()
{
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Luis')");
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    QVERIFY(TestTeacher::logIn());
    PromptRecorder questions;
    // Opening the chooser hands the PC to the children.
    QVERIFY(TeacherSession::instance()->isActive());
    // slotUser opens the user chooser and, with it, ends the teacher session.
    window->slotUser();
    QVERIFY(!TeacherSession::instance()->isActive());

    InputDialog *chooser = access.inputDialog();
    auto *combo = chooser->findChild<QComboBox *>();
    QVERIFY(combo);
    // Picks Luis in the combo and clicks every button labelled "Eliminar".
    const auto chooseLuis = [&] {
        combo->setCurrentIndex(combo->findText("Luis"));
        const QList<QPushButton *> buttons = chooser->findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->text() == "Eliminar")
                button->click();
        }
    };
    {
        TeacherPromptAnswerer answerer;
        chooseLuis();
        // The delete asked for a teacher; cancelled, Luis stays and no confirmation message was
        // shown.
        QCOMPARE(answerer.modes.size(), 1);
        QCOMPARE(rows("user", "name = 'Luis'"), 1);
        QVERIFY(questions.prompts.isEmpty());
    }
    TeacherPromptAnswerer answerer;
    answerer.answers = {{TestTeacher::name, TestTeacher::password, {}, {}}};
    chooseLuis();
    // With the password given, Luis is deleted and the deletion is logged under the teacher's
    // name.
    QCOMPARE(rows("user", "name = 'Luis'"), 0);
    QCOMPARE(
        rows("change_log",
             QString("what = 'Usuario eliminado: Luis' AND teacher = '%1'").arg(TestTeacher::name)),
        1);
    // The child who logs in next finds no open session.
    combo->setCurrentIndex(combo->findText("Ana"));
    const QList<QPushButton *> buttons = chooser->findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->text() == "Ingresar")
            button->click();
    }
    // The session opened for the deletion ends when a child logs in through the chooser.
    QVERIFY(!TeacherSession::instance()->isActive());
}

void TeacherTest::endingTheSessionClosesTheTools()
{
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    QVERIFY(TestTeacher::logIn());
    window->slotConfig();
    // The configuration widget exists once opened; its pointer is checked again at the end.
    QVERIFY(access.configWidget());
    window->slotAdministrador();
    QVERIFY(access.admWindow()->isVisible());
    // Activity in a tool's window keeps the session; activity elsewhere does not.
    TeacherSession *session = TeacherSession::instance();
    // A 1 s idle time; the clicks below come every 200 ms.
    session->setIdleInterval(1000);
    for (int i = 0; i < 8; ++i) {
        QTest::qWait(200);
        QTest::mouseClick(access.admWindow(), Qt::LeftButton);
    }
    QVERIFY(session->isActive());
    // Without the clicks the session times out, which hides the administrator and destroys the
    // configuration widget.
    QTRY_VERIFY(!session->isActive());
    QVERIFY(!access.admWindow()->isVisible());
    QVERIFY(!access.configWidget());

    // "Cerrar sesión de maestro" does the same at once.
    QVERIFY(TestTeacher::logIn());
    window->slotAdministrador();
    // Found by object name, so the check does not depend on the button's text.
    auto *button = access.admWindow()->findChild<QPushButton *>("endSessionButton");
    QVERIFY(button);
    button->click();
    QVERIFY(!session->isActive());
    QVERIFY(!access.admWindow()->isVisible());
}

void TeacherTest::kioskAsksBeforeLeaving_data()
{
    QTest::addColumn<bool>("kiosk");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("no kiosk") << false << false << true;
    QTest::newRow("kiosk, cancelled") << true << false << false;
    // In kiosk mode only a teacher's password lets the program leave; without kiosk it leaves
    // without asking.
    QTest::newRow("kiosk, teacher") << true << true << true;
}

void TeacherTest::kioskAsksBeforeLeaving()
{
    QFETCH(bool, kiosk);
    QFETCH(bool, answered);
    QFETCH(bool, leaves);
    QVERIFY(TestTeacher::logIn());
    TestTeacher::reset();
    {
        // The settings object is destroyed at the end of this scope, writing Kiosk to disk before
        // the window is made.
        QSettings conf(QSettings::SystemScope, "Quelvanto", "quelvanto");
        conf.setValue("Kiosk", kiosk);
    }
    MainWindow *window = makeWindow();
    MainWindowTestAccess access(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    TeacherPromptAnswerer answerer;
    if (answered)
        answerer.answers = {{TestTeacher::name, TestTeacher::password, {}, {}}};
    // Closing the window and Archivo > Salir both ask.
    window->close();
    // exiting tells whether the close was allowed to go ahead.
    QCOMPARE(access.exiting(), leaves);
    QCOMPARE(answerer.modes.size(), kiosk ? 1 : 0);
    // When the program stayed, Salir asks again; the answerer has no answers left, so it cancels
    // and there are two prompts in all.
    if (!leaves) {
        window->slotExit();
        QVERIFY(!access.exiting());
        QCOMPARE(answerer.modes.size(), 2);
    }
}

void TeacherTest::teachersAreManagedInTheAdministrator()
{
    QVERIFY(TestTeacher::logIn());
    PromptRecorder questions;
    TeachersPage page;
    // Filled from the database by refresh; the list then holds only the logged-in teacher.
    page.refresh();
    auto *list = page.findChild<QListWidget *>("teacherList");
    auto *remove = page.findChild<QPushButton *>("removeTeacherButton");
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    // With one row selected, and that row the teacher's own, Remove stays disabled.
    QVERIFY(!remove->isEnabled());

    TeacherPromptAnswerer answerer;
    answerer.answers = {{"Pablo", "clave-pablo-1", {}, {}}};
    page.slotAddTeacher();
    // Adding asks for the new account in its own prompt mode.
    QCOMPARE(answerer.modes, QList<TeacherPrompt::Mode>({TeacherPrompt::Mode::NewTeacher}));
    QCOMPARE(Teacher::names(), QStringList({TestTeacher::name, "Pablo"}));
    QCOMPARE(list->count(), 2);
    // Never oneself.
    list->setCurrentRow(list->row(list->findItems(TestTeacher::name, Qt::MatchExactly).first()));
    QVERIFY(!remove->isEnabled());
    list->setCurrentRow(list->row(list->findItems("Pablo", Qt::MatchExactly).first()));
    QVERIFY(remove->isEnabled());
    // Removing Pablo takes effect at once and leaves a line in the change log under the acting
    // teacher.
    remove->click();
    QCOMPARE(Teacher::names(), QStringList({TestTeacher::name}));
    QCOMPARE(
        rows(
            "change_log",
            QString("what = 'Maestro eliminado: Pablo' AND teacher = '%1'").arg(TestTeacher::name)),
        1);

    // The own password: the current one first.
    answerer.pressesPerPrompt = 2;
    // Two presses in one prompt: the wrong current password is refused first, then the right one
    // lets the change through.
    answerer.answers = {{{}, "nueva-clave-9", {}, "no-es-esta"},
                        {{}, "nueva-clave-9", {}, TestTeacher::password}};
    page.slotChangePassword();
    QCOMPARE(answerer.modes.last(), TeacherPrompt::Mode::ChangePassword);
    QCOMPARE(Teacher::verify(TestTeacher::name, "nueva-clave-9"), TestTeacher::name);
    // The last message shown confirms the change.
    QCOMPARE(questions.lastText(), QString("Su contraseña ha sido cambiada."));
}

void TeacherTest::changeLogLineIsWrittenAndRolledBackWithItsChange()
{
    QVERIFY(TestTeacher::logIn());
    // The id is kept so the word can be loaded and checked again after the failed deletion.
    const int word = TestDatabase::scalar("SELECT id FROM word WHERE name = 'ave'").toInt();
    {
        // The change is committed with the result of its writes; true writes its log line and
        // keeps both.
        ChangeLog::Change change("Categoría agregada: ANIMALES");
        QVERIFY(change.commit(
            Sql::write("INSERT INTO category (name, id_language) VALUES ('ANIMALES', 1)", {})));
    }
    QCOMPARE(rows("category", "name = 'ANIMALES'"), 1);
    QCOMPARE(rows("change_log",
                  QString("what = 'Categoría agregada: ANIMALES' AND teacher = '%1'")
                      .arg(TestTeacher::name)),
             1);

    // A change that fails half-way leaves neither its writes nor a line.
    {
        ChangeLog::Change change("Categoría agregada: COMIDA");
        const bool changed
            = Sql::write("INSERT INTO category (name, id_language) VALUES ('COMIDA', 1)", {})
            && Sql::write("INSERT INTO nowhere VALUES (1)", {});
        // The second write fails because the table does not exist, so commit(false) undoes the
        // first insert too.
        QVERIFY(!change.commit(changed));
    }
    QCOMPARE(rows("category", "name = 'COMIDA'"), 0);
    QCOMPARE(rows("change_log", "what LIKE '%COMIDA%'"), 0);

    // A line that cannot be written takes back the change, its own transaction included.
    TestDatabase::exec("CREATE TRIGGER no_lines BEFORE INSERT ON change_log BEGIN SELECT "
                       "RAISE(ABORT, 'full'); END");
    Word::Word ave;
    QVERIFY(ave.loadById(word));
    {
        ChangeLog::Change change("Palabra eliminada: ave");
        // The deletion itself succeeds, but the unwritable line makes commit refuse it.
        QVERIFY(!change.commit(ave.removeWithLinks()));
    }
    // The word is still there: the deletion was rolled back with its line.
    QCOMPARE(rows("word", QString("id = %1").arg(word)), 1);
    TestDatabase::exec("DROP TRIGGER no_lines");

    // The log reads newest first.
    QVERIFY(ChangeLog::record("primero"));
    QVERIFY(ChangeLog::record("segundo"));
    const QList<ChangeLog::Entry> entries = ChangeLog::entries();
    // At least the ANIMALES line and the two just written.
    QVERIFY(entries.size() >= 3);
    QCOMPARE(entries.at(0).what, QString("segundo"));
    QCOMPARE(entries.at(1).what, QString("primero"));
    QCOMPARE(entries.at(0).teacher, TestTeacher::name);
    // Each entry carries its time as well as its text and teacher.
    QVERIFY(entries.at(0).at.isValid());
}

void TeacherTest::resetFromTheTerminalSetsANewPassword()
{
    QVERIFY(TestTeacher::logIn());
    TeacherSession::instance()->end();
    // Feeds typed as the terminal's input and gathers everything run prints into said; run returns
    // the exit code.
    const auto reset = [&](const QString &name, const QString &typed, QString *said) {
        QString input = typed;
        QTextStream in(&input);
        QTextStream out(said);
        return TeacherReset::run(m_db->path(), name, in, out);
    };
    QString said;
    // Two different passwords: exit code 1.
    QCOMPARE(reset(TestTeacher::name, "nueva-clave-1\nnueva-clave-2\n", &said), 1);
    QVERIFY(said.contains("no son iguales"));
    // A password shorter than the minimum: exit code 1.
    QCOMPARE(reset(TestTeacher::name, "corta\ncorta\n", &said), 1);
    QCOMPARE(reset("Nadie", "nueva-clave-1\nnueva-clave-1\n", &said), 1);
    QVERIFY(said.contains("No hay ningún maestro llamado Nadie"));
    // None of the failed runs changed the password.
    QVERIFY(Teacher::verify(TestTeacher::name, "nueva-clave-1").isEmpty());

    said.clear();
    QCOMPARE(reset(TestTeacher::name, "nueva-clave-1\nnueva-clave-1\n", &said), 0);
    // The new password is never printed back.
    QVERIFY(!said.contains("nueva-clave-1"));
    QCOMPARE(Teacher::verify(TestTeacher::name, "nueva-clave-1"), TestTeacher::name);
    QVERIFY(Teacher::verify(TestTeacher::name, TestTeacher::password).isEmpty());
    // A successful reset leaves one line in the change log.
    QCOMPARE(rows("change_log", "what LIKE 'Contraseña restablecida desde la terminal%'"), 1);
}

void TeacherTest::resetCommandRunsWithoutADisplay()
{
    // The program itself, portable in a temporary folder: its data/bd lies beside it.
    QTemporaryDir dir;
    // The program finds its database at data/bd beside itself, so that folder is made next to the
    // copy.
    QVERIFY(QDir().mkpath(dir.filePath("data")));
    QVERIFY(QFile::copy(QStringLiteral(QV_BUILD_DIR "/bin/quelvanto"), dir.filePath("quelvanto")));
    // Makes sure the owner may run the copy.
    QFile::setPermissions(dir.filePath("quelvanto"),
                          QFile::permissions(dir.filePath("quelvanto")) | QFileDevice::ExeOwner);
    // The fresh test database has no teacher yet, so the reset below creates Rosa rather than
    // changing a password.
    QVERIFY(QFile::copy(m_db->path(), dir.filePath("data/bd")));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With DISPLAY and QT_QPA_PLATFORM removed, the run proves the reset needs no display.
    environment.remove("DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.start(dir.filePath("quelvanto"), {"--reset-teacher", "Rosa"});
    // The password and its repeat come on standard input; closing the channel marks its end.
    process.write("primera-clave\nprimera-clave\n");
    process.closeWriteChannel();
    // Up to a minute for the whole run, password hashing included.
    QVERIFY(process.waitForFinished(60000));
    const QString said = QString::fromUtf8(process.readAllStandardOutput());
    QCOMPARE(process.exitCode(), 0);
    QVERIFY2(said.contains("Se creó el maestro Rosa"), qPrintable(said));
    QVERIFY(!said.contains("primera-clave"));

    // Reopens the default connection on the copy the program changed, to check Rosa's password
    // there.
    QSqlDatabase db = QSqlDatabase::database();
    db.close();
    db.setDatabaseName(dir.filePath("data/bd"));
    QVERIFY(db.open());
    QCOMPARE(Teacher::verify("Rosa", "primera-clave"), QString("Rosa"));
}

QTEST_MAIN(TeacherTest)
#include "tst_teacher.moc"
