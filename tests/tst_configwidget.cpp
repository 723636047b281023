/*
 * Tests ConfigWidget, the per-user settings dialog, against a fresh test database that init builds
 * for every test function. Each test stores settings through Config::insert or TestDatabase and
 * builds the dialog with makeDialog from the fixture's user, language, lists and config. It then
 * drives the widgets by object name. Afterwards it checks the rows storedRows reads back, the
 * fields of the shared Config, the done signal and the prompts captured by PromptRecorder. Answers
 * to questions the dialog asks are queued in PromptRecorder::answers before the dialog is shown.
 */
#include "data/category.h"
#include "data/config.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/supports.h"
#include "data/user.h"
#include "dialogs/configwidget.h"
#include "promptrecorder.h"
#include "testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>
#include <memory>

namespace {

QListWidget *list(ConfigWidget *dialog, const char *name)
{
    // The result is null when the dialog has no child list of that name.
    return dialog->findChild<QListWidget *>(name);
}

QListWidgetItem *entry(ConfigWidget *dialog, const char *listName, const QString &text)
{
    const auto items = list(dialog, listName)->findItems(text, Qt::MatchExactly);
    // Only a single exact match counts, so a missing entry and a duplicated entry both give
    // nullptr.
    return items.size() == 1 ? items.first() : nullptr;
}

QStringList checkedEntries(ConfigWidget *dialog, const char *listName)
{
    QStringList result;
    QListWidget *widget = list(dialog, listName);
    // Rows are walked in display order, so the result keeps the list's order, e.g. {"A", "B", "C"}
    // after marking all letters.
    for (int row = 0; row < widget->count(); ++row) {
        if (widget->item(row)->checkState() == Qt::Checked)
            result << widget->item(row)->text();
    }
    return result;
}

// The user's rows in the order they were written, as "key=data".
QStringList storedRows(int userId)
{
    QStringList rows;
    QSqlQuery query;
    // Ordering by id returns the rows in insertion order, which lets tests check the sequence in
    // which the dialog writes settings and not just the set. The query runs on the default
    // connection.
    query.prepare("SELECT key, data FROM config WHERE id_user = ? ORDER BY id");
    query.addBindValue(userId);
    query.exec();
    while (query.next())
        rows << query.value(0).toString() + "=" + query.value(1).toString();
    return rows;
}

void click(ConfigWidget *dialog, const char *button)
{
    auto *widget = dialog->findChild<QPushButton *>(button);
    // If the button is missing, the failure is recorded with the button's name as message and the
    // helper returns without clicking.
    QVERIFY2(widget, button);
    widget->click();
}

} // namespace

// Qt Test runs the private slots in declaration order and calls init before each test and cleanup
// after it. Every field is therefore rebuilt for each test, and no test sees another test's rows.
class TestConfigWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildingShowsTheStoredSettings();
    void withoutShowOrderRowTheFirstOrderIsChosen();
    void dialogSaysNothingTickedMeansEverything();
    void showOrderOutsideTheEntriesShowsTheLastOrder_data();
    void showOrderOutsideTheEntriesShowsTheLastOrder();
    void acceptWritesEverySettingInOrderAndReloads();
    void acceptWithNothingTickedStoresOnlyShowOrder();
    void selectionWithoutWordsWarnsAndStaysOpen();
    void cancelWritesNothingButReportsDone();
    void markAllAndUnmarkAllChangeOnlyTheirList();
    void letterDeletedMeanwhileIsNotWritten();
    void letterStoredTwiceIsWrittenOnce();
    void theMainWindowsLetterStaysValid();
    void failedSaveKeepsThePreviousSettings_data();
    void failedSaveKeepsThePreviousSettings();
    void dialogKeepsNoPointerToTheUser();
    void reviewIsOnForNewUsersAndKeptWhenTurnedOff();
    void supportsPageShowsAndSavesTheChildsSupports();
    void unsavedChangesAreOfferedBeforeClosing_data();
    void unsavedChangesAreOfferedBeforeClosing();

