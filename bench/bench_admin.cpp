// The administrator at the size of a large school: 100 000 words over 30 letters (a folder
// each), 50 categories, one of them holding 27 700 words, and 1 000 000 attempt rows of 30
// children. Times each action a teacher takes: opening the window, expanding a letter,
// choosing a word, opening, saving and deleting it, a category's word list, deleting a letter
// of 3 333 words (the whole action and the records alone), and the former users' lookup.
// The tree is reached through its view only, so the same bench runs on any model.
//
// With --show it keeps the window on screen with 2 000 words, a letter expanded and a word
// chosen, beside a category's list, for a look, until closed or for the given seconds.
//
//   QT_QPA_PLATFORM=offscreen bench_admin [words] [attempt rows] [runs]
//   bench_admin --show [seconds]

#include "admin/admwindow.h"
#include "admin/categorywordwidget.h"
#include "admin/mediawidget.h"
#include "admin/prompts.h"
#include "benchdata.h"
#include "data/attemptstore.h"
#include "data/category.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "demodatabase.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <ctime>
#include <functional>

namespace {

// All report lines go through this one stream. main flushes it after the fill line so that line
// appears before the long timed part, and flushes again at the end.
QTextStream out(stdout);

// Each call of timed appends one entry to both lists, so wall and cpu always have the same length
// and are read side by side by median.
struct Timing
{
    QList<double> wall;
    QList<double> cpu;
};

// Holds the results keyed by action name. QMap iterates in key order, so order keeps the names in
// the order their actions first ran, and the report follows that order.
QMap<QString, Timing> timings;
QStringList order;

// Runs `action` and files its wall and CPU time under `name`.
void timed(const QString &name, const std::function<void()> &action)
{
    QElapsedTimer wall;
    wall.start();
    // Read after the wall clock starts and just before the action, so both figures cover the same
    // span; both differences are divided by 1e6 to report milliseconds.
    const qint64 cpu = BenchData::threadNanoseconds();
    action();
    // A name is added to order only on its first run; later runs of the same action just add to
    // its lists.
    if (!timings.contains(name))
        order << name;
    timings[name].wall << wall.nsecsElapsed() / 1e6;
    timings[name].cpu << (BenchData::threadNanoseconds() - cpu) / 1e6;
}

// Takes the list by value, so sorting leaves the stored lists as they were. It returns the element
// at size/2, which for an even count is the upper middle: three runs of 5, 9 and 7 ms give 7, and
// four sorted values a, b, c, d give c. An empty list gives -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Used for the category rows, for the modulo that spreads words over categories 2 to 50, and in
// the report line.
const int categories = 50;

// Words 1..words over letters L0..L29 (BenchData::letterOf); category 1 holds 28 of every 100
// words, and each word is also in one of the 49 others.
bool fillDatabase(int words, int attemptRows)
{
    QSqlDatabase db = QSqlDatabase::database();
    // Every insert of the fill runs in this one transaction and is committed on the last line, so
    // the rows are written in a single commit.
    db.transaction();
    BenchData::insertLetters();
    QSqlQuery query;
    query.prepare("INSERT INTO category (id, name, id_language) VALUES (?, ?, 1)");
    for (int i = 1; i <= categories; ++i) {
        query.addBindValue(i);
        // The number is zero-padded to two digits, so 7 becomes "CATEGORIA 07".
        query.addBindValue(QString("CATEGORIA %1").arg(i, 2, 10, QChar('0')));
        query.exec();
    }
    query.prepare("INSERT INTO word (id, name, fullName, image, sign, lips, id_letter) VALUES "
                  "(?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= words; ++i) {
        const QString name = QString("palabra%1").arg(i);
        query.addBindValue(i);
        query.addBindValue(name);
        query.addBindValue(name);
        query.addBindValue(name + ".png");
        query.addBindValue(name + "-senas.avi");
        query.addBindValue(name + "-labial.avi");
        query.addBindValue(BenchData::letterOf(i));
        // The word insert is the only one checked; a failure here ends the fill with false.
        if (!query.exec())
            return false;
    }
    query.prepare("INSERT INTO word_x_category (id_word, id_category) VALUES (?, ?)");
    for (int i = 1; i <= words; ++i) {
        // Picks the ids whose remainder by 100 is 0 to 27, that is 28 of every 100 ids, for
        // category 1.
        if (i % 100 < 28) {
            query.addBindValue(i);
            query.addBindValue(1);
            query.exec();
        }
        query.addBindValue(i);
        // 2 + i % 49 always falls in 2..50, never 1. For example, i = 49 gives 2 and i = 50 gives
        // 3, so every word is also in exactly one of the other categories.
        query.addBindValue(2 + i % (categories - 1));
        query.exec();
    }
    query.prepare("INSERT INTO user (id, name) VALUES (?, ?)");
    for (int user = 1; user <= 30; ++user) {
        query.addBindValue(user);
        query.addBindValue(QString("Niño %1").arg(user));
        query.exec();
    }
    // The record of 30 children, and a few rows of two children deleted with it kept.
    QList<int> rows(32, attemptRows / 32);
    // The row count is split into 32 equal shares by integer division. 1 000 000 gives 31 250 each
    // and no loss; other counts drop the remainder.
    if (!BenchData::insertAttempts(rows, words, BenchData::Media::Sign))
        return false;
    // Runs in the same transaction as the attempts. Afterwards the user table holds no id above
    // 30.
    query.exec("DELETE FROM user WHERE id > 30");
    return db.commit();
}

// Letter ids start at 1 and folder names at 0, so letter 2 maps to ".../L1". The tree names used
// in main follow the same shift.
QString letterFolder(const QString &lettersRoot, int letter)
{
    return lettersRoot + QString("/L%1").arg(letter - 1);
}

// A folder per word holding its picture; the three files only where the editor saves.
bool fillMedia(const QString &lettersRoot, int words)
{
    // Every letter folder is made first, so the plain mkdir below only has to create the one word
    // level.
    for (int letter = 1; letter <= 30; ++letter)
        QDir().mkpath(letterFolder(lettersRoot, letter));
    for (int i = 1; i <= words; ++i) {
        const QString name = QString("palabra%1").arg(i);
        const QString folder = letterFolder(lettersRoot, BenchData::letterOf(i)) + "/" + name;
        if (!QDir().mkdir(folder))
            return false;
        // Opening for writing creates the picture as an empty file; nothing is written, and the
        // file closes when it leaves scope.
        QFile file(folder + "/" + name + ".png");
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// Writes a one-byte file; if the open fails, nothing is written and nothing is reported.
void writeFile(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
}

// Lets the model load what it loads in the background, until `ready` or 60 s.
bool waitFor(const std::function<bool()> &ready)
{
    // Each pass hands the event loop at most 2 ms, so work the model queued can run between
    // checks. After 60 000 ms of wall time it gives up with false.
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// A linear scan of the parent's column-0 display text that re-reads rowCount on every pass. It
// returns an invalid index when no child has that text.
QModelIndex childNamed(QAbstractItemModel *model, const QModelIndex &parent, const QString &name)
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

// Counts the word rows of a 1-based letter id, giving -1 when the query yields no row. Expanding a
// letter waits until the tree shows this many children.
int wordsOf(int letter)
{
    QSqlQuery query;
    query.exec(QString("SELECT count(*) FROM word WHERE id_letter = %1").arg(letter));
    return query.next() ? query.value(0).toInt() : -1;
}

// Looks for the editor among the top-level widgets and returns the first visible MediaWidget, or
// nullptr when none is shown.
MediaWidget *shownEditor()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *editor = qobject_cast<MediaWidget *>(top); editor && editor->isVisible())
            return editor;
    }
    return nullptr;
}

// The window is owned here. tree points at its child named "mediaTree" and is valid only while
// window lives. model() asks the view each time, so it follows whichever model the view holds.
struct Window
{
    std::unique_ptr<AdmWindow> window;
    QTreeView *tree = nullptr;
    QAbstractItemModel *model() const { return tree->model(); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // With --show, the first argument is the flag and the second is the seconds to stay open;
    // otherwise they are the word and attempt counts.
    const bool show = args.value(0) == QLatin1String("--show");
    const int words = show ? 2000 : args.value(0, "100000").toInt();
    const int attemptRows = show ? 0 : args.value(1, "1000000").toInt();
    const int runs = args.value(2, "3").toInt();

    // The temporary folder serves as the application folder, so the database and the media it
    // resolves are removed with it when main returns.
    QTemporaryDir root;
    DataLocation::Folders folders;
    folders.appDir = root.path();
    DataLocation::setCurrent(DataLocation::resolve(folders));
    QDir().mkpath(root.path() + "/data");
    const QString path = root.path() + "/data/bd";
    if (!DemoDatabase::create(path)) {
        out << "cannot create " << path << "\n";
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE");
    db.setDatabaseName(path);
    db.open();
    QElapsedTimer fillTimer;
    fillTimer.start();
    if (!fillDatabase(words, attemptRows)) {
        out << "cannot fill " << path << "\n";
        return 1;
    }
    // Gathers SQLite statistics after the bulk fill, so the planner has them for every query timed
    // below.
    QSqlQuery("ANALYZE").exec();
    Language::Language language;
    language.loadById(1);
    const QString lettersRoot = language.mediaPath() + "Letras";
    if (!fillMedia(lettersRoot, words)) {
        out << "cannot fill " << lettersRoot << "\n";
        return 1;
    }
    out << QString("%1 words (a folder each), %2 categories, %3 attempt rows written in %4 s\n")
               .arg(words)
               .arg(categories)
               .arg(attemptRows)
               .arg(fillTimer.elapsed() / 1000.0, 0, 'f', 1);
    out.flush();

    Letter::LetterList letterList;
    Word::WordList wordList;
    Category::CategoryList categoryList;
    if (show) {
        // The window and list live on main's stack until app.exec returns, so they stay shown
        // until the timer or the user quits.
        AdmWindow window(&letterList, &wordList, &categoryList);
        window.setLanguage(&language);
        window.show();
        auto *tree = window.findChild<QTreeView *>("mediaTree");
        const QModelIndex letter = childNamed(tree->model(), tree->rootIndex(), "L1");
        tree->expand(letter);
        // Waits for at least one word before taking row 3, the fourth child of L1.
        waitFor([&] { return tree->model()->rowCount(letter) > 0; });
        const QModelIndex word = tree->model()->index(3, 0, letter);
        tree->setCurrentIndex(word);
        tree->scrollTo(word);
        Category::Category big;
        big.loadById(1);
        CategoryWordWidget list(&wordList, &big);
        list.move(window.geometry().right() - 300, 40);
        list.show();
        QTimer::singleShot(args.value(1, "60").toInt() * 1000, &app, &QApplication::quit);
        return app.exec();
    }
    // Answers every prompt with true, so no dialog waits for a click inside a timed action; the
    // handler is cleared just before main returns.
    Prompts::setHandler(
        [](Prompts::Kind, QWidget *, const QString &, const QString &, QString *) { return true; });

    timed("recovery of the whole tree (WordSave::recoverAll)",
          [&] { WordSave::recoverAll(lettersRoot); });

    for (int run = 0; run < runs; ++run) {
        // Each run works on its own letter: L1, L2 and L3 for three runs. The word deleted in one
        // run is therefore never looked for in another.
        const int letter = 2 + run;
        const QString letterName = QString("L%1").arg(letter - 1);
        const int letterWords = wordsOf(letter);
        // The word this run edits and deletes, one of the letter (BenchData::letterOf).
        const int wordId = letter - 1 + 30 * 10;
        const QString wordName = QString("palabra%1").arg(wordId);
        const QString wordFolder = letterFolder(lettersRoot, letter) + "/" + wordName;
        // Gives this word the two video files that fillMedia leaves out, so all three files named
        // in its row exist when it is saved.
        writeFile(wordFolder + "/" + wordName + "-senas.avi");
        writeFile(wordFolder + "/" + wordName + "-labial.avi");

        Window w;
        timed("open the administrator (letters listed)", [&] {
            w.window = std::make_unique<AdmWindow>(&letterList, &wordList, &categoryList);
            w.window->setLanguage(&language);
            w.window->show();
            w.tree = w.window->findChild<QTreeView *>("mediaTree");
            // The wait is inside the timing, so the figure includes loading all 30 letters, not
            // just building the window.
            waitFor([&] { return w.model()->rowCount(w.tree->rootIndex()) >= 30; });
        });
        QModelIndex letterIndex;
        timed("expand a letter (its words listed)", [&] {
            letterIndex = childNamed(w.model(), w.tree->rootIndex(), letterName);
            w.tree->setCurrentIndex(letterIndex);
            w.window->slotLetterClicked(letterIndex);
            w.tree->expand(letterIndex);
            waitFor([&] {
                // Keeps asking for more while the model reports more to fetch, so a model that
                // loads in batches continues. The wait ends when the row count reaches the count
                // from the database.
                if (w.model()->canFetchMore(letterIndex))
                    w.model()->fetchMore(letterIndex);
                return w.model()->rowCount(letterIndex) >= letterWords;
            });
        });
        // Kept as a lambda because it runs twice: once timed, and again before the delete so the
        // word is found anew in the tree the save refreshed.
        const auto clickWord = [&] {
            const QModelIndex wordIndex = childNamed(w.model(), letterIndex, wordName);
            w.tree->setCurrentIndex(wordIndex);
            w.window->slotLetterClicked(wordIndex);
        };
        timed("choose a word in the tree", clickWord);
        MediaWidget *editor = nullptr;
        timed("open a word (the editor shown)", [&] {
            w.window->slotEditLetter();
            editor = shownEditor();
        });
        // Without an editor the save and delete cannot run, so the bench stops with status 1 and
        // prints no figures.
        if (!editor) {
            out << "no editor for " << wordName << "\n";
            return 1;
        }
        timed("save a word (unchanged, the tree refreshed)", [&] {
            editor->slotDoIt();
            // Handling events inside the timing counts the refresh the save queued; the call after
            // it drains what is left outside any timing.
            QCoreApplication::processEvents();
        });
        QCoreApplication::processEvents();
        clickWord();
        timed("delete a word (record, folder, tree refreshed)", [&] {
            w.window->slotDeleteLetter();
            QCoreApplication::processEvents();
        });
        timed("the tree read again (slotTabs(0): letters, the expanded letter)",
              [&] { w.window->slotTabs(0); });
        // The window itself is destroyed when w leaves scope at the end of the iteration.
        w.window->close();
    }
    // Opening less the recovery of the whole tree, which setLanguage runs first.
    for (int run = 0; run < runs; ++run) {
        // No setLanguage here, so this figure leaves out the recovery and tree load that the
        // opening above includes.
        timed("the administrator built and shown (no language yet)", [&] {
            AdmWindow window(&letterList, &wordList, &categoryList);
            window.show();
            QCoreApplication::processEvents();
        });
    }

    Category::Category big;
    // Category 1 is the one fillDatabase gives 28 of every 100 words.
    big.loadById(1);
    for (int run = 0; run < runs; ++run) {
        timed("a category's word list (27 700 words)", [&] {
            CategoryWordWidget list(&wordList, &big);
            list.show();
            QCoreApplication::processEvents();
        });
    }

    {
        Window w;
        w.window = std::make_unique<AdmWindow>(&letterList, &wordList, &categoryList);
        w.window->setLanguage(&language);
        w.window->show();
        w.tree = w.window->findChild<QTreeView *>("mediaTree");
        waitFor([&] { return w.model()->rowCount(w.tree->rootIndex()) >= 30; });
        // The tree name L9 is letter id 10 under the shift of letterFolder, which is why wordsOf
        // reads 10.
        const QModelIndex letterIndex = childNamed(w.model(), w.tree->rootIndex(), "L9");
        const int letterWords = wordsOf(10);
        timed(QString("delete a letter of %1 words (records, folders, tree)").arg(letterWords),
              [&] {
                  w.tree->setCurrentIndex(letterIndex);
                  w.window->slotLetterClicked(letterIndex);
                  w.window->slotDeleteLetter();
                  QCoreApplication::processEvents();
              });
    }
    {
        // Only the records go, through the letter itself; its folder L11 and the tree are not
        // touched.
        Letter::Letter letter;
        letter.loadById(12);
        const int letterWords = wordsOf(12);
        timed(QString("delete a letter of %1 words (records only)").arg(letterWords),
              [&] { letter.removeWithWords(); });
    }
    // The parts of the actions above that walk folders, for the figures' sake.
    for (int run = 0; run < runs; ++run)
        timed(QString("recovery of one letter of %1 words (WordSave::recoverLetter)")
                  .arg(wordsOf(14)),
              [&] { WordSave::recoverLetter(letterFolder(lettersRoot, 14)); });
    {
        // setLanguage runs outside the timing, so only the removal of folder L14, the folder of
        // letter 15, is measured.
        AdmWindow window(&letterList, &wordList, &categoryList);
        window.setLanguage(&language);
        timed(QString("a letter's folder of %1 words removed (AdmWindow::removeDirectory)")
                  .arg(wordsOf(15)),
              [&] { window.removeDirectory(letterFolder(lettersRoot, 15)); });
    }
    // Reads over the attempt rows written by fillDatabase, a million by default.
    for (int run = 0; run < runs; ++run)
        timed("former users (AttemptStore::formerUsers)", [] { AttemptStore::formerUsers(); });

    out << QString("%1 words, %2 attempt rows; median of %3 runs (one for the deletes of "
                   "letters)\n")
               .arg(words)
               .arg(attemptRows)
               .arg(runs);
    for (const QString &name : order) {
        // A width of -60 pads the name on the right; each median is 8 wide with one decimal.
        out << QString("%1 %2 ms wall, %3 ms CPU\n")
                   .arg(name + ":", -60)
                   .arg(median(timings[name].wall), 8, 'f', 1)
                   .arg(median(timings[name].cpu), 8, 'f', 1);
    }
    out.flush();
    Prompts::setHandler(nullptr);
    return 0;
}
