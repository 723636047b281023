/*
 * Qt Test cases drive the user chooser dialog against a test database seeded with three users, and
 * they check its combo box, buttons, status bar, database rows and signals. Each test builds its
 * own user list and dialog and reaches the dialog's widgets through an accessor class. init opens
 * the database, creates the prompt recorder and logs a teacher in, and cleanup tears these down
 * again. Answers to prompts are queued on the recorder before the click that asks them, and a
 * MessageBoxAnswerer is created just before close() so it sees the warning. Calling setUserList
 * again stands for reopening the dialog, and it clears the chosen user.
 */
#include "data/user.h"
#include "dialogs/inputdialog.h"
#include "messageboxanswerer.h"
#include "promptrecorder.h"
#include "testdatabase.h"
#include "testteacher.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

// Exposes the dialog's member widgets and status text to the tests without adding accessors to
// InputDialog. It keeps a pointer it never deletes, so it must not outlive the dialog it wraps.
class InputDialogTestAccess
{
public:
    explicit InputDialogTestAccess(InputDialog *dialog) : d(dialog) { }
    QComboBox *combo() { return d->m_userCombo; }
    QLineEdit *name() { return d->m_nameEdit; }
    QPushButton *add() { return d->m_addButton; }
    QPushButton *remove() { return d->m_deleteButton; }
    QPushButton *login() { return d->m_loginButton; }
    // Tests compare this exact text, so any change to the dialog's wording breaks them.
    QString status() { return d->m_statusBar->currentMessage(); }

private:
    InputDialog *d;
};

class UserChooserTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsUsersByNameWithTheirIds();
    void highlightingAndTypingSwitchButtons();
    void addReportsInTheStatusBar_data();
    void addReportsInTheStatusBar();
    void emptyNameWritesNothing();
    void deleteRemovesTheSelectedUser();
    void loginAnnouncesTheUserTwiceAndCloses();
    void cannotCloseWithoutAChoice();
    void escapeHidesOnlyAReopenedChooser();
    void reopeningForgetsTheChosenUser();
    void reopenedChooserShowsNothingChosenAndDeletesNobody();
    void deletingAsksNamingTheChildAndTakesTheSettings_data();
    void deletingAsksNamingTheChildAndTakesTheSettings();
    void childWithARecordIsAskedAboutTheRecordToo_data();
    void childWithARecordIsAskedAboutTheRecordToo();
    void highlightedButNotChosenEntryIsNeverDeleted();
    void closingTheListWithoutAChoiceShowsTheListsEntryAgain_data();
    void closingTheListWithoutAChoiceShowsTheListsEntryAgain();
    void loneUserLogsInWithoutOpeningTheList();
    void overlongNameIsRefusedAndKeepsTheDialogNarrow();

private:
    // Counts rows in the user table directly, independently of what the dialog's list shows.
    static int userCount() { return TestDatabase::scalar("SELECT COUNT(*) FROM user").toInt(); }

    // Created in init and deleted in cleanup, so every test starts from the same three seeded
    // users.
    TestDatabase *m_db = nullptr;
    PromptRecorder *m_prompts = nullptr;
};

// Users are inserted as Marta, Ana, Luis, which is not name order, so the sorted combo box (Ana,
// Luis, Marta) proves the dialog sorts by name rather than by insertion.
void UserChooserTest::init()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isOpen());
    m_prompts = new PromptRecorder;
    for (const char *name : {"Marta", "Ana", "Luis"}) {
        User::User user;
        user.name = QString::fromLatin1(name);
        QVERIFY(user.save());
    }
    // Deleting is a teacher's: these tests run as one whose session is open.
    QVERIFY(TestTeacher::logIn());
}

void UserChooserTest::cleanup()
{
    // Teardown runs in reverse of init's order: the teacher session is reset before the recorder
    // and database are deleted.
    TestTeacher::reset();
    delete m_prompts;
    m_prompts = nullptr;
    delete m_db;
    m_db = nullptr;
}