private:
    // Passes the addresses of fixture members, so the dialog reads and updates the same Config and
    // lists that the test inspects afterwards.
    std::unique_ptr<ConfigWidget> makeDialog();

    // Owns the test database for one test function; it is released in cleanup after the prompt
    // recorder.
    std::unique_ptr<TestDatabase> db;
    // Collects every warning or question the dialog shows, and hands out the answers queued in its
    // answers list.
    std::unique_ptr<PromptRecorder> prompts;
    Language::Language language;
    User::User user;
    Letter::LetterList letterList;
    Category::CategoryList categoryList;
    // Reloaded by the dialog after a save, so its letterIds and categoryIds show what was actually
    // stored.
    Config::Config config;
    // Ids returned by addLetter, used to build expected rows such as "letter=<id>".
    int letterA = 0, letterB = 0, letterC = 0;
    // Category ids: only animals gets a word linked to it, and empty stays without words.
    int animals = 0, empty = 0;
};

void TestConfigWidget::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->isOpen());
    prompts = std::make_unique<PromptRecorder>();
    // The language is added first, so that loadById(1) finds it in the fresh database.
    TestDatabase::addLanguage("Español");
    QVERIFY(language.loadById(1));
    // A new User object, so that save stores a new user in this test's database and fills user.id.
    user = User::User();
    user.name = "Ana";
    QVERIFY(user.save());
    letterA = TestDatabase::addLetter("A");
    letterB = TestDatabase::addLetter("B");
    letterC = TestDatabase::addLetter("C");
    animals = TestDatabase::addCategory("ANIMALES");
    empty = TestDatabase::addCategory("VACIA");
    // Only "abeja" is linked to a category, and "barco" stays in none; ticking VACIA alone
    // therefore leaves no words to practise.
    TestDatabase::link(TestDatabase::addWord("abeja", letterA), animals);
    TestDatabase::addWord("barco", letterB);
    // A language-wide switch and another user's row: the dialog must leave them alone.
    TestDatabase::setSwitch("use-ch", 1, 0);
    TestDatabase::setSwitch("letter", letterC, user.id + 1);
    config = Config::Config();
    // The config and the dialog share this same Language object.
    config.language = &language;
}

void TestConfigWidget::cleanup()
{
    // Reverse of creation order: the recorder goes first, then the database.
    prompts.reset();
    db.reset();
}

std::unique_ptr<ConfigWidget> TestConfigWidget::makeDialog()
{
    return std::make_unique<ConfigWidget>(&user, &language, &letterList, &categoryList, &config);
}

void TestConfigWidget::buildingShowsTheStoredSettings()
{
    // Each insert adds a row for this user before the dialog exists, so the dialog has to show
    // them when it is built.
    config.insert("letter", letterB, user.id);
    config.insert("category", animals, user.id);
    config.insert("first-caps", 1, user.id);
    config.insert("show-order", 3, user.id);
    auto dialog = makeDialog();
    QCOMPARE(dialog->windowTitle(), QString("Configuración"));
    QVERIFY(dialog->findChild<QCheckBox *>("firstCapsBox")->isChecked());
    QVERIFY(!dialog->findChild<QCheckBox *>("stopMotionBox")->isChecked());
    auto *order = dialog->findChild<QComboBox *>("showOrderBox");
    // One entry for each ordering of the three media: 3! = 6. Each entry keeps its order code as
    // item data.
    QCOMPARE(order->count(), 6);
    // The stored value 3 is used directly as the combo index, which selects "Imagen, video,
    // palabra".
    QCOMPARE(order->currentIndex(), 3);
    QCOMPARE(order->currentText(), QString("Imagen, video, palabra"));
    QCOMPARE(order->itemData(5).toString(), QString("viw"));
    QCOMPARE(list(dialog.get(), "lettersList")->count(), 3);
    QCOMPARE(checkedEntries(dialog.get(), "lettersList"), QStringList({"B"}));
    QCOMPARE(checkedEntries(dialog.get(), "categoriesList"), QStringList({"ANIMALES"}));
    QListWidgetItem *b = entry(dialog.get(), "lettersList", "B");
    // Each letter entry carries its database id in Qt::UserRole, which is how ticked entries
    // become "letter=<id>" rows.
    QCOMPARE(b->data(Qt::UserRole).toInt(), letterB);
    QVERIFY(b->flags() & Qt::ItemIsUserCheckable);
}

