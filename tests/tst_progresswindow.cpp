/*
 * Drives the progress window against a fresh test database that init fills with two letters, three
 * words and two children: the child in ana has attempts spread over four days, and luis has none.
 * Each test builds a ProgressWindow and loads a child with showUser or the constructor. It then
 * reads the window's widgets through ProgressWindowTestAccess and the column helper, and compares
 * table cells, support rows, chart points and summary text with counts worked out from the
 * recorded attempts. Other tests cover CSV and PDF export, a removed child whose record was kept,
 * and opening the window from AdmWindow.
 */
#include "testdatabase.h"

#include "admin/admwindow.h"
#include "admin/progresswindow.h"
#include "data/attemptstore.h"
#include "data/category.h"
#include "data/itemresult.h"
#include "data/letter.h"
#include "data/progressreport.h"
#include "data/user.h"
#include "data/word.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXYSeries>
#include <QtTest>

namespace {

// Stores one finished item for a user through AttemptStore and marks the test failed if the store
// refuses it. The start is set 15 seconds before finished, so every fixture item lasts 15 seconds.
void record(int user, int activity, int letter, int word, int wrong, bool revealed,
            const QStringList &media, const QDateTime &finished)
{
    ItemResult result;
    result.activity = activity;
    result.letterId = letter;
    result.wordId = word;
    // Every item of the fixture was answered (or only seen, in a presentation).
    result.answered = activity != 20 && activity != 22 && activity != 24;
    result.wrongAnswers = wrong;
    result.revealed = revealed;
    result.media = media;
    result.startedAt = finished.addSecs(-15);
    result.finishedAt = finished;
    QVERIFY(AttemptStore::record(user, result));
}

// Returns the display text of one column, row by row, in the order the view's model holds now. It
// therefore reflects any earlier sortByColumn, and works for both the QTableView and the
// QTableWidget tables.
QStringList column(QAbstractItemView *table, int col)
{
    QStringList values;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, col).data().toString();
    return values;
}

} // namespace

// Reads the window's inner widgets straight from its members, so tests can check what is shown. It
// keeps a plain pointer and must not outlive the window.
class ProgressWindowTestAccess
{
public:
    explicit ProgressWindowTestAccess(ProgressWindow *window) : w(window) { }
    QTableView *words() const { return w->wordsTable; }
    QTableWidget *letters() const { return w->lettersTable; }
    QTableWidget *supports() const { return w->supportsTable; }
    QChartView *chart() const { return w->chartView; }
    QLabel *summary() const { return w->summaryLabel; }
    QComboBox *users() const { return w->userBox; }
    QPushButton *csv() const { return w->csvButton; }

private:
    ProgressWindow *w;
};

class TestProgressWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsWordsLettersSupportsAndDays();
    void wordTableSortsNumbersAsNumbers();
    void childWithoutRecordShowsAMessage();
    void recordKeptAfterDeletingTheChildIsListed();
    void exportsCsvAndPdf();
    void administratorOpensProgress();
    void supportsTheChildNeededAreShown();

private:
    // Recreated in init and dropped in cleanup, so each test starts from the same fixture and
    // changes such as removing a child do not carry over.
    std::unique_ptr<TestDatabase> db;
    // Ids the database gave the two children in init. Luis has no attempts unless a test records
    // some.
    int ana = 0, luis = 0;
};

void TestProgressWindow::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->isOpen());
    TestDatabase::addLanguage("Español");
    const int a = TestDatabase::addLetter("A");
    const int n = TestDatabase::addLetter("Ñ");
    const int arbol = TestDatabase::addWord("árbol", a);
    const int ajo = TestDatabase::addWord("ajo", a);
    const int nandu = TestDatabase::addWord("ñandú", n);
    User::User user;
    // The semicolon and quotes force the CSV export to quote the name and double its inner quotes.
    user.name = "Begoña; \"Bego\"";
    QVERIFY(user.save());
    ana = user.id;
    User::User other;
    other.name = "Luis";
    QVERIFY(other.save());
    luis = other.id;

    // Three days: 1 of 2 right, then 2 of 3, then 3 of 3.
    const QDate first(2025, 3, 10);
    // Day 1: árbol with one wrong answer and ajo right at once, so 1 of 2 are right at the first
    // try, which is the chart's 50.
    record(ana, 21, a, arbol, 1, false, {"sign"}, QDateTime(first, QTime(9, 0)));
    record(ana, 21, a, ajo, 0, false, {"sign"}, QDateTime(first, QTime(9, 1)));
    // Day 2: árbol revealed after three wrong answers, plus twelve clean tries of ajo, so 12 of 13
    // are right and the chart rounds this to 92. Ajo ends with 13 tries, all right the first time.
    record(ana, 23, a, arbol, 3, true, {"lips"}, QDateTime(first.addDays(1), QTime(9, 0)));
    for (int i = 0; i < 12; ++i)
        record(ana, 30, a, ajo, 0, false, {}, QDateTime(first.addDays(1), QTime(10, i)));
    // Three days after the first, which leaves one empty day, so the chart has three points: one
    // right answer of ñandú, then a presentation (activity 24) that counts as seen but not as a
    // try.
    record(ana, 25, n, nandu, 0, false, {"hands", "flus"},
           QDateTime(first.addDays(3), QTime(9, 0)));
    record(ana, 24, n, nandu, 0, false, {"hands"}, QDateTime(first.addDays(3), QTime(9, 5)));
}