void UserChooserTest::listsUsersByNameWithTheirIds()
{
    User::UserList users;
    InputDialog dialog(&users);
    InputDialogTestAccess access(&dialog);
    QCOMPARE(access.combo()->count(), 3);
    QCOMPARE(access.combo()->itemText(0), QString("Ana"));
    QCOMPARE(access.combo()->itemText(2), QString("Marta"));
    // Index 1 is Luis in name order; his item data must be his database id, not his position.
    QCOMPARE(access.combo()->itemData(1).toInt(),
             TestDatabase::scalar("SELECT id FROM user WHERE name = 'Luis'").toInt());
    // Nothing is chosen until an entry is picked.
    QCOMPARE(access.combo()->currentIndex(), -1);
    QVERIFY(access.name()->text().isEmpty());
    // The dialog starts with no current entry, an empty field, this prompt and all three buttons
    // disabled.
    QCOMPARE(access.status(), QString("Por favor seleccione un usuario."));
    QVERIFY(!access.add()->isEnabled());
    QVERIFY(!access.remove()->isEnabled());
    QVERIFY(!access.login()->isEnabled());
    QCOMPARE(dialog.windowTitle(), QString("Quelvanto - Usuarios"));
}

void UserChooserTest::highlightingAndTypingSwitchButtons()
{
    User::UserList users;
    InputDialog dialog(&users);
    InputDialogTestAccess access(&dialog);
    // Both highlight signals are emitted by hand, as the open list would emit them. Highlighting
    // an existing name copies it into the field and enables Login and Delete but not Add.
    emit access.combo()->highlighted(1);
    emit access.combo()->textHighlighted(access.combo()->itemText(1));
    QCOMPARE(access.name()->text(), QString("Luis"));
    QVERIFY(access.login()->isEnabled());
    QVERIFY(access.remove()->isEnabled());
    QVERIFY(!access.add()->isEnabled());

    // A keystroke makes the field's text differ from the highlighted user, so the buttons swap:
    // only Add stays enabled.
    QTest::keyClick(access.name(), Qt::Key_A);
    QVERIFY(access.add()->isEnabled());
    QVERIFY(!access.login()->isEnabled());
    QVERIFY(!access.remove()->isEnabled());
}

// The rows show that names match exactly: a different case or a leading blank makes a new user,
// and quotes are stored as typed. The name is embedded verbatim, which is why " Ana" gives two
// spaces in the message.
void UserChooserTest::addReportsInTheStatusBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("users");

    QTest::newRow("new name") << "Pedro"
                              << "El usuario Pedro ha sido agregado al sistema." << 4;
    QTest::newRow("existing name") << "Ana"
                                   << "El usuario Ana ya existe en el sistema." << 3;
    QTest::newRow("other case is another user")
        << "ana"
        << "El usuario ana ha sido agregado al sistema." << 4;
    QTest::newRow("leading blank is another user")
        << " Ana"
        << "El usuario  Ana ha sido agregado al sistema." << 4;
    QTest::newRow("quotes are plain text")
        << "O'Brien \"x\""
        << "El usuario O'Brien \"x\" ha sido agregado al sistema." << 4;
}

void UserChooserTest::addReportsInTheStatusBar()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(int, users);

    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    access.name()->setText(name);
    // Add is forced on so the click reaches the handler however the dialog reacts to setText.
    access.add()->setEnabled(true);
    QTest::mouseClick(access.add(), Qt::LeftButton);

    QCOMPARE(access.status(), message);
    QCOMPARE(userCount(), users);
    QCOMPARE(access.combo()->count(), users);
    // After any add attempt the field is cleared and Add is disabled again, whether or not a row
    // was written.
    QVERIFY(access.name()->text().isEmpty());
    QVERIFY(!access.add()->isEnabled());
    // The list is refilled in name order; nothing is current, not even the new user.
    QCOMPARE(access.combo()->currentIndex(), -1);
}

// With an empty field, a forced Add click writes nothing and leaves the initial prompt in the
// status bar.
void UserChooserTest::emptyNameWritesNothing()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    access.add()->setEnabled(true);
    QTest::mouseClick(access.add(), Qt::LeftButton);
    QCOMPARE(userCount(), 3);
    QCOMPARE(access.status(), QString("Por favor seleccione un usuario."));
    QVERIFY(!access.add()->isEnabled());
}

void UserChooserTest::deleteRemovesTheSelectedUser()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    // Index 1 selects Luis. No answer is queued, yet Luis is deleted after exactly one prompt.
    access.combo()->setCurrentIndex(1);
    access.remove()->setEnabled(true);
    QTest::mouseClick(access.remove(), Qt::LeftButton);
    QCOMPARE(access.status(), QString("El usuario Luis ha sido eliminado del sistema."));
    QCOMPARE(m_prompts->prompts.size(), 1);
    QCOMPARE(userCount(), 2);
    QCOMPARE(access.combo()->count(), 2);
    // With Luis gone, Marta moves up from index 2 to index 1.
    QCOMPARE(access.combo()->itemText(1), QString("Marta"));
    QVERIFY(!access.remove()->isEnabled());
}