void TestConfigWidget::withoutShowOrderRowTheFirstOrderIsChosen()
{
    auto dialog = makeDialog();
    auto *order = dialog->findChild<QComboBox *>("showOrderBox");
    // With no show-order row the dialog falls back to index 0.
    QCOMPARE(order->currentIndex(), 0);
    QCOMPARE(order->currentText(), QString("Palabra, imagen, video"));
}

void TestConfigWidget::dialogSaysNothingTickedMeansEverything()
{
    auto dialog = makeDialog();
    // isVisible is only true once the top-level window is shown, so show() must come before the
    // check on the hint.
    dialog->show();
    auto *hint = dialog->findChild<QLabel *>("emptyMeansAllLabel");
    QVERIFY(hint && hint->isVisible());
    QCOMPARE(hint->text(),
             QString("Si no marca ninguna letra, se usan todas; si no marca ninguna "
                     "categoría, se usan todas."));
}

void TestConfigWidget::showOrderOutsideTheEntriesShowsTheLastOrder_data()
{
    // stored is the show-order value written before the dialog is built; shown is the combo index
    // expected.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    // The six entries take indices 0 to 5. A stored 5 is valid, while 7 (too high) and -1
    // (negative) are both clamped to index 5.
    QTest::newRow("last entry") << 5 << 5;
    QTest::newRow("above the entries") << 7 << 5;
    QTest::newRow("negative") << -1 << 5;
}

void TestConfigWidget::showOrderOutsideTheEntriesShowsTheLastOrder()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    config.insert("show-order", stored, user.id);
    auto dialog = makeDialog();
    auto *order = dialog->findChild<QComboBox *>("showOrderBox");
    QCOMPARE(order->currentIndex(), shown);
    // The dialog and Config::showOrder have to agree on the order an out-of-range value stands
    // for.
    QCOMPARE(order->currentData().toString(), config.showOrder(user.id));
}