void TestProgressWindow::cleanup()
{
    db.reset();
}

void TestProgressWindow::showsWordsLettersSupportsAndDays()
{
    ProgressWindow window;
    ProgressWindowTestAccess access(&window);
    QVERIFY(window.showUser(ana));
    QCOMPARE(access.users()->currentText(), QString("Begoña; \"Bego\""));

    QTableView *words = access.words();
    QCOMPARE(words->model()->rowCount(), 3);
    // Sorting first fixes the row order that the column comparisons below depend on.
    words->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(column(words, 0), QStringList({"ajo", "árbol", "ñandú"}));
    QCOMPARE(column(words, 2), QStringList({"13", "2", "1"})); // tries
    QCOMPARE(column(words, 3), QStringList({"13", "0", "1"})); // right at the first try
    QCOMPARE(column(words, 4), QStringList({"0", "1", "0"})); // revealed
    QCOMPARE(column(words, 5), QStringList({"0", "0", "1"})); // seen in a presentation
    // The last time of ñandú is that of the unanswered presentation at 09:05, so presentations
    // also move this time.
    QCOMPARE(column(words, 6).last(), QString("2025-03-13 09:05"));

    QTableWidget *letters = access.letters();
    QCOMPARE(column(letters, 0), QStringList({"A", "Ñ"}));
    // Letter A adds ajo's 13 tries to árbol's 2. 13 right of 15 is 86.7, shown rounded as 87.
    QCOMPARE(column(letters, 2), QStringList({"15", "1"}));
    QCOMPARE(column(letters, 3), QStringList({"87", "100"})); // 13 of 15

    QTableWidget *supports = access.supports();
    QStringList supportRows;
    for (int row = 0; row < supports->rowCount(); ++row)
        supportRows << supports->item(row, 0)->text() + "=" + supports->item(row, 1)->text() + "/"
                + supports->item(row, 2)->text();
    // The second number fits the share of counted items with a wrong answer: sign video covered
    // árbol (1 wrong) and ajo (none), giving 50; lip reading covered only árbol, giving 100; hands
    // and Flus count ñandú once, without its presentation, at 0.
    QCOMPARE(supportRows,
             QStringList({"Video de señas=2/50", "Video de lectura labial=1/100",
                          "Deletreo con las manos=1/0", "Imágenes Flus=1/0"}));

    // The chart has one point per day with answers, in per cent.
    const QList<QAbstractSeries *> series = access.chart()->chart()->series();
    QVERIFY(!series.isEmpty());
    auto *line = qobject_cast<QXYSeries *>(series.first());
    QVERIFY(line);
    QCOMPARE(line->count(), 3);
    QCOMPARE(line->at(0).y(), 50.0);
    QCOMPARE(qRound(line->at(1).y()), 92); // 12 of 13
    QCOMPARE(line->at(2).y(), 100.0);
    // X grows with the date, so the points run in day order.
    QVERIFY(line->at(0).x() < line->at(1).x());
    QVERIFY(access.summary()->text().contains("3 palabras"));
}