void UserChooserTest::loginAnnouncesTheUserTwiceAndCloses()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    // The dialog is shown so that the visibility check after login is meaningful.
    dialog.show();
    QList<User::User *> chosen;
    // Every chooseUser emission is recorded, so the test can see that one login emits the same
    // non-null user twice.
    connect(&dialog, &InputDialog::chooseUser, this, [&](User::User *user) { chosen << user; });
    access.combo()->setCurrentIndex(2);
    access.login()->setEnabled(true);
    QTest::mouseClick(access.login(), Qt::LeftButton);

    QCOMPARE(chosen.count(), 2);
    User::User *first = chosen.at(0);
    QCOMPARE(first, chosen.at(1));
    QVERIFY(first);
    QCOMPARE(first->name, QString("Marta"));
    QVERIFY(!dialog.isVisible());
}

void UserChooserTest::cannotCloseWithoutAChoice()
{
    // With the user table empty, the combo box has nothing to choose, so even a forced Login click
    // emits nothing.
    TestDatabase::exec("DELETE FROM user");
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int chosen = 0;
    connect(&dialog, &InputDialog::chooseUser, this, [&] { ++chosen; });

    access.login()->setEnabled(true);
    QTest::mouseClick(access.login(), Qt::LeftButton);
    QCOMPARE(chosen, 0);

    // Created just before close() so it captures the one warning that close() shows while
    // refusing.
    MessageBoxAnswerer watcher;
    QVERIFY(!dialog.close());
    QCOMPARE(watcher.texts,
             QStringList {"Debe seleccionar un usuario para poder cerrar esta ventana."});
    QVERIFY(dialog.isVisible());
    QCOMPARE(chosen, 0);
}

void UserChooserTest::escapeHidesOnlyAReopenedChooser()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // At start nobody is logged in: Escape, pressed to skip the videos, leaves it open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // Choosing an entry is enough to enable Login here; unlike other tests, it is not forced.
    access.combo()->setCurrentIndex(0);
    QTest::mouseClick(access.login(), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    // Reopened from the menu, Escape goes back to the child already playing.
    dialog.setUserList(&list);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // setUserList cleared the choice, and Escape on the reopened dialog hides it without picking
    // anyone.
    QVERIFY(!dialog.chosenUser());
}

void UserChooserTest::reopeningForgetsTheChosenUser()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    access.combo()->setCurrentIndex(0);
    access.login()->setEnabled(true);
    QTest::mouseClick(access.login(), Qt::LeftButton);
    QVERIFY(dialog.chosenUser());

    // Reopening drops the previous choice, so closing is refused again with exactly one message.
    dialog.setUserList(&list);
    QVERIFY(!dialog.chosenUser());
    dialog.show();
    MessageBoxAnswerer watcher;
    QVERIFY(!dialog.close());
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY(dialog.isVisible());
}

void UserChooserTest::reopenedChooserShowsNothingChosenAndDeletesNobody()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    // A duplicate add first, to show that the failed add's message is replaced by the reset after
    // reopening.
    access.name()->setText("Ana");
    access.add()->setEnabled(true);
    QTest::mouseClick(access.add(), Qt::LeftButton);
    QCOMPARE(access.status(), QString("El usuario Ana ya existe en el sistema."));
    // Setting the current index alone fills the field with Luis and enables Login.
    access.combo()->setCurrentIndex(1); // Luis
    QCOMPARE(access.name()->text(), QString("Luis"));
    QVERIFY(access.login()->isEnabled());
    QTest::mouseClick(access.login(), Qt::LeftButton);
    QCOMPARE(dialog.chosenUser()->name, QString("Luis"));

    // Archivo -> Usuario: the main window prepares the dialog again.
    dialog.setUserList(&list);
    dialog.show();
    QCOMPARE(access.combo()->currentIndex(), -1);
    QVERIFY(access.name()->text().isEmpty());
    QCOMPARE(access.status(), QString("Por favor seleccione un usuario."));
    QVERIFY(!access.login()->isEnabled());
    QVERIFY(!access.remove()->isEnabled());
    // Delete acts only on a chosen entry, and after reopening there is none, so no question is
    // asked and no row goes.
    access.remove()->setEnabled(true); // even forced, Eliminar finds nobody to delete
    QTest::mouseClick(access.remove(), Qt::LeftButton);
    QCOMPARE(userCount(), 3);
    QVERIFY(m_prompts->prompts.isEmpty());
}