void TestConfigWidget::acceptWritesEverySettingInOrderAndReloads()
{
    // Starts from C ticked and order 1, so the saved rows below also prove that both old rows are
    // replaced rather than kept.
    config.insert("letter", letterC, user.id);
    config.insert("show-order", 1, user.id);
    auto dialog = makeDialog();
    // The spy counts emissions of done, which the dialog sends when it is finished.
    QSignalSpy done(dialog.get(), &ConfigWidget::done);
    dialog->show();
    entry(dialog.get(), "lettersList", "C")->setCheckState(Qt::Unchecked);
    entry(dialog.get(), "lettersList", "A")->setCheckState(Qt::Checked);
    entry(dialog.get(), "lettersList", "B")->setCheckState(Qt::Checked);
    entry(dialog.get(), "categoriesList", "ANIMALES")->setCheckState(Qt::Checked);
    dialog->findChild<QCheckBox *>("firstCapsBox")->setChecked(true);
    dialog->findChild<QCheckBox *>("stopMotionBox")->setChecked(true);
    dialog->findChild<QComboBox *>("showOrderBox")->setCurrentIndex(4);
    click(dialog.get(), "acceptButton");

    // Rows in insertion order: letters in list order, then categories, then first-caps and
    // stop-motion, and show-order last. The old letter=C and show-order=1 rows are gone.
    QCOMPARE(storedRows(user.id),
             QStringList({QString("letter=%1").arg(letterA), QString("letter=%1").arg(letterB),
                          QString("category=%1").arg(animals), "first-caps=1", "stop-motion=1",
                          "show-order=4"}));
    // A comma-joined list of the ticked ids in list order, e.g. "1,2" if A and B received ids 1
    // and 2.
    QCOMPARE(config.letterIds, QString("%1,%2").arg(letterA).arg(letterB));
    QCOMPARE(config.categoryIds, QString::number(animals));
    // Combo index 4 corresponds to the order code "vwi".
    QCOMPARE(config.showOrder(user.id), QString("vwi"));
    // id_user 0 holds the language-wide switch; the save leaves it unchanged.
    QCOMPARE(storedRows(0), QStringList({"use-ch=1"}));
    // Another user's row is left unchanged: the save touches only this user's rows.
    QCOMPARE(storedRows(user.id + 1), QStringList({QString("letter=%1").arg(letterC)}));
    QVERIFY(prompts->prompts.isEmpty());
    // Exactly one done emission, and the accept hides the dialog.
    QCOMPARE(done.count(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestConfigWidget::acceptWithNothingTickedStoresOnlyShowOrder()
{
    config.insert("letter", letterA, user.id);
    config.insert("stop-motion", 1, user.id);
    auto dialog = makeDialog();
    QSignalSpy done(dialog.get(), &ConfigWidget::done);
    click(dialog.get(), "uncheckLettersButton");
    dialog->findChild<QCheckBox *>("stopMotionBox")->setChecked(false);
    // slotDoIt is called directly, without showing the dialog or clicking a button.
    dialog->slotDoIt();
    // Unticked lists and cleared boxes leave no rows at all; only show-order is always written,
    // here with the default 0.
    QCOMPARE(storedRows(user.id), QStringList({"show-order=0"}));
    // An empty id list is what the hint label describes: no ticked letter means all letters are
    // used.
    QVERIFY(config.letterIds.isEmpty());
    QCOMPARE(done.count(), 1);
}

void TestConfigWidget::selectionWithoutWordsWarnsAndStaysOpen()
{
    auto dialog = makeDialog();
    QSignalSpy done(dialog.get(), &ConfigWidget::done);
    dialog->show();
    // VACIA has no linked words, so with no letter ticked the selection yields an empty word list.
    entry(dialog.get(), "categoriesList", "VACIA")->setCheckState(Qt::Checked);
    dialog->slotDoIt();

    QCOMPARE(prompts->prompts.size(), 1);
    // Exactly one prompt, and it is of the Warning kind.
    QCOMPARE(prompts->prompts.first().kind, Prompts::Kind::Warning);
    QCOMPARE(prompts->lastTitle(), QString("No hay palabras disponibles"));
    QCOMPARE(prompts->lastText(),
             QString("La configuración actual de letras y categorías hace que la lista de "
                     "palabras disponibles esté vacía. Por favor revise su selección."));
    // No done emission, and the dialog stays open so the user can correct the selection.
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog->isVisible());
    // What was written stays written and loaded.
    QCOMPARE(storedRows(user.id), QStringList({QString("category=%1").arg(empty), "show-order=0"}));
    QCOMPARE(config.categoryIds, QString::number(empty));

    // Adding ANIMALES makes "abeja" available. The second save then succeeds without a new prompt,
    // so the prompt count stays at 1.
    entry(dialog.get(), "categoriesList", "ANIMALES")->setCheckState(Qt::Checked);
    dialog->slotDoIt();
    QCOMPARE(done.count(), 1);
    QCOMPARE(prompts->prompts.size(), 1);
}

void TestConfigWidget::cancelWritesNothingButReportsDone()
{
    config.insert("letter", letterA, user.id);
    // Snapshot taken before the dialog exists, so any write made by cancel would show up as a
    // difference.
    const QStringList before = storedRows(user.id);
    auto dialog = makeDialog();
    QSignalSpy done(dialog.get(), &ConfigWidget::done);
    dialog->show();
    // Marks all letters, so there is an unsaved change that cancel has to discard.
    click(dialog.get(), "checkLettersButton");
    click(dialog.get(), "cancelButton");
    QCOMPARE(storedRows(user.id), before);
    // Cancel also emits done exactly once and hides the dialog.
    QCOMPARE(done.count(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestConfigWidget::markAllAndUnmarkAllChangeOnlyTheirList()
{
    auto dialog = makeDialog();
    // Each mark or unmark button changes only its own list; the other list is checked after every
    // click.
    click(dialog.get(), "checkLettersButton");
    QCOMPARE(checkedEntries(dialog.get(), "lettersList"), QStringList({"A", "B", "C"}));
    QCOMPARE(checkedEntries(dialog.get(), "categoriesList"), QStringList());
    click(dialog.get(), "checkCategoriesButton");
    QCOMPARE(checkedEntries(dialog.get(), "categoriesList"), QStringList({"ANIMALES", "VACIA"}));
    click(dialog.get(), "uncheckLettersButton");
    QCOMPARE(checkedEntries(dialog.get(), "lettersList"), QStringList());
    // Unmarking letters must leave both categories ticked.
    QCOMPARE(checkedEntries(dialog.get(), "categoriesList").size(), 2);
    click(dialog.get(), "uncheckCategoriesButton");
    QCOMPARE(checkedEntries(dialog.get(), "categoriesList"), QStringList());
}

void TestConfigWidget::letterDeletedMeanwhileIsNotWritten()
{
    auto dialog = makeDialog();
    click(dialog.get(), "checkLettersButton");
    // The letter row is deleted after the list was built, so the dialog still shows C ticked.
    QVERIFY(TestDatabase::exec(QString("DELETE FROM letter WHERE id = %1").arg(letterC)));
    dialog->slotDoIt();
    // The save checks each id against the letter table, so only A and B are written.
    QCOMPARE(storedRows(user.id),
             QStringList({QString("letter=%1").arg(letterA), QString("letter=%1").arg(letterB),
                          "show-order=0"}));
}

void TestConfigWidget::letterStoredTwiceIsWrittenOnce()
{
    config.insert("letter", letterB, user.id);
    // Two identical rows for letter B in the stored settings.
    config.insert("letter", letterB, user.id);
    auto dialog = makeDialog();
    // The list still has three entries; the duplicate row neither adds an entry nor ticks anything
    // else.
    QCOMPARE(list(dialog.get(), "lettersList")->count(), 3);
    QCOMPARE(checkedEntries(dialog.get(), "lettersList"), QStringList({"B"}));
    dialog->slotDoIt();
    // The duplicate collapses to a single row on save.
    QCOMPARE(storedRows(user.id), QStringList({QString("letter=%1").arg(letterB), "show-order=0"}));
}

void TestConfigWidget::theMainWindowsLetterStaysValid()
{
    // The main window holds a letter drawn from the shared list while the dialog is open.
    letterList.loadRandom(&config, &language, true);
    letterList.reset();
    // The pointer the main window would hold while the dialog is open.
    Letter::Letter *drawn = letterList.next();
    QVERIFY(drawn);
    const QString name = drawn->name;
    auto dialog = makeDialog();
    dialog->slotDoIt();
    // After the save the shared list still holds one letter, and its first entry is the very same
    // object with an unchanged name.
    QCOMPARE(letterList.count(), 1);
    letterList.reset();
    QCOMPARE(letterList.next(), drawn);
    QCOMPARE(drawn->name, name);
}

void TestConfigWidget::failedSaveKeepsThePreviousSettings_data()
{
    // refusedKey names the key whose insert the trigger aborts: either the first row written or
    // show-order, the last one.
    QTest::addColumn<QString>("refusedKey");
    QTest::newRow("a letter row refused") << "letter";
    QTest::newRow("the last row refused") << "show-order";
}

void TestConfigWidget::failedSaveKeepsThePreviousSettings()
{
    QFETCH(QString, refusedKey);
    // Stored directly and then loaded into config, so that the previous settings are in both the
    // table and the Config object.
    TestDatabase::setSwitch("letter", letterA, user.id);
    TestDatabase::setSwitch("show-order", 3, user.id);
    config.load(user.id);
    const QStringList before = storedRows(user.id);
    // A SQLite trigger that aborts any insert of the chosen key, making that single statement fail
    // during the save.
    QVERIFY(TestDatabase::exec("CREATE TRIGGER refuse BEFORE INSERT ON config WHEN NEW.key = '"
                               + refusedKey + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto dialog = makeDialog();
    QSignalSpy done(dialog.get(), &ConfigWidget::done);
    dialog->show();
    entry(dialog.get(), "lettersList", "B")->setCheckState(Qt::Checked);
    click(dialog.get(), "acceptButton");

    // Rows are unchanged even when the refusal comes at the last row, so the earlier deletes and
    // inserts of the same save do not remain.
    QCOMPARE(storedRows(user.id), before);
    // config still holds the previous selection (only A), not the B ticked in the dialog.
    QCOMPARE(config.letterIds, QString::number(letterA));
    QCOMPARE(prompts->prompts.size(), 1);
    QCOMPARE(prompts->lastText(),
             QString("La configuración no se ha guardado; se mantiene la anterior."));
    // A failed save does not emit done and leaves the dialog open.
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog->isVisible());
}

void TestConfigWidget::dialogKeepsNoPointerToTheUser()
{
    auto owned = std::make_unique<User::User>(user);
    // Built from a User that is destroyed before the accept, unlike the fixture's user used
    // elsewhere.
    ConfigWidget dialog(owned.get(), &language, &letterList, &categoryList, &config);
    owned.reset(); // the main window chose someone else meanwhile
    click(&dialog, "acceptButton");
    // The rows land under the id that user had when the dialog was built.
    QCOMPARE(storedRows(user.id), QStringList({"show-order=0"}));
}

void TestConfigWidget::reviewIsOnForNewUsersAndKeptWhenTurnedOff()
{
    auto dialog = makeDialog();
    auto *review = dialog->findChild<QCheckBox *>("reviewBox");
    QVERIFY(review);
    QCOMPARE(review->text(), QString("Repasar las palabras falladas"));
    // A user with no stored row gets the review box ticked.
    QVERIFY(review->isChecked());
    review->setChecked(false);
    dialog->slotDoIt();
    // Turning it off writes review-missed=0, after show-order.
    QCOMPARE(storedRows(user.id), QStringList({"show-order=0", "review-missed=0"}));

    // Reassigning the unique_ptr destroys the first dialog and builds a new one from the stored
    // rows.
    dialog = makeDialog();
    review = dialog->findChild<QCheckBox *>("reviewBox");
    QVERIFY(!review->isChecked());
    review->setChecked(true);
    dialog->slotDoIt();
    // On again is the default: no row is left.
    QCOMPARE(storedRows(user.id), QStringList({"show-order=0"}));
    // A third dialog reads the absence of the row as on.
    QVERIFY(makeDialog()->findChild<QCheckBox *>("reviewBox")->isChecked());
}

void TestConfigWidget::supportsPageShowsAndSavesTheChildsSupports()
{
    auto dialog = makeDialog();
    auto *tries = dialog->findChild<QSpinBox *>("triesBox");
    auto *hint2 = dialog->findChild<QComboBox *>("hint2Box");
    auto *sign = dialog->findChild<QComboBox *>("signSpeedBox");
    auto *repeats = dialog->findChild<QSpinBox *>("repeatsBox");
    auto *mirror = dialog->findChild<QCheckBox *>("mirrorBox");
    auto *pace = dialog->findChild<QSpinBox *>("handsPaceBox");
    auto *hold = dialog->findChild<QSpinBox *>("revealHoldBox");
    QVERIFY(tries && hint2 && sign && repeats && mirror && pace && hold);
    // A child nobody set up: the plain behaviour.
    QCOMPARE(tries->value(), 3);
    QCOMPARE(hint2->currentData().toInt(), int(Supports::Arrow));
    QCOMPARE(sign->currentText(), QString("100 %"));
    QCOMPARE(repeats->value(), 1);
    QVERIFY(!mirror->isChecked());
    QCOMPARE(pace->value(), 800);
    QCOMPARE(hold->value(), 2500);
    // supports() collects the page's widget values into a Supports that compares equal to the
    // default one.
    QCOMPARE(dialog->supports(), Supports());
    // A freshly built dialog reports no change until a widget is edited.
    QVERIFY(!dialog->isModified());

    tries->setValue(1);
    hint2->setCurrentIndex(hint2->findData(int(Supports::HandShape)));
    // The sign-speed combo uses the percentage as item data, so findData(50) selects the 50 %
    // entry.
    sign->setCurrentIndex(sign->findData(50));
    mirror->setChecked(true);
    pace->setValue(2000);
    QVERIFY(dialog->isModified());
    dialog->show();
    click(dialog.get(), "acceptButton");
    QVERIFY(!dialog->isVisible());
    QVERIFY(prompts->prompts.isEmpty());

    const Supports stored = Supports::load(&config, user.id);
    QCOMPARE(stored.triesBeforeReveal, 1);
    // hintAfter(2) returns the hint chosen in hint2Box.
    QCOMPARE(stored.hintAfter(2), int(Supports::HandShape));
    QCOMPARE(stored.signSpeed, 50);
    QVERIFY(stored.mirrorSign);
    QCOMPARE(stored.handsPace, 2000);
    // Of the rows whose text contains "sign", only the two non-default values are stored,
    // sign-speed before mirror-sign.
    QCOMPARE(storedRows(user.id).filter("sign").join(','), QString("sign-speed=50,mirror-sign=1"));

    // Shown again as stored; the defaults button brings the plain behaviour back.
    auto again = makeDialog();
    // A new dialog shows what was stored.
    QCOMPARE(again->supports(), stored);
    again->findChild<QPushButton *>("supportsDefaultsButton")->click();
    // The defaults button resets the widgets only in this dialog; the result compares equal to
    // Supports().
    QCOMPARE(again->supports(), Supports());
}

void TestConfigWidget::unsavedChangesAreOfferedBeforeClosing_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("answer"); // "&Si": save them
    // asked: whether the "Cambios sin guardar" question appears. saved: whether the change reaches
    // the database.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("saved");

    // With no change the queued answer is never used and nothing is stored.
    QTest::newRow("nothing changed: no question") << false << true << false << false;
    QTest::newRow("kept") << true << true << true << true;
    QTest::newRow("dropped") << true << false << true << false;
}

void TestConfigWidget::unsavedChangesAreOfferedBeforeClosing()
{
    QFETCH(bool, change);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, saved);
    // Queued before the close, so the question, if asked, takes this answer.
    prompts->answers = {answer};
    auto dialog = makeDialog();
    dialog->show();
    if (change) {
        entry(dialog.get(), "lettersList", "B")->setCheckState(Qt::Checked);
        // Changes both a letter tick and a supports value, so one answer has to save or drop both
        // kinds of setting.
        dialog->findChild<QSpinBox *>("repeatsBox")->setValue(3);
    }
    // The window's close button, or the child changing (the window asks the same).
    QVERIFY(dialog->close());
    QCOMPARE(prompts->titles().contains("Cambios sin guardar"), asked);
    if (asked)
        QCOMPARE(prompts->lastText(),
                 QString("La configuración de Ana tiene cambios sin guardar. ¿Desea guardarlos?"));
    QCOMPARE(storedRows(user.id).contains(QString("letter=%1").arg(letterB)), saved);
    // videoRepeats is 3 only when the answer saved the change; otherwise the default 1 is still
    // loaded.
    QCOMPARE(Supports::load(&config, user.id).videoRepeats, saved ? 3 : 1);

    // Cancelar drops them without a question.
    prompts->prompts.clear();
    auto other = makeDialog();
    other->show();
    other->findChild<QSpinBox *>("repeatsBox")->setValue(2);
    // The cancel button closes without a question and discards the change to 2, so videoRepeats
    // keeps the value from the first part.
    click(other.get(), "cancelButton");
    QVERIFY(prompts->prompts.isEmpty());
    QCOMPARE(Supports::load(&config, user.id).videoRepeats, saved ? 3 : 1);
}

// Creates the application object the widgets need and runs every private slot of TestConfigWidget.
QTEST_MAIN(TestConfigWidget)
#include "tst_configwidget.moc"