void TestProgressWindow::wordTableSortsNumbersAsNumbers()
{
    ProgressWindow window;
    ProgressWindowTestAccess access(&window);
    QVERIFY(window.showUser(ana));
    access.words()->sortByColumn(2, Qt::DescendingOrder);
    // As text "2" would come before "13".
    QCOMPARE(column(access.words(), 2), QStringList({"13", "2", "1"}));
    // Ascending by tries puts ñandú, with 1, first.
    access.words()->sortByColumn(2, Qt::AscendingOrder);
    QCOMPARE(column(access.words(), 0).first(), QString("ñandú"));
    // Words as in a dictionary: the accented á among the a, before the ñ.
    access.words()->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(column(access.words(), 0), QStringList({"ñandú", "árbol", "ajo"}));
}

void TestProgressWindow::childWithoutRecordShowsAMessage()
{
    ProgressWindow window;
    ProgressWindowTestAccess access(&window);
    // In this fixture Luis has no attempts, so the words table is empty and CSV export is
    // disabled.
    QVERIFY(window.showUser(luis));
    QCOMPARE(access.words()->model()->rowCount(), 0);
    QCOMPARE(access.summary()->text(),
             QString("Este alumno todavía no tiene actividades registradas."));
    QVERIFY(!access.csv()->isEnabled());
    // An unknown id makes showUser return false without leaving the window unusable.
    QVERIFY(!window.showUser(999));
    // Back to a child with a record, the tables fill again.
    QVERIFY(window.showUser(ana));
    QCOMPARE(access.words()->model()->rowCount(), 3);
}

void TestProgressWindow::recordKeptAfterDeletingTheChildIsListed()
{
    // Keep removes the child but leaves its attempts. The box then holds two entries, the second a
    // placeholder carrying the removed id, and that record can still be shown and exported.
    QVERIFY(User::UserList::remove(ana, User::UserList::Record::Keep));
    ProgressWindow window;
    ProgressWindowTestAccess access(&window);
    QCOMPARE(access.users()->count(), 2);
    QCOMPARE(access.users()->itemText(1), QString("Alumno eliminado (n.º %1)").arg(ana));
    QVERIFY(window.showUser(ana));
    QCOMPARE(access.words()->model()->rowCount(), 3);
    QVERIFY(access.csv()->isEnabled());
}

void TestProgressWindow::exportsCsvAndPdf()
{
    ProgressWindow window;
    QVERIFY(window.showUser(ana));
    QTemporaryDir dir;
    const QString csvPath = dir.filePath("progreso.csv");
    QVERIFY(window.exportCsv(csvPath));
    QFile csv(csvPath);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // The file must begin with the UTF-8 byte order mark, which is cut off before the rest is
    // split on CRLF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n", Qt::SkipEmptyParts);
    // One header line plus one line per word of the child.
    QCOMPARE(lines.size(), 4);
    // Fields are split by semicolons. Because the name contains one, it is quoted with its quotes
    // doubled. The ñandú row has 1 try, 1 right, 0 revealed, 1 presentation and its last time,
    // then two zeros and an empty last field for hints.
    QVERIFY2(lines.contains("\"Begoña; \"\"Bego\"\"\";ñandú;Ñ;1;1;0;1;2025-03-13 09:05;0;0;"),
             qPrintable(lines.join('\n')));

    const QString pdfPath = dir.filePath("progreso.pdf");
    QVERIFY(window.exportPdf(pdfPath));
    QFile pdf(pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    QVERIFY(pdf.size() > 1000);
    // Writing into a folder that does not exist makes exportCsv return false.
    QVERIFY(!window.exportCsv(dir.filePath("no/such/folder/x.csv")));
}

void TestProgressWindow::administratorOpensProgress()
{
    Letter::LetterList letterList;
    Word::WordList wordList;
    Category::CategoryList categoryList;
    // Empty lists are enough here; the test only needs the progress button.
    AdmWindow admin(&letterList, &wordList, &categoryList);
    // Both the button and the window are found by object name, so those names must stay as they
    // are.
    auto *button = admin.findChild<QPushButton *>("progressButton");
    QVERIFY(button);
    button->click();
    auto *window = admin.findChild<ProgressWindow *>("progressWindow");
    QVERIFY(window);
    // The window may appear some time after the click, so the check retries for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 15000);
    QCOMPARE(window->windowTitle(), QString("Progreso"));
    window->close();
    // Deleting it takes it out of admin's children, so the next findChild returns the newly opened
    // window and not this one.
    delete window;

    // The logged-in child, not the first of the list.
    admin.setCurrentUserId(luis);
    button->click();
    window = admin.findChild<ProgressWindow *>("progressWindow");
    QVERIFY(window);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 15000);
    QCOMPARE(window->userId(), luis);
    QCOMPARE(ProgressWindowTestAccess(window).users()->currentText(), QString("Luis"));
    window->close();
}