void UserChooserTest::deletingAsksNamingTheChildAndTakesTheSettings_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Sí deletes user and settings") << true;
    QTest::newRow("No deletes nothing") << false;
}

void UserChooserTest::deletingAsksNamingTheChildAndTakesTheSettings()
{
    QFETCH(bool, answer);
    // Ana gets two config rows of her own and one row with user id 0, so the test can tell
    // per-user rows from shared ones.
    const int ana = TestDatabase::scalar("SELECT id FROM user WHERE name = 'Ana'").toInt();
    TestDatabase::setSwitch("letter", 3, ana);
    TestDatabase::setSwitch("show-order", 2, ana);
    TestDatabase::setSwitch("use-ch", 1, 0);
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    access.combo()->setCurrentIndex(0);
    // The single queued answer decides the one confirmation question.
    m_prompts->answers << answer;
    QTest::mouseClick(access.remove(), Qt::LeftButton);

    QCOMPARE(m_prompts->prompts.size(), 1);
    QCOMPARE(m_prompts->prompts.first().kind, Prompts::Kind::Question);
    QCOMPARE(m_prompts->prompts.first().text,
             QString("¿Eliminar al usuario Ana y su configuración?"));
    // Yes removes Ana and both of her config rows; No leaves 3 users and 2 rows.
    QCOMPARE(userCount(), answer ? 2 : 3);
    QCOMPARE(
        TestDatabase::scalar(QString("SELECT COUNT(*) FROM config WHERE id_user = %1").arg(ana))
            .toInt(),
        answer ? 0 : 2);
    // The language-wide switches stay whatever happens.
    QCOMPARE(TestDatabase::scalar("SELECT COUNT(*) FROM config WHERE id_user = 0").toInt(), 1);
}

void UserChooserTest::childWithARecordIsAskedAboutTheRecordToo_data()
{
    QTest::addColumn<bool>("removeRecord");
    QTest::newRow("Sí removes the record") << true;
    QTest::newRow("No keeps it for Progreso") << false;
}

void UserChooserTest::childWithARecordIsAskedAboutTheRecordToo()
{
    QFETCH(bool, removeRecord);
    const int luis = TestDatabase::scalar("SELECT id FROM user WHERE name = 'Luis'").toInt();
    // Two attempt rows for Luis, words 4 and 5, make the second prompt report 2 activities.
    for (int word : {4, 5})
        QVERIFY(TestDatabase::exec(QString("INSERT INTO attempt (id_user, id_word, id_letter, "
                                           "activity, finished_at, wrong_answers, revealed, "
                                           "outcome) VALUES (%1, %2, 1, 21, "
                                           "'2026-12-01T10:00:00', 1, 0, 'right-after-help')")
                                       .arg(luis)
                                       .arg(word)));
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    access.combo()->setCurrentIndex(1); // Luis
    // The first answer confirms the deletion and the second decides whether the progress record
    // goes with it.
    m_prompts->answers << true << removeRecord;
    QTest::mouseClick(access.remove(), Qt::LeftButton);

    QCOMPARE(m_prompts->prompts.size(), 2);
    QCOMPARE(m_prompts->prompts.at(1).kind, Prompts::Kind::Question);
    // Only the opening of the record question is checked, and its full text is printed on failure.
    QVERIFY2(m_prompts->prompts.at(1).text.startsWith(
                 "Luis tiene un registro de progreso con 2 actividades."),
             qPrintable(m_prompts->prompts.at(1).text));
    QCOMPARE(userCount(), 2);
    // arg(luis) fills %1 first and leaves %2, so rows.arg("attempt") becomes "SELECT COUNT(*) FROM
    // attempt WHERE id_user = <id>".
    const QString rows = QString("SELECT COUNT(*) FROM %2 WHERE id_user = %1").arg(luis);
    QCOMPARE(TestDatabase::scalar(rows.arg("attempt")).toInt(), removeRecord ? 0 : 2);
    // The expected review_box count matches the two attempts even though only attempt rows are
    // inserted here.
    QCOMPARE(TestDatabase::scalar(rows.arg("review_box")).toInt(), removeRecord ? 0 : 2);
    // Luis himself is deleted whichever answer is given about the record; only the record's fate
    // varies.
    QCOMPARE(access.status(), QString("El usuario Luis ha sido eliminado del sistema."));
}