void TestProgressWindow::supportsTheChildNeededAreShown()
{
    // Luis: a hint of each kind, a slow video, an item left, and a day with no help at all.
    const QDate day(2025, 4, 1);
    // The ids are read back from the database because init's locals are gone. The word is the
    // lowest id under letter A.
    const int a = TestDatabase::scalar("SELECT id FROM letter WHERE name = 'A'").toInt();
    const int arbol = TestDatabase::scalar("SELECT id FROM word WHERE id_letter = "
                                           + QString::number(a) + " ORDER BY id LIMIT 1")
                          .toInt();
    // Like record, but each call sets hints, sign speed and answered. It always uses activity 21
    // with sign video, and each item lasts 10 seconds.
    const auto add = [&](int wrong, bool revealed, bool answered, const QList<int> &hints,
                         int signSpeed, const QDateTime &when) {
        ItemResult result;
        result.activity = 21;
        result.letterId = a;
        result.wordId = arbol;
        result.answered = answered;
        result.wrongAnswers = wrong;
        result.revealed = revealed;
        result.hints = hints;
        result.signSpeed = signSpeed;
        result.media = {"sign"};
        result.startedAt = when.addSecs(-10);
        result.finishedAt = when;
        QVERIFY(AttemptStore::record(luis, result));
    };
    // Day 1 has three helped items at speeds 50, 50 and 100, the last one left unanswered. Day 2
    // has two items right at once with no hints.
    add(2, false, true, {1, 2}, 50, QDateTime(day, QTime(9, 0)));
    add(1, true, true, {3}, 50, QDateTime(day, QTime(9, 1)));
    add(1, false, false, {1}, 100, QDateTime(day, QTime(9, 2)));
    add(0, false, true, {}, 100, QDateTime(day.addDays(1), QTime(9, 0)));
    add(0, false, true, {}, 100, QDateTime(day.addDays(1), QTime(9, 1)));

    // The constructor with a user id loads that child directly, without calling showUser.
    ProgressWindow window(nullptr, luis);
    ProgressWindowTestAccess access(&window);
    QCOMPARE(window.userId(), luis);
    QTableView *words = access.words();
    QCOMPARE(words->model()->rowCount(), 1);
    const auto cell
        = [words](int column) { return words->model()->index(0, column).data().toString(); };
    QCOMPARE(cell(2), QString("4")); // the item left is no try
    // Only the two day-2 items had no wrong answer.
    QCOMPARE(cell(3), QString("2"));
    QCOMPARE(cell(7), QString("1")); // right after help
    QCOMPARE(cell(8), QString("1")); // left
    // The left item's hint is counted here, which gives Flecha ×2, unlike the support table below.
    QCOMPARE(cell(9), QString("Flecha ×2, Forma de la mano ×1, Video de señas lento ×1"));

    QTableWidget *supports = access.supports();
    QStringList supportRows;
    for (int row = 0; row < supports->rowCount(); ++row)
        supportRows << supports->item(row, 0)->text() + "=" + supports->item(row, 1)->text() + "/"
                + supports->item(row, 2)->text() + "/" + supports->item(row, 3)->text();
    // Rows count only the four answered items. Sign video has 4 items: two with wrong answers (50)
    // and one revealed (25). The two at speed 50 both had wrong answers and one was revealed (100,
    // 50). Each hint row counts one answered item, because the use on the left item is dropped.
    QCOMPARE(supportRows,
             QStringList({"Video de señas=4/50/25", "Video de señas más lento=2/100/50",
                          "Pista: Flecha=1/100/0", "Pista: Forma de la mano=1/100/0",
                          "Pista: Video de señas lento=1/100/100"}));

    // The share with no help grows from 0 to 100 %.
    auto *line = qobject_cast<QXYSeries *>(access.chart()->chart()->series().first());
    QVERIFY(line);
    // Every day-1 item had help and no day-2 item did, hence 0 and then 100.
    QCOMPARE(line->count(), 2);
    QCOMPARE(line->at(0).y(), 0.0);
    QCOMPARE(line->at(1).y(), 100.0);
    QVERIFY(access.summary()->text().contains("1 dejadas sin respuesta"));
}

QTEST_MAIN(TestProgressWindow)
#include "tst_progresswindow.moc"