void UserChooserTest::highlightedButNotChosenEntryIsNeverDeleted()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    // Ana is the current entry, and Luis is then only highlighted, as when the pointer rests on
    // him in the open list.
    access.combo()->setCurrentIndex(0); // Ana is shown
    // Luis highlighted in the open list, which is then left with Escape.
    emit access.combo()->highlighted(1);
    emit access.combo()->textHighlighted(access.combo()->itemText(1));
    QCOMPARE(access.name()->text(), QString("Luis"));
    // Delete removes neither the highlighted Luis nor the current Ana here: no question is asked
    // and the count stays at 3.
    QTest::mouseClick(access.remove(), Qt::LeftButton);
    QCOMPARE(userCount(), 3);
    QVERIFY(m_prompts->prompts.isEmpty());
    // The field shows the list's entry again.
    QCOMPARE(access.name()->text(), QString("Ana"));
}

void UserChooserTest::closingTheListWithoutAChoiceShowsTheListsEntryAgain_data()
{
    QTest::addColumn<int>("current");
    QTest::newRow("nothing chosen") << -1;
    QTest::newRow("Ana chosen") << 0;
}

void UserChooserTest::closingTheListWithoutAChoiceShowsTheListsEntryAgain()
{
    QFETCH(int, current);
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // An index of -1 leaves nothing chosen; 0 makes Ana current before the list is opened.
    access.combo()->setCurrentIndex(current);
    // The pointer rests on Luis in the open list, which is then left with Escape.
    access.combo()->showPopup();
    emit access.combo()->highlighted(1);
    emit access.combo()->textHighlighted(access.combo()->itemText(1));
    QCOMPARE(access.name()->text(), QString("Luis"));
    // Closing the list without a click keeps the current index and restores the field to it. Login
    // and Delete end enabled only when an entry is current.
    access.combo()->hidePopup();

    QCOMPARE(access.combo()->currentIndex(), current);
    QCOMPARE(access.name()->text(), current < 0 ? QString() : QString("Ana"));
    QCOMPARE(access.login()->isEnabled(), current >= 0);
    QCOMPARE(access.remove()->isEnabled(), current >= 0);
}

void UserChooserTest::loneUserLogsInWithoutOpeningTheList()
{
    // With a single user left, the dialog makes that user current on its own and enables Login
    // without any forcing.
    TestDatabase::exec("DELETE FROM user WHERE name <> 'Ana'");
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    dialog.show();
    QCOMPARE(access.combo()->currentIndex(), 0);
    QCOMPARE(access.name()->text(), QString("Ana"));
    QVERIFY(access.login()->isEnabled());
    QTest::mouseClick(access.login(), Qt::LeftButton);
    QVERIFY(dialog.chosenUser());
    QCOMPARE(dialog.chosenUser()->name, QString("Ana"));
    QVERIFY(!dialog.isVisible());
}

void UserChooserTest::overlongNameIsRefusedAndKeepsTheDialogNarrow()
{
    User::UserList list;
    InputDialog dialog(&list);
    InputDialogTestAccess access(&dialog);
    // One character over the limit is enough to be refused, and the message names the limit.
    access.name()->setText(QString(User::maxNameLength + 1, 'x'));
    access.add()->setEnabled(true);
    QTest::mouseClick(access.add(), Qt::LeftButton);
    QCOMPARE(userCount(), 3);
    QCOMPARE(access.status(),
             QString("El nombre de usuario no puede tener más de %1 caracteres.")
                 .arg(User::maxNameLength));

    // A long name already in the database does not stretch the dialog.
    User::User longName;
    // Saved through User directly, the 1000-character name skips the dialog's length check.
    // setUserList reloads the list with it, and adjustSize then must keep the dialog under 1000
    // pixels wide.
    longName.name = QString(1000, 'm');
    QVERIFY(longName.save());
    dialog.setUserList(&list);
    dialog.adjustSize();
    QVERIFY2(dialog.width() < 1000, qPrintable(QString::number(dialog.width())));
}

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(UserChooserTest)
#include "tst_userchooser.moc"
