/*
 * Qt Test suite for the administration side: the word editor dialog, the category dialogs, the
 * administration window with its letter tree, and backup and restore. Before each test, init
 * builds a fresh database, a media tree on disk and a prompt recorder, and cleanup destroys them
 * in reverse order. Tests call slots directly instead of clicking. The recorder records each
 * message box, supplies queued yes/no answers and chosen file paths, and is read back for titles
 * and texts. Each test then checks both the SQL rows and the files on disk. AdmWindowTestAccess
 * reads the window's members so tests can imitate tree clicks and inspect what is selected.
 */
#include "admin/admwindow.h"
#include "admin/categorywidget.h"
#include "admin/categorywordwidget.h"
#include "admin/lettertreemodel.h"
#include "admin/mediawidget.h"
#include "app/startup.h"
#include "data/backup.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/migrations.h"
#include "data/teacher.h"
#include "data/word.h"
#include "demodatabase.h"
#include "mediatreefixture.h"
#include "promptrecorder.h"
#include "testdatabase.h"
#include "testteacher.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>

// Reads the administration window's members directly so tests can see the tree model, the buttons
// and the current letter, word or category without going through the user interface.
class AdmWindowTestAccess
{
public:
    // Holds the window without owning it, so the window must outlive this object; every test
    // declares the window first for that reason.
    explicit AdmWindowTestAccess(AdmWindow *window) : w(window) { }
    LetterTreeModel *model() { return w->directoryModel; }
    QTreeView *tree() { return w->mediaTree; }
    QListWidget *categories() { return w->categoriesListWidget; }
    // The selected records are smart pointers; get() yields null when nothing of that kind is
    // chosen, which is how tests check that a selection was cleared.
    Letter::Letter *letter() { return w->selectedLetter.get(); }
    Word::Word *word() { return w->selectedWord.get(); }
    Category::Category *category() { return w->selectedCategory.get(); }
    QPushButton *addWord() { return w->addWordButton; }
    QPushButton *editWord() { return w->editWordButton; }
    QPushButton *deleteWord() { return w->deleteWordButton; }
    QPushButton *editCategory() { return w->editCategoryButton; }

    // A click on the folder at path, as the tree would deliver it.
    void click(const QString &path)
    {
        // The model maps an absolute folder path to its row, so a test can name a folder by path
        // and not by position.
        const QModelIndex index = w->directoryModel->index(path);
        // The current index is set first, so the view's current row already names the clicked
        // folder when the slot runs, as it would after a real click; tests that later read
        // currentIndex depend on this.
        w->mediaTree->setCurrentIndex(index);
        // Calling the slot directly stands in for the view's click signal, so no mouse events or
        // visible window are needed.
        w->slotLetterClicked(index);
    }

    // Non-owning pointer to the window passed to the constructor.
    AdmWindow *w;
};

namespace {

// Used both as the language record's name and as a folder name in the media tree, so every path
// the tests build includes this non-ASCII name.
const QString languageName = QStringLiteral("Español");

QString scalarText(const QString &statement)
{
    return TestDatabase::scalar(statement).toString();
}

int count(const QString &table, const QString &where = QString())
{
    // The where text is pasted into the SQL as it is, so callers quote and escape string values
    // themselves. Example: count("word", "id = 3") runs SELECT COUNT(*) FROM word WHERE id = 3,
    // and an empty where counts the whole table.
    return TestDatabase::scalar("SELECT COUNT(*) FROM " + table
                                + (where.isEmpty() ? QString() : " WHERE " + where))
        .toInt();
}

// The word editor the administrator has just shown: it has no parent.
MediaWidget *shownEditor()
{
    // The window creates its editor without a parent, so the editor is a top-level widget; the
    // loop keeps the last visible MediaWidget it meets and gives null when none is shown.
    MediaWidget *editor = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<MediaWidget *>(top); candidate && candidate->isVisible())
            editor = candidate;
    }
    return editor;
}

void setField(QDialog *dialog, const char *name, const QString &text)
{
    auto *field = dialog->findChild<QLineEdit *>(name);
    // A failing QVERIFY2 returns only from this helper; the failure is recorded, but the calling
    // test keeps running.
    QVERIFY2(field, name);
    field->setText(text);
}

QString field(QDialog *dialog, const char *name)
{
    auto *edit = dialog->findChild<QLineEdit *>(name);
    // A missing field gives a marker text rather than a null dereference, so the comparison that
    // follows fails with a readable value.
    return edit ? edit->text() : QStringLiteral("<missing>");
}

void tick(QDialog *dialog, const QString &entry, Qt::CheckState state)
{
    auto *list = dialog->findChild<QListWidget *>("categoriesList");
    // Exact matching against the category names shown in the dialog; exactly one item must match,
    // and on any other count the helper returns before changing a check state.
    const auto items = list->findItems(entry, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    items.first()->setCheckState(state);
}

} // namespace

// Each private slot is a test; the ones ending in _data supply rows, and the test of the same name
// runs once per row.
class TestAdmin : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Word editor.
    void addingWordCreatesFolderFilesRecordAndLinks();
    void newWordStartsWithEveryCategoryUnchecked();
    void jpegPictureIsPreviewedAndStoredWithMp4Videos();
    void letterFoldersAreListedInSpanishOrder();
    void editingFullNameRenamesFolderAndKeepsFiles();
    void replacingPictureDeletesTheOldFile_data();
    void replacingPictureDeletesTheOldFile();
    void shippedWordIsEditedAndDeletedInTheAccountOnly();
    void updatingWithoutChangesTouchesNoFileButRewritesLinks();
    void hostileFullNameIsRefusedAndChangesNothing_data();
    void hostileFullNameIsRefusedAndChangesNothing();
    void quotesInNamesAreStoredAsTyped();
    void emptyFieldKeepsDialogOpen();
    void missingChosenFileIsReportedBeforeAnyChange();
    void refusedRecordWriteUndoesFolderAndFiles_data();
    void refusedRecordWriteUndoesFolderAndFiles();
    void refusedUpdateRestoresFolderNameAndOldMedia();
    void fileChooserFillsOrEmptiesField();
    void renamingOntoAnotherWordFolderIsRefused();

    // Administration window.
    void buttonsFollowTheClickedFolderLevel();
    void folderReachedWithTheKeyboardIsTheOneEdited();
    void treeListsRecordsAndFoldersAndReadsWordsWhenExpanded();
    void renamedWordStaysChosenUnderItsNewName();
    void deletingWordRemovesRecordAndFolder_data();
    void deletingWordRemovesRecordAndFolder();
    void answeringNoRemovesNothingButForgetsSelection();
    void deletingWordWhoseFolderIsGoneStillRemovesRecord();
    void letterFolderWithoutRecordOffersAddButAddsNothing();
    void folderWithoutWordRecordDeletesOnlyThatFolder();
    void deletingLetterTakesItsWordsAndLinks();
    void refusedLetterDeleteLeavesRowsAndFolder();
    void stagingLeftoversNeverBlockADelete();
    void mountPointInsideAWordFolderIsNeverEntered();
    void folderThatIsItselfAMountIsRefused_data();
    void folderThatIsItselfAMountIsRefused();
    void newWordWithATakenFullNameIsRefused_data();
    void newWordWithATakenFullNameIsRefused();
    void renamingOntoARecordWithoutFolderIsRefused();
    void chosenFilesNeverCollide();
    void hiddenMediumNameIsStoredVisible();
    void backupRestoresUsersSettingsAndWords();
    void olderCopyIsUpgradedWhenRestored();
    void copyWithoutTeachersKeepsTheCurrentOnes_data();
    void copyWithoutTeachersKeepsTheCurrentOnes();
    void badCopyIsRefusedAndChangesNothing_data();
    void badCopyIsRefusedAndChangesNothing();
    void removalNeverFollowsSymbolicLinks();
    void removalRefusesFoldersOutsideLetters_data();
    void removalRefusesFoldersOutsideLetters();
    void hiddenFileKeepsFolderAndNamesIt();
    void wordAddedFromWindowAppearsInTree();
    void teachersChangesAreLoggedWithTheirName();
    void wordSaveWhoseLogLineFailsChangesNothing();

    // Categories.
    void categoryNamesAreStoredInCapitals_data();
    void categoryNamesAreStoredInCapitals();
    void emptyCategoryNameIsRefused();
    void categoriesTabListsAndDeletes();
    void categoryWordListShowsLinkedWordsByName();
    void categoryAddedFromWindowIsListed();

private:
    // Owned per test: created in init and released in cleanup, so no test sees another test's
    // database, folders or recorded prompts.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<MediaTreeFixture> tree;
    std::unique_ptr<PromptRecorder> prompts;
    // Loaded in init from the language row the database gives id 1; dialogs and windows keep a
    // pointer to it.
    Language::Language language;
    // The record of letter A, loaded anew in every init; tests build paths and SQL from its id.
    Letter::Letter letterA;
    // Shared lists handed to windows and dialogs by pointer, as the main program shares them;
    // tests check whether they were reloaded.
    Category::CategoryList categoryList;
    Word::WordList wordList;
    Letter::LetterList letterList;
    // Ids of the ANIMALES and COMIDA categories that init creates.
    int animals = 0;
    int food = 0;

    // A word "casa" under A with its folder, files and a link to animals.
    int addCasa();
    std::unique_ptr<MediaWidget> newWordDialog();
    void fillNewWord(MediaWidget *dialog, const QString &fullName);
};

void TestAdmin::init()
{
    db = std::make_unique<TestDatabase>();
    QVERIFY(db->isOpen());
    tree = std::make_unique<MediaTreeFixture>(languageName);
    prompts = std::make_unique<PromptRecorder>();
    // The language must be the first row, because the loadById call below asks for id 1.
    QCOMPARE(TestDatabase::addLanguage(languageName), 1);
    QVERIFY(language.loadById(1));
    const int a = TestDatabase::addLetter("A");
    TestDatabase::addLetter("B");
    // Only these two categories exist at the start, so tests expect a category count of 2.
    animals = TestDatabase::addCategory("ANIMALES");
    food = TestDatabase::addCategory("COMIDA");
    // Letters A and B each get a record and a folder, so a plain tree lists exactly A and B.
    tree->addLetterFolder("A");
    tree->addLetterFolder("B");
    // The member is reset before loading so no field left by the previous test survives a partial
    // load.
    letterA = Letter::Letter();
    QVERIFY(letterA.loadById(a));
}

void TestAdmin::cleanup()
{
    // shippedWordIsEditedAndDeletedInTheAccountOnly points the data location at temporary folders;
    // setting it back here keeps later tests from resolving paths there.
    DataLocation::setCurrent(DataLocation());
    // Logs out any teacher logged in by a test, so the next test writes change log lines without a
    // teacher name unless it logs in itself.
    TestTeacher::reset();
    // Released in the reverse order of creation: the recorder first, then the folders, then the
    // database.
    prompts.reset();
    tree.reset();
    db.reset();
}

int TestAdmin::addCasa()
{
    // The record links to ANIMALES only, so a fresh editor for it shows ANIMALES checked and
    // COMIDA unchecked.
    const int id = TestDatabase::addWord("casa", letterA.id);
    TestDatabase::link(id, animals);
    // Each file is written with its own name as contents, so a test can tell an untouched casa.png
    // from a replaced one by reading it.
    tree->addWordFolder("A", "casa", {"casa.png", "casa-senas.avi", "casa-labial.avi"});
    return id;
}

std::unique_ptr<MediaWidget> TestAdmin::newWordDialog()
{
    // A null word puts the editor in new-word mode; passing a loaded Word instead opens it for
    // editing that record.
    return std::make_unique<MediaWidget>(&language, &letterA, &categoryList, nullptr);
}

void TestAdmin::fillNewWord(MediaWidget *dialog, const QString &fullName)
{
    // The short name differs from the full name on purpose: the folder is named after the full
    // name, while prompts and log lines use the short name.
    setField(dialog, "nameField", "árbol");
    setField(dialog, "fullNameField", fullName);
    // Each source file is written outside the letters tree with the given contents, so a test can
    // tell a copied file from the original by content.
    setField(dialog, "imageField", tree->sourceFile("arbol.png", "png"));
    setField(dialog, "signField", tree->sourceFile("arbol-senas.avi", "sign"));
    setField(dialog, "lipsField", tree->sourceFile("arbol-labial.avi", "lips"));
}

void TestAdmin::addingWordCreatesFolderFilesRecordAndLinks()
{
    auto dialog = newWordDialog();
    QSignalSpy done(dialog.get(), &MediaWidget::done);
    dialog->show();
    fillNewWord(dialog.get(), "arbol grande");
    // Only COMIDA is ticked, so the new word must get exactly one link, to that category.
    tick(dialog.get(), "COMIDA", Qt::Checked);
    dialog->slotDoIt();

    // The word folder is named after the full name typed, not after the short name "árbol".
    const QString folder = tree->lettersRoot() + "/A/arbol grande";
    QCOMPARE(MediaTreeFixture::listTree(folder),
             QStringList({"arbol-labial.avi", "arbol-senas.avi", "arbol.png"}));
    QCOMPARE(MediaTreeFixture::readFile(folder + "/arbol-senas.avi"), QByteArray("sign"));
    QCOMPARE(count("word", "fullName = 'arbol grande'"), 1);
    const int id
        = TestDatabase::scalar("SELECT id FROM word WHERE fullName = 'arbol grande'").toInt();
    // The media columns hold bare file names, not paths; the folder is derived from the letter and
    // the full name.
    QCOMPARE(scalarText(QString("SELECT name || '|' || image || '|' || sign || '|' || lips || '|' "
                                "|| id_letter FROM word WHERE id = %1")
                            .arg(id)),
             QString("árbol|arbol.png|arbol-senas.avi|arbol-labial.avi|%1").arg(letterA.id));
    QCOMPARE(count("word_x_category", QString("id_word = %1").arg(id)), 1);
    QCOMPARE(
        count("word_x_category", QString("id_word = %1 AND id_category = %2").arg(id).arg(food)),
        1);
    QCOMPARE(prompts->lastTitle(), QString("Palabra creada."));
    QCOMPARE(prompts->lastText(), QString("La palabra arbol grande ha sido creada exitosamente."));
    // On success the editor emits done once and hides itself; refusals covered further on keep it
    // open with no done signal.
    QCOMPARE(done.count(), 1);
    QVERIFY(!dialog->isVisible());
    QVERIFY(dialog->word());
    QCOMPARE(dialog->word()->id, id);
}

void TestAdmin::jpegPictureIsPreviewedAndStoredWithMp4Videos()
{
    auto dialog = newWordDialog();
    auto *preview = dialog->findChild<QLabel *>("imagePreview");
    QVERIFY(preview);
    QVERIFY(preview->pixmap().isNull());
    QCOMPARE(preview->text(), QString("Sin vista previa"));

    const QString jpeg = tree->outsideDir() + "/arbol.jpg";
    // A picture of an odd size, so the preview must scale it; the check below only requires that
    // the shown pixmap is no wider than the label.
    QImage picture(351, 211, QImage::Format_RGB32);
    picture.fill(QColor(20, 160, 60));
    QVERIFY(picture.save(jpeg, "JPG"));
    fillNewWord(dialog.get(), "arbol");
    setField(dialog.get(), "imageField", jpeg);
    QVERIFY(!preview->pixmap().isNull());
    QVERIFY(preview->pixmap().width() <= preview->width());
    // Videos with mp4 and webm extensions are accepted and copied under their own names, as the
    // listing below shows.
    setField(dialog.get(), "signField", tree->sourceFile("arbol-senas.mp4", "sign"));
    setField(dialog.get(), "lipsField", tree->sourceFile("arbol-labial.webm", "lips"));
    dialog->slotDoIt();
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A/arbol"),
             QStringList({"arbol-labial.webm", "arbol-senas.mp4", "arbol.jpg"}));

    // A file that is not a picture empties the preview, even after a save.
    setField(dialog.get(), "imageField", tree->sourceFile("notes.txt", "not a picture"));
    QVERIFY(preview->pixmap().isNull());
}

void TestAdmin::letterFoldersAreListedInSpanishOrder()
{
    // The setting that decides how folder names compare is made through configureApplication; the
    // default locale is put back to C at the end so it does not reach later tests.
    Startup::configureApplication();
    for (const char *name : {"Ñ", "O", "N", "LL", "L"})
        tree->addLetterFolder(QString::fromUtf8(name));
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    const QModelIndex root = access.model()->index(tree->lettersRoot());
    const auto names = [&] {
        QStringList list;
        for (int row = 0; row < access.model()->rowCount(root); ++row)
            list << access.model()->fileName(access.model()->index(row, 0, root));
        return list;
    };
    // The model reads folders asynchronously, so the comparison is retried for up to 15 seconds.
    // The expected order puts LL right after L and Ñ between N and O.
    QTRY_COMPARE_WITH_TIMEOUT(names(), QString::fromUtf8("A B L LL N Ñ O").split(' '), 15000);
    QLocale::setDefault(QLocale::c());
}

void TestAdmin::newWordStartsWithEveryCategoryUnchecked()
{
    // An existing word linked to ANIMALES must not leak its ticks into a new word's list.
    addCasa();
    auto dialog = newWordDialog();
    auto *list = dialog->findChild<QListWidget *>("categoriesList");
    QCOMPARE(list->count(), 2);
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->checkState(), Qt::Unchecked);
    QCOMPARE(dialog->windowTitle(), QString("Palabra nueva"));
}

void TestAdmin::editingFullNameRenamesFolderAndKeepsFiles()
{
    const int id = addCasa();
    Word::Word word;
    QVERIFY(word.loadById(id));
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    // In edit mode the fields show the full paths of the stored files inside the word's folder.
    QCOMPARE(field(&dialog, "imageField"), tree->lettersRoot() + "/A/casa/casa.png");
    // Row 0 is ANIMALES, the category casa is linked to.
    QCOMPARE(dialog.findChild<QListWidget *>("categoriesList")->item(0)->checkState(), Qt::Checked);
    setField(&dialog, "fullNameField", "casa roja");
    // Only the full name changed; the save renames the folder and keeps every file and the stored
    // file names.
    dialog.slotDoIt();

    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/A/casa"));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A/casa roja"),
             QStringList({"casa-labial.avi", "casa-senas.avi", "casa.png"}));
    QCOMPARE(scalarText(QString("SELECT fullName || '|' || image FROM word WHERE id = %1").arg(id)),
             QString("casa roja|casa.png"));
    // The Word object handed to the dialog is updated too: its paths now point into the renamed
    // folder.
    QCOMPARE(word.imagePath(), tree->lettersRoot() + "/A/casa roja/casa.png");
    QCOMPARE(prompts->lastText(), QString("La palabra casa roja ha sido editada exitosamente."));
}

void TestAdmin::replacingPictureDeletesTheOldFile_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QStringList>("expectedFiles");
    // Choosing a picture with the stored name overwrites it; with another name the old file is
    // deleted, so the folder never holds two pictures.
    QTest::newRow("same name replaces the file")
        << "casa.png" << QStringList({"casa-labial.avi", "casa-senas.avi", "casa.png"});
    QTest::newRow("other name deletes the old one")
        << "casa2.png" << QStringList({"casa-labial.avi", "casa-senas.avi", "casa2.png"});
}

void TestAdmin::replacingPictureDeletesTheOldFile()
{
    QFETCH(QString, chosenName);
    QFETCH(QStringList, expectedFiles);
    const int id = addCasa();
    Word::Word word;
    QVERIFY(word.loadById(id));
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    // The recorder hands out queued file paths in order, one per call to a file chooser.
    prompts->files << tree->sourceFile(chosenName, "new picture");
    dialog.slotBrowseWordImage();
    dialog.slotDoIt();

    const QString folder = tree->lettersRoot() + "/A/casa";
    QCOMPARE(MediaTreeFixture::listTree(folder), expectedFiles);
    QCOMPARE(MediaTreeFixture::readFile(folder + "/" + chosenName), QByteArray("new picture"));
    QCOMPARE(scalarText(QString("SELECT image FROM word WHERE id = %1").arg(id)), chosenName);
}

void TestAdmin::shippedWordIsEditedAndDeletedInTheAccountOnly()
{
    // Installed: the fixture's tree is the shipped one, the account's folder starts empty.
    const int id = addCasa();
    QTemporaryDir folders;
    // Builds an installed layout in a temporary folder: share/data holding a database file,
    // share/media linked to the fixture tree, plus home and bin folders.
    QVERIFY(QDir().mkpath(folders.path() + "/share/data"));
    MediaTreeFixture::writeFile(folders.path() + "/share/data/bd", "shipped database");
    QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/media",
                        folders.path() + "/share/media"));
    QVERIFY(QDir().mkpath(folders.path() + "/home"));
    QVERIFY(QDir().mkpath(folders.path() + "/bin"));
    // From here on, paths resolve against these folders until cleanup resets the location.
    DataLocation::setCurrent(DataLocation::resolve(
        {folders.path() + "/bin", folders.path() + "/share", folders.path() + "/home", {}}));
    // Where changed media for this language is expected to land inside the account.
    const QString account = folders.path() + "/home/media/languages/" + languageName + "/Letras";
    // Snapshot of the shipped tree, compared after each change to prove it was never written.
    const QStringList shipped = MediaTreeFixture::listTree(tree->lettersRoot());

    Word::Word word;
    QVERIFY(word.loadById(id));
    {
        MediaWidget dialog(&language, &letterA, &categoryList, &word);
        prompts->files << tree->sourceFile("casa2.png", "new picture");
        dialog.slotBrowseWordImage();
        dialog.slotDoIt();
    }
    QCOMPARE(prompts->lastText(), QString("La palabra casa ha sido editada exitosamente."));
    // Only the new picture is copied into the account, in a folder for letter A and the word; the
    // sign and lips videos stay where they are.
    QCOMPARE(MediaTreeFixture::listTree(account), QStringList({"A", "A/casa", "A/casa/casa2.png"}));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), shipped);
    QVERIFY(word.loadById(id));
    // The unchanged sign video still resolves to the shipped tree under share, while the picture
    // comes from the account.
    QCOMPARE(word.signPath(),
             folders.path() + "/share/media/languages/" + languageName
                 + "/Letras/A/casa/casa-senas.avi");

    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    // The word now has a folder in the account, and that is the one the click names.
    access.click(account + "/A/casa");
    QVERIFY(access.word());
    window.slotDeleteLetter();
    QCOMPARE(prompts->lastText(), QString("La palabra casa ha sido eliminada exitosamente."));
    QCOMPARE(count("word", QString("id = %1").arg(id)), 0);
    // Only the account's word folder goes; the account's letter folder and the shipped files stay.
    QCOMPARE(MediaTreeFixture::listTree(account), QStringList({"A"}));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), shipped);

    // A shipped letter never changed has no folder in the account: its delete goes through.
    access.click(account + "/B");
    window.slotDeleteLetter();
    QCOMPARE(prompts->lastText(), QString("La letra B ha sido eliminada exitosamente."));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), shipped);
}

void TestAdmin::updatingWithoutChangesTouchesNoFileButRewritesLinks()
{
    const int id = addCasa();
    Word::Word word;
    QVERIFY(word.loadById(id));
    const QString folder = tree->lettersRoot() + "/A/casa";
    const QStringList before = MediaTreeFixture::listTree(folder);
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    QCOMPARE(dialog.windowTitle(), QString("Editar palabra"));
    // Nothing but the ticks changes: the links are replaced, while the files keep their bytes and
    // names.
    tick(&dialog, "ANIMALES", Qt::Unchecked);
    tick(&dialog, "COMIDA", Qt::Checked);
    dialog.slotDoIt();

    QCOMPARE(MediaTreeFixture::listTree(folder), before);
    QCOMPARE(MediaTreeFixture::readFile(folder + "/casa.png"), QByteArray("casa.png"));
    QCOMPARE(count("word_x_category", QString("id_word = %1").arg(id)), 1);
    QCOMPARE(
        count("word_x_category", QString("id_word = %1 AND id_category = %2").arg(id).arg(food)),
        1);
}

void TestAdmin::hostileFullNameIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("fullName");
    // Names that would leave the letter folder, hide the folder, are blank, run past the length
    // limit (101 characters are refused) or carry a control character.
    const QList<QPair<QByteArray, QString>> names = {
        {"parent folder", "../../../fuera"},
        {"dot dot alone", ".."},
        {"dot alone", "."},
        {"slash", "a/b"},
        {"absolute", "/tmp/qv-fuera"},
        {"backslash", "a\\..\\b"},
        {"backslash without dots", "a\\b"},
        {"leading dot", ".oculto"},
        {"blanks only", "   "},
        {"tab only", "\t"},
        {"too long", QString(101, 'x')},
        {"control character", QString("a") + QChar(0x01)},
    };
    // Each name gives two rows, one for a new word and one for renaming casa, so there are 24 rows
    // in all.
    for (const auto &name : names) {
        QTest::newRow("new: " + name.first) << false << name.second;
        QTest::newRow("edit: " + name.first) << true << name.second;
    }
}

void TestAdmin::hostileFullNameIsRefusedAndChangesNothing()
{
    QFETCH(bool, editMode);
    QFETCH(QString, fullName);
    const int id = addCasa();
    Word::Word word;
    QVERIFY(word.loadById(id));
    const QString languageDir = language.mediaPath();
    // Two levels above the language's media folder, so anything written outside it would show in
    // the listing.
    const QString outerDir = QFileInfo(languageDir + "../..").canonicalFilePath();
    const QStringList treeBefore = MediaTreeFixture::listTree(outerDir);
    const QString wordsBefore = scalarText("SELECT group_concat(fullName || image, ',') FROM word");

    MediaWidget dialog(&language, &letterA, &categoryList, editMode ? &word : nullptr);
    QSignalSpy done(&dialog, &MediaWidget::done);
    dialog.show();
    if (!editMode) {
        fillNewWord(&dialog, fullName);
    } else {
        setField(&dialog, "fullNameField", fullName);
        // The edit also chooses a new picture, so a refused save has a file it must not copy
        // either.
        setField(&dialog, "imageField", tree->sourceFile("otra.png", "x"));
    }
    dialog.slotDoIt();

    // Exactly one message: the refusal, with no success or error message after it.
    QCOMPARE(prompts->prompts.size(), 1);
    QCOMPARE(prompts->lastTitle(), QString("Descripción no válida."));
    QVERIFY(prompts->lastText().startsWith("La descripción"));
    QCOMPARE(MediaTreeFixture::listTree(outerDir), treeBefore);
    // The absolute-path row must not create that folder.
    QVERIFY(!QFileInfo::exists("/tmp/qv-fuera"));
    QCOMPARE(scalarText("SELECT group_concat(fullName || image, ',') FROM word"), wordsBefore);
    // A refused name keeps the dialog open and emits no done, so the teacher can correct the
    // field.
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestAdmin::quotesInNamesAreStoredAsTyped()
{
    auto dialog = newWordDialog();
    // Quotes and a semicolon must reach the database as typed and also become part of the folder
    // name.
    fillNewWord(dialog.get(), "el \"oso\" d'Ana; DROP TABLE word");
    setField(dialog.get(), "nameField", "o'so");
    dialog->slotDoIt();
    QCOMPARE(count("word"), 1);
    QCOMPARE(scalarText("SELECT name || '|' || fullName FROM word"),
             QString("o'so|el \"oso\" d'Ana; DROP TABLE word"));
    QVERIFY(
        QFileInfo(tree->lettersRoot() + "/A/el \"oso\" d'Ana; DROP TABLE word/arbol.png").isFile());
}

void TestAdmin::emptyFieldKeepsDialogOpen()
{
    auto dialog = newWordDialog();
    QSignalSpy done(dialog.get(), &MediaWidget::done);
    dialog->show();
    fillNewWord(dialog.get(), "arbol");
    // One empty field is enough to refuse the whole form before any folder or row is made.
    setField(dialog.get(), "lipsField", "");
    dialog->slotDoIt();
    QCOMPARE(prompts->lastTitle(), QString("Campos vacíos en formulario."));
    QCOMPARE(prompts->lastText(), QString("Por favor complete todos los ítems del formulario."));
    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/A/arbol"));
    QCOMPARE(count("word"), 0);
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog->isVisible());
}

void TestAdmin::missingChosenFileIsReportedBeforeAnyChange()
{
    auto dialog = newWordDialog();
    QSignalSpy done(dialog.get(), &MediaWidget::done);
    dialog->show();
    fillNewWord(dialog.get(), "arbol");
    // A chosen file that does not exist is reported before anything is created.
    setField(dialog.get(), "signField", tree->outsideDir() + "/no-existe.avi");
    dialog->slotDoIt();
    QCOMPARE(prompts->lastTitle(), QString("Archivo no válido."));
    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/A/arbol"));
    QCOMPARE(count("word"), 0);
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog->isVisible());
}

void TestAdmin::refusedRecordWriteUndoesFolderAndFiles_data()
{
    // Each row adds a trigger that aborts one kind of insert: the word row, or its category link.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("word row refused") << "BEFORE INSERT ON word";
    QTest::newRow("category link refused") << "BEFORE INSERT ON word_x_category";
}

void TestAdmin::refusedRecordWriteUndoesFolderAndFiles()
{
    QFETCH(QString, trigger);
    QVERIFY(TestDatabase::exec("CREATE TRIGGER refuse " + trigger
                               + " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    auto dialog = newWordDialog();
    QSignalSpy done(dialog.get(), &MediaWidget::done);
    dialog->show();
    fillNewWord(dialog.get(), "arbol");
    tick(dialog.get(), "ANIMALES", Qt::Checked);
    // ANIMALES is ticked so the category-link trigger fires.
    dialog->slotDoIt();

    QCOMPARE(prompts->lastTitle(), QString("Error"));
    QCOMPARE(prompts->lastText(), QString("Se presentó un error con la palabra arbol."));
    // Whichever insert fails, the word folder and its copied files are removed again, leaving
    // letter A's folder empty.
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A"), QStringList());
    QCOMPARE(count("word"), 0);
    QCOMPARE(count("word_x_category"), 0);
    // A failed write still ends the dialog: it emits done and hides, unlike a refused form.
    QCOMPARE(done.count(), 1);
    QVERIFY(!dialog->isVisible());
}

void TestAdmin::refusedUpdateRestoresFolderNameAndOldMedia()
{
    const int id = addCasa();
    // The trigger aborts every update of a word row, so the save fails after the files have been
    // handled.
    QVERIFY(TestDatabase::exec("CREATE TRIGGER refuse BEFORE UPDATE ON word "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Word::Word word;
    QVERIFY(word.loadById(id));
    const QString letterDir = tree->lettersRoot() + "/A";
    const QStringList before = MediaTreeFixture::listTree(letterDir);
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    setField(&dialog, "fullNameField", "casa roja");
    // A new picture with the stored name, so the old casa.png is at risk of being overwritten.
    setField(&dialog, "imageField", tree->sourceFile("casa.png", "new picture"));
    dialog.slotDoIt();

    QCOMPARE(prompts->lastText(), QString("Se presentó un error con la palabra casa roja."));
    // The folder has its old name again and the listing matches the snapshot.
    QCOMPARE(MediaTreeFixture::listTree(letterDir), before);
    // The old picture's bytes are back, not the new picture.
    QCOMPARE(MediaTreeFixture::readFile(letterDir + "/casa/casa.png"), QByteArray("casa.png"));
    QCOMPARE(scalarText(QString("SELECT fullName FROM word WHERE id = %1").arg(id)),
             QString("casa"));
    // The Word object passed in keeps its old full name too.
    QCOMPARE(word.fullName, QString("casa"));
}

void TestAdmin::fileChooserFillsOrEmptiesField()
{
    auto dialog = newWordDialog();
    prompts->files << "/somewhere/picture.png";
    dialog->slotBrowseWordImage();
    QCOMPARE(field(dialog.get(), "imageField"), QString("/somewhere/picture.png"));
    // With no queued path the recorder answers as a cancelled chooser, and an empty answer empties
    // the field.
    dialog->slotBrowseWordImage(); // cancelled: the chooser gives ""
    QCOMPARE(field(dialog.get(), "imageField"), QString());
    prompts->files << "/v/sign.avi"
                   << "/v/lips.mov";
    dialog->slotBrowseWordSign();
    dialog->slotBrowseWordLips();
    QCOMPARE(field(dialog.get(), "signField"), QString("/v/sign.avi"));
    QCOMPARE(field(dialog.get(), "lipsField"), QString("/v/lips.mov"));
}

void TestAdmin::renamingOntoAnotherWordFolderIsRefused()
{
    const int id = addCasa();
    // A folder already named like the new full name blocks the rename, even though it has no
    // record.
    tree->addWordFolder("A", "arbol", {"arbol.png"});
    Word::Word word;
    QVERIFY(word.loadById(id));
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    dialog.show();
    setField(&dialog, "fullNameField", "arbol");
    dialog.slotDoIt();
    QCOMPARE(prompts->lastTitle(), QString("Descripción no válida."));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A/arbol"),
             QStringList({"arbol.png"}));
    QVERIFY(QFileInfo(tree->lettersRoot() + "/A/casa/casa.png").isFile());
    QCOMPARE(scalarText(QString("SELECT fullName FROM word WHERE id = %1").arg(id)),
             QString("casa"));
    QVERIFY(dialog.isVisible());
}

void TestAdmin::buttonsFollowTheClickedFolderLevel()
{
    addCasa();
    // A folder nested inside a word folder, named like the letters folder, which the tree must not
    // treat as a letter.
    tree->addWordFolder("A", "casa/Letras");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    // No letter is chosen before a language is set, so adding a word is disabled.
    QVERIFY(!access.addWord()->isEnabled());
    window.setLanguage(&language);
    // Setting the language makes the tree show the language's letters folder as its root.
    QCOMPARE(access.tree()->rootIndex(), access.model()->index(tree->lettersRoot()));

    access.click(tree->lettersRoot() + "/A");
    // A letter folder offers adding and disables edit and delete, which need a word.
    QVERIFY(access.addWord()->isEnabled());
    QVERIFY(!access.editWord()->isEnabled());
    QVERIFY(!access.deleteWord()->isEnabled());
    QVERIFY(access.letter());
    QCOMPARE(access.letter()->id, letterA.id);
    QVERIFY(!access.word());

    // One level deeper, a word folder offers edit and delete but not add.
    access.click(tree->lettersRoot() + "/A/casa");
    QVERIFY(!access.addWord()->isEnabled());
    QVERIFY(access.editWord()->isEnabled());
    QVERIFY(access.deleteWord()->isEnabled());
    QVERIFY(access.word());
    QCOMPARE(access.word()->fullName, QString("casa"));

    // Nothing inside a word folder is listed: a folder there, even one called "Letras", is
    // neither letter nor word.
    const QModelIndex casa = access.model()->index(tree->lettersRoot() + "/A/casa");
    QVERIFY(casa.isValid());
    QVERIFY(!access.model()->hasChildren(casa));
    QVERIFY(!access.model()->index(tree->lettersRoot() + "/A/casa/Letras").isValid());
    // A word folder called "Letras" is a word of its letter.
    tree->addWordFolder("A", "Letras");
    // Switching to the first tab reads the tree again, so the folder created after the window was
    // set up appears.
    window.slotTabs(0);
    access.click(tree->lettersRoot() + "/A/Letras");
    // A word folder without a record still enables edit, but no word record is chosen.
    QVERIFY(access.editWord()->isEnabled());
    QVERIFY(access.letter());
    QCOMPARE(access.letter()->id, letterA.id);
    QVERIFY(!access.word());
}

void TestAdmin::folderReachedWithTheKeyboardIsTheOneEdited()
{
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    window.show();
    // Key presses only reach a shown window, so the test waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QModelIndex root = access.model()->index(tree->lettersRoot());
    // The folders are sorted once they are read.
    QTRY_COMPARE(access.model()->rowCount(root), 2);
    QTRY_COMPARE(access.model()->fileName(access.model()->index(1, 0, root)), QString("B"));
    // Focused, the view makes a folder current by itself, unselected: no letter is chosen.
    access.tree()->selectionModel()->setCurrentIndex(access.model()->index(1, 0, root),
                                                     QItemSelectionModel::NoUpdate);
    QVERIFY(!access.letter());
    QVERIFY(!access.addWord()->isEnabled());
    access.click(tree->lettersRoot() + "/A");
    QCOMPARE(access.letter()->name, QString("A"));

    // The teacher moves down to B with the arrow key and presses Agregar palabra.
    access.tree()->setFocus();
    // The arrow key changes the selection, not only the current row, and the window follows it to
    // letter B.
    QTest::keyClick(access.tree(), Qt::Key_Down);
    QCOMPARE(access.model()->fileName(access.tree()->currentIndex()), QString("B"));
    QVERIFY(access.letter());
    QCOMPARE(access.letter()->name, QString("B"));
    QVERIFY(access.addWord()->isEnabled());
    // The editor must be labelled with the letter chosen by keyboard, not with the letter clicked
    // before.
    window.slotInsertLetter();
    MediaWidget *editor = shownEditor();
    QVERIFY(editor);
    QStringList labels;
    for (const QLabel *label : editor->findChildren<QLabel *>())
        labels << label->text();
    QVERIFY2(labels.contains("Letra: B"), qPrintable(labels.join(", ")));
    // Closed so that later tests do not find it with shownEditor.
    editor->close();
}

void TestAdmin::treeListsRecordsAndFoldersAndReadsWordsWhenExpanded()
{
    const int casa = addCasa();
    // A word row without a folder, which the tree must still list.
    const int zorro = TestDatabase::addWord("zorro", letterA.id); // a record without folder
    tree->addWordFolder("A", "sin registro", {"x.png"});
    tree->addWordFolder("B", "barco", {"barco.png"});
    TestDatabase::addLetter("C"); // a letter without folder
    // Z has a folder but no letter record, C has a record but no folder; the tree lists the union
    // of both, sorted.
    tree->addLetterFolder("Z"); // a folder without letter
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    LetterTreeModel *model = access.model();
    const auto names = [model](const QModelIndex &parent) {
        QStringList list;
        for (int row = 0; row < model->rowCount(parent); ++row)
            list << model->fileName(model->index(row, 0, parent));
        return list;
    };
    QCOMPARE(names(QModelIndex()), QStringList({"A", "B", "C", "Z"}));
    const QModelIndex a = model->index(0, 0);
    // recordId gives a row's database id, and 0 for a folder with no record, as for Z in row 3.
    QVERIFY(model->recordId(a) == letterA.id);
    QCOMPARE(model->recordId(model->index(3, 0)), 0);
    // A record without a folder still gets the path its folder would have.
    QCOMPARE(model->filePath(model->index(2, 0)), tree->lettersRoot() + "/C");

    // No word is read before its letter is expanded.
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(model->rowCount(model->index(row, 0)), 0);
        QVERIFY(model->canFetchMore(model->index(row, 0)));
    }
    access.tree()->expand(a);
    QTRY_VERIFY(!model->canFetchMore(a));
    // Folders and records are merged and sorted under the letter as well.
    QCOMPARE(names(a), QStringList({"casa", "sin registro", "zorro"}));
    QCOMPARE(model->recordId(model->index(0, 0, a)), casa);
    QCOMPARE(model->recordId(model->index(1, 0, a)), 0);
    QCOMPARE(model->recordId(model->index(2, 0, a)), zorro);
    // Row 1 is B, which was never expanded and is still unread.
    QVERIFY(model->canFetchMore(model->index(1, 0)));

    // The word without folder is a word; its path is where its folder belongs.
    access.click(tree->lettersRoot() + "/A/zorro");
    QVERIFY(access.word());
    QCOMPARE(access.word()->id, zorro);
    QVERIFY(access.editWord()->isEnabled());

    // Coming back to the tab reads the letters and the expanded letter again, keeping it open.
    tree->addWordFolder("A", "nuevo");
    QVERIFY(QDir(tree->lettersRoot() + "/Z").removeRecursively());
    // Leaving and returning to the tab reads everything again: Z, now with neither folder nor
    // record, disappears, the new folder appears and A stays expanded.
    window.slotTabs(1);
    window.slotTabs(0);
    QCOMPARE(names(QModelIndex()), QStringList({"A", "B", "C"}));
    QCOMPARE(names(a), QStringList({"casa", "nuevo", "sin registro", "zorro"}));
    QVERIFY(access.tree()->isExpanded(a));

    // Deleting the folder without record takes its row away.
    access.click(tree->lettersRoot() + "/A/sin registro");
    // The recordless folder's row goes without any reload.
    window.slotDeleteLetter();
    QCOMPARE(names(a), QStringList({"casa", "nuevo", "zorro"}));
    // Deleting a letter takes its row away.
    access.click(tree->lettersRoot() + "/B");
    window.slotDeleteLetter();
    QCOMPARE(names(QModelIndex()), QStringList({"A", "C"}));
    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/B"));
}

void TestAdmin::renamedWordStaysChosenUnderItsNewName()
{
    addCasa();
    // A neighbour the view would move to when the old row goes.
    tree->addWordFolder("A", "cebra", {"cebra.png"});
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.tree()->expand(access.model()->index(tree->lettersRoot() + "/A"));
    access.click(tree->lettersRoot() + "/A/casa");
    window.slotEditLetter();
    MediaWidget *editor = shownEditor();
    QVERIFY(editor);
    setField(editor, "fullNameField", "casa roja");
    editor->slotDoIt();
    // After the rename the current row is the renamed folder, and the chosen word carries the new
    // full name.
    QCOMPARE(access.model()->fileName(access.tree()->currentIndex()), QString("casa roja"));
    QVERIFY(access.word());
    QCOMPARE(access.word()->fullName, QString("casa roja"));
    QVERIFY(access.deleteWord()->isEnabled());

    // The folder deleted is the renamed one, not the old name nor the neighbour.
    window.slotDeleteLetter();
    QCOMPARE(count("word"), 0);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A"),
             QStringList({"cebra", "cebra/cebra.png"}));
    QVERIFY(!access.tree()->currentIndex().isValid());
    QVERIFY(!access.editWord()->isEnabled());
}

void TestAdmin::deletingWordRemovesRecordAndFolder_data()
{
    QTest::addColumn<QString>("fullName");
    QTest::newRow("plain") << "casa";
    // Names this program refuses, but that a database made elsewhere may hold.
    QTest::newRow("leading dot") << ".casa";
    QTest::newRow("backslash") << "ca\\sa";
}

void TestAdmin::deletingWordRemovesRecordAndFolder()
{
    QFETCH(QString, fullName);
    // The short name stays "casa" while the full name varies, so the prompts below read "casa" in
    // every row.
    const int id = TestDatabase::addWord("casa", letterA.id, fullName);
    TestDatabase::link(id, animals);
    tree->addWordFolder("A", fullName, {"casa.png", "casa-senas.avi", "casa-labial.avi"});
    tree->addWordFolder("A", "arbol", {"arbol.png"});
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A/" + fullName);
    QVERIFY(access.word());
    window.slotDeleteLetter();

    // With no answer queued the question is taken as yes, so the prompts are the question and then
    // the success message.
    QCOMPARE(prompts->prompts.size(), 2);
    QCOMPARE(prompts->prompts.at(0).kind, Prompts::Kind::Question);
    QCOMPARE(prompts->prompts.at(0).text,
             QString("¿Está seguro de eliminar la palabra casa?\nTodos los medios asociados con "
                     "esta palabra serán eliminados."));
    QCOMPARE(prompts->lastText(), QString("La palabra casa ha sido eliminada exitosamente."));
    QCOMPARE(count("word", QString("id = %1").arg(id)), 0);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()),
             QStringList({"A", "A/arbol", "A/arbol/arbol.png", "B"}));
    QVERIFY(!access.word());
    QVERIFY(!access.deleteWord()->isEnabled());
}

void TestAdmin::answeringNoRemovesNothingButForgetsSelection()
{
    const int id = addCasa();
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    const QStringList before = MediaTreeFixture::listTree(tree->lettersRoot());
    access.click(tree->lettersRoot() + "/A/casa");
    // A queued false answers no to the confirmation question.
    prompts->answers << false;
    window.slotDeleteLetter();
    QCOMPARE(prompts->prompts.size(), 1);
    QCOMPARE(count("word", QString("id = %1").arg(id)), 1);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), before);
    // Saying no leaves every row and file, but the choice is still cleared and edit and delete are
    // disabled.
    QVERIFY(!access.word());
    QVERIFY(!access.letter());
    QVERIFY(!access.editWord()->isEnabled());
    QVERIFY(!access.deleteWord()->isEnabled());
}

void TestAdmin::teachersChangesAreLoggedWithTheirName()
{
    QVERIFY(TestTeacher::logIn());
    // Counts the log lines with this exact text written under the logged-in teacher's name.
    const auto lines = [](const QString &what) {
        return count("change_log",
                     QString("what = '%1' AND teacher = '%2'").arg(what, TestTeacher::name));
    };
    auto dialog = newWordDialog();
    dialog->show();
    fillNewWord(dialog.get(), "arbol grande");
    dialog->slotDoIt();
    QCOMPARE(count("word", "fullName = 'arbol grande'"), 1);
    // The log line uses the short name and the letter, not the full name.
    QCOMPARE(lines("Palabra agregada: árbol (letra A)"), 1);

    // Refused before anything is written: no line either.
    auto again = newWordDialog();
    again->show();
    fillNewWord(again.get(), "arbol grande");
    // A second word with the same full name is refused before writing, so it adds no line.
    again->slotDoIt();
    QCOMPARE(count("change_log", "what LIKE 'Palabra agregada%'"), 1);

    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A/arbol grande");
    QVERIFY(access.word());
    window.slotDeleteLetter();
    QCOMPARE(count("word", "fullName = 'arbol grande'"), 0);
    QCOMPARE(lines("Palabra eliminada: árbol (letra A)"), 1);

    // The categories tab must be active for the category list to be filled.
    window.slotTabs(1);
    window.slotCategoryClicked(access.categories()->findItems("COMIDA", Qt::MatchExactly).first());
    window.slotDeleteCategory();
    QCOMPARE(lines("Categoría eliminada: COMIDA"), 1);
    access.click(tree->lettersRoot() + "/B");
    window.slotDeleteLetter();
    // A letter's line includes how many words went with it.
    QCOMPARE(lines("Letra eliminada: B (0 palabras)"), 1);
    // Newest first on the Cambios page.
    const QList<ChangeLog::Entry> entries = ChangeLog::entries();
    QCOMPARE(entries.first().what, QString("Letra eliminada: B (0 palabras)"));
}

void TestAdmin::wordSaveWhoseLogLineFailsChangesNothing()
{
    QVERIFY(TestTeacher::logIn());
    const QStringList before = MediaTreeFixture::listTree(tree->lettersRoot());
    // The change log refuses every insert, so the word save must fail as a whole.
    QVERIFY(TestDatabase::exec("CREATE TRIGGER no_lines BEFORE INSERT ON change_log BEGIN "
                               "SELECT RAISE(ABORT, 'full'); END"));
    auto dialog = newWordDialog();
    dialog->show();
    fillNewWord(dialog.get(), "arbol grande");
    tick(dialog.get(), "COMIDA", Qt::Checked);
    dialog->slotDoIt();
    // The word row, its link and its files all go back when its log line cannot be written.
    QCOMPARE(count("word"), 0);
    QCOMPARE(count("word_x_category"), 0);
    QCOMPARE(count("change_log", "what LIKE 'Palabra%'"), 0);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), before);
}

void TestAdmin::deletingWordWhoseFolderIsGoneStillRemovesRecord()
{
    const int id = addCasa();
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A/casa");
    // The folder disappears after the click, before the delete runs.
    QVERIFY(QDir(tree->lettersRoot() + "/A/casa").removeRecursively());
    window.slotDeleteLetter();
    QCOMPARE(count("word", QString("id = %1").arg(id)), 0);
    // Both the question and the result share one title, and the record is removed even though
    // there was no folder left.
    QCOMPARE(prompts->titles(), QStringList({"Eliminar palabra", "Eliminar palabra"}));
    QCOMPARE(prompts->lastText(), QString("La palabra casa ha sido eliminada exitosamente."));
}

void TestAdmin::letterFolderWithoutRecordOffersAddButAddsNothing()
{
    tree->addLetterFolder("Z");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/Z");
    QVERIFY(access.addWord()->isEnabled());
    // A letter folder without a record enables add but chooses no letter.
    QVERIFY(!access.letter());
    const int before = QApplication::topLevelWidgets().size();
    // With no letter record, asking to add opens no editor, so the number of top-level widgets
    // stays the same.
    window.slotInsertLetter();
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
}

void TestAdmin::folderWithoutWordRecordDeletesOnlyThatFolder()
{
    addCasa();
    tree->addWordFolder("A", "sin registro", {"x.png"});
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A/sin registro");
    QVERIFY(access.deleteWord()->isEnabled());
    QVERIFY(!access.word());
    window.slotDeleteLetter();
    // A folder without a record asks with its own title and names the folder, not a word.
    QCOMPARE(prompts->prompts.first().title, QString("Eliminar carpeta"));
    QVERIFY(prompts->prompts.first().text.contains("sin registro"));
    QCOMPARE(prompts->lastText(),
             QString("La carpeta sin registro ha sido eliminada exitosamente."));
    // Neither the letter row nor the other word is touched.
    QCOMPARE(count("letter", QString("id = %1").arg(letterA.id)), 1);
    QCOMPARE(count("word"), 1);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()),
             QStringList({"A", "A/casa", "A/casa/casa-labial.avi", "A/casa/casa-senas.avi",
                          "A/casa/casa.png", "B"}));
}

void TestAdmin::deletingLetterTakesItsWordsAndLinks()
{
    addCasa();
    const int arbol = TestDatabase::addWord("arbol", letterA.id);
    TestDatabase::link(arbol, food);
    // letterA.id + 1 is taken to be B's id, as init adds B right after A; barco and its link must
    // survive.
    const int other = TestDatabase::addWord("barco", letterA.id + 1);
    TestDatabase::link(other, food);
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A");
    window.slotDeleteLetter();
    QCOMPARE(prompts->prompts.first().title, QString("Eliminar letra"));
    // The question states that A holds two words, casa and arbol.
    QVERIFY2(prompts->prompts.first().text.contains("(2 palabras)"),
             qPrintable(prompts->prompts.first().text));
    QCOMPARE(prompts->lastText(), QString("La letra A ha sido eliminada exitosamente."));
    QCOMPARE(count("letter", QString("id = %1").arg(letterA.id)), 0);
    // Only barco is left, with its single link to COMIDA.
    QCOMPARE(count("word"), 1);
    QCOMPARE(count("word_x_category"), 1);
    QCOMPARE(count("letter_x_category"), 1);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), QStringList({"B"}));
}

void TestAdmin::refusedLetterDeleteLeavesRowsAndFolder()
{
    addCasa();
    // Deleting a letter row is refused by a trigger, so nothing else may go either.
    QVERIFY(TestDatabase::exec("CREATE TRIGGER refuse BEFORE DELETE ON letter "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = MediaTreeFixture::listTree(tree->lettersRoot());
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(tree->lettersRoot() + "/A");
    window.slotDeleteLetter();
    QCOMPARE(prompts->lastTitle(), QString("Error"));
    // The message states that nothing was removed, and rows and folders match the earlier state.
    QCOMPARE(prompts->lastText(),
             QString("La letra A no ha podido ser eliminada; no se ha borrado nada."));
    QCOMPARE(count("letter", QString("id = %1").arg(letterA.id)), 1);
    QCOMPARE(count("word"), 1);
    QCOMPARE(count("word_x_category"), 1);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), before);
}

void TestAdmin::stagingLeftoversNeverBlockADelete()
{
    addCasa();
    const QString wordDir = tree->lettersRoot() + "/A/casa";
    // Leftover files with these hidden name patterns are removed with the folder, while any other
    // hidden file keeps it, as hiddenFileKeepsFolderAndNamesIt shows.
    MediaTreeFixture::writeFile(wordDir + "/.qv-image-casa.png", "half");
    MediaTreeFixture::writeFile(wordDir + "/.qv-stage-77-sign", "half");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(wordDir);
    window.slotDeleteLetter();
    QVERIFY(!QFileInfo::exists(wordDir));
    QCOMPARE(prompts->lastText(), QString("La palabra casa ha sido eliminada exitosamente."));
}

void TestAdmin::mountPointInsideAWordFolderIsNeverEntered()
{
    addCasa();
    const QString wordDir = tree->lettersRoot() + "/A/casa";
    const QString mounted = wordDir + "/montado";
    QDir().mkpath(mounted);
    const QString outside = QFileInfo(tree->sourceFile("disco/precioso.txt", "x")).absolutePath();
    // A bind mount needs privileges; where mount fails the test is skipped.
    if (QProcess::execute("mount", {"--bind", outside, mounted}) != 0)
        QSKIP("bind mounts are not allowed here");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(wordDir);
    window.slotDeleteLetter();
    // The result is read and the mount removed before any check, since a failing QVERIFY returns
    // at once and would leave the mount in place.
    const bool kept = QFileInfo(outside + "/precioso.txt").isFile();
    QProcess::execute("umount", {mounted});
    QVERIFY(kept);
    QCOMPARE(prompts->lastTitle(), QString("Error"));
    QCOMPARE(prompts->lastText(),
             QString("El directorio casa no ha podido ser eliminado. Quedan: montado."));
}

void TestAdmin::folderThatIsItselfAMountIsRefused_data()
{
    QTest::addColumn<QString>("folder");
    // Both a word folder and a letter folder are tried as mount points.
    QTest::newRow("word folder") << "A/casa";
    QTest::newRow("letter folder") << "B";
}

void TestAdmin::folderThatIsItselfAMountIsRefused()
{
    QFETCH(QString, folder);
    addCasa();
    // Letter B gets a word, so deleting B would also delete a record.
    TestDatabase::addWord("burro",
                          TestDatabase::scalar("SELECT id FROM letter WHERE name = "
                                               "'B'")
                              .toInt());
    const QString mounted = tree->lettersRoot() + "/" + folder;
    const QString outside = QFileInfo(tree->sourceFile("disco/precioso.txt", "x")).absolutePath();
    if (QProcess::execute("mount", {"--bind", outside, mounted}) != 0)
        QSKIP("bind mounts are not allowed here");
    const int words = count("word");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(mounted);
    window.slotDeleteLetter();
    const bool kept = QFileInfo(outside + "/precioso.txt").isFile();
    // Unmounted before checking, for the same reason as in
    // mountPointInsideAWordFolderIsNeverEntered.
    QProcess::execute("umount", {mounted});
    QVERIFY(kept);
    QCOMPARE(prompts->lastTitle(), QString("Error"));
    QVERIFY2(prompts->lastText().contains("punto de montaje"), qPrintable(prompts->lastText()));
    // Refused before any record went.
    QCOMPARE(count("word"), words);
}

void TestAdmin::newWordWithATakenFullNameIsRefused_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("typed");
    // The clash may come from the folder, from the record or from both; each is refused with the
    // same message.
    QTest::newRow("folder and record") << true << true << "casa";
    QTest::newRow("record only") << false << true << "casa";
    QTest::newRow("folder only") << true << false << "casa";
    // "casa " would be a second word that looks the same.
    QTest::newRow("blanks around it") << true << true << " casa\t";
}

void TestAdmin::newWordWithATakenFullNameIsRefused()
{
    QFETCH(bool, folder);
    QFETCH(bool, record);
    QFETCH(QString, typed);
    int id = 0;
    if (record) {
        id = TestDatabase::addWord("casa", letterA.id);
        TestDatabase::link(id, animals);
    }
    if (folder)
        tree->addWordFolder("A", "casa", {"casa.png", "casa-senas.avi", "casa-labial.avi"});
    const QStringList treeBefore = MediaTreeFixture::listTree(tree->lettersRoot());
    const QString rowsBefore = scalarText("SELECT group_concat(id || name || fullName || image "
                                          "|| sign || lips, ',') FROM word");
    auto dialog = newWordDialog();
    QSignalSpy done(dialog.get(), &MediaWidget::done);
    dialog->show();
    fillNewWord(dialog.get(), typed);
    // A different picture under the existing name, which must not overwrite the stored one.
    setField(dialog.get(), "imageField", tree->sourceFile("casa.png", "other picture"));
    dialog->slotDoIt();

    QCOMPARE(prompts->lastTitle(), QString("Descripción no válida."));
    QCOMPARE(prompts->lastText(),
             QString("Ya existe una palabra con la descripción casa en la "
                     "letra A; no se ha cambiado nada."));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), treeBefore);
    QCOMPARE(scalarText("SELECT group_concat(id || name || fullName || image || sign || lips, "
                        "',') FROM word"),
             rowsBefore);
    // The existing link, if any, stays; no link is added.
    QCOMPARE(count("word_x_category"), record ? 1 : 0);
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog->isVisible());
}

void TestAdmin::renamingOntoARecordWithoutFolderIsRefused()
{
    const int id = addCasa();
    // A record without a folder blocks the rename just as a folder does.
    TestDatabase::addWord("arbol", letterA.id);
    Word::Word word;
    QVERIFY(word.loadById(id));
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    setField(&dialog, "fullNameField", "arbol");
    dialog.slotDoIt();
    QCOMPARE(prompts->lastTitle(), QString("Descripción no válida."));
    QVERIFY(QFileInfo(tree->lettersRoot() + "/A/casa/casa.png").isFile());
    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/A/arbol"));
    QCOMPARE(count("word", "fullName = 'arbol'"), 1);
    QCOMPARE(count("word", "fullName = 'casa'"), 1);
}

void TestAdmin::chosenFilesNeverCollide()
{
    const int id = addCasa();
    const QString folder = tree->lettersRoot() + "/A/casa";
    // A stray file with no record already holds the name the new picture would take.
    MediaTreeFixture::writeFile(folder + "/suelto.png", "stray");
    Word::Word word;
    QVERIFY(word.loadById(id));
    MediaWidget dialog(&language, &letterA, &categoryList, &word);
    setField(&dialog, "imageField", tree->sourceFile("suelto.png", "new picture"));
    setField(&dialog, "signField", tree->sourceFile("senas/video.avi", "sign"));
    setField(&dialog, "lipsField", tree->sourceFile("labios/video.avi", "lips"));
    dialog.slotDoIt();

    QCOMPARE(
        scalarText(
            QString("SELECT image || '|' || sign || '|' || lips FROM word WHERE id = %1").arg(id)),
        QString("suelto-2.png|video.avi|video-2.avi"));
    QCOMPARE(MediaTreeFixture::listTree(folder),
             QStringList({"suelto-2.png", "suelto.png", "video-2.avi", "video.avi"}));
    // The stray file keeps its bytes.
    QCOMPARE(MediaTreeFixture::readFile(folder + "/suelto.png"), QByteArray("stray"));
    QCOMPARE(MediaTreeFixture::readFile(folder + "/suelto-2.png"), QByteArray("new picture"));
    QCOMPARE(MediaTreeFixture::readFile(folder + "/video.avi"), QByteArray("sign"));
    QCOMPARE(MediaTreeFixture::readFile(folder + "/video-2.avi"), QByteArray("lips"));
}

void TestAdmin::hiddenMediumNameIsStoredVisible()
{
    auto dialog = newWordDialog();
    fillNewWord(dialog.get(), "arbol");
    // A leading dot is removed from a chosen file's name, so the medium is not a hidden file.
    setField(dialog.get(), "imageField", tree->sourceFile(".x.png", "png"));
    dialog->slotDoIt();
    QCOMPARE(scalarText("SELECT image FROM word"), QString("x.png"));
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot() + "/A/arbol"),
             QStringList({"arbol-labial.avi", "arbol-senas.avi", "x.png"}));
}

void TestAdmin::backupRestoresUsersSettingsAndWords()
{
    addCasa();
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Ana')");
    // A setting row for letter A, which the restore must bring back.
    TestDatabase::setSwitch("letter", letterA.id, 1);
    QTemporaryDir place;
    AdmWindow window(&letterList, &wordList, &categoryList);
    window.setLanguage(&language);
    // The backup asks for a destination folder, answered from the recorder's queue.
    prompts->files << place.path();
    window.slotBackup();
    // The copy is a folder named with today's date, inside the chosen place.
    const QString copy
        = place.path() + "/quelvanto-copia-" + QDate::currentDate().toString("yyyy-MM-dd");
    QCOMPARE(prompts->lastText(), QString("La copia de seguridad se guardó en %1.").arg(copy));
    QVERIFY(QFileInfo(copy + "/bd").isFile());
    // The copy holds the database file and the media under the language name.
    QVERIFY(QFileInfo(copy + "/media/" + languageName + "/Letras/A/casa/casa.png").isFile());

    // The school loses its word, its user and her settings...
    TestDatabase::exec("DELETE FROM word");
    TestDatabase::exec("DELETE FROM user");
    TestDatabase::exec("DELETE FROM config");
    QDir(tree->lettersRoot() + "/A/casa").removeRecursively();
    // ... and gets them back.
    prompts->files << copy;
    // The restore asks for a copy folder, answered from the queue with the copy just made.
    window.slotRestore();
    QVERIFY2(prompts->lastTitle() == "Restaurar copia", qPrintable(prompts->lastText()));
    QCOMPARE(count("word", "fullName = 'casa'"), 1);
    QCOMPARE(count("word_x_category"), 1);
    QCOMPARE(count("user", "name = 'Ana'"), 1);
    QCOMPARE(count("config", QString("key = 'letter' AND data = %1").arg(letterA.id)), 1);
    QVERIFY(QFileInfo(tree->lettersRoot() + "/A/casa/casa.png").isFile());
    // The state before the restore is kept as a copy of its own.
    const QStringList kept = QDir(place.path()).entryList({"quelvanto-anterior-*"}, QDir::Dirs);
    QCOMPARE(kept.size(), 1);
    QVERIFY(QFileInfo(place.path() + "/" + kept.first() + "/bd").isFile());
}

void TestAdmin::copyWithoutTeachersKeepsTheCurrentOnes_data()
{
    QTest::addColumn<bool>("copyHasTeachers");
    // Whether the copy holds a teacher of its own decides which teachers survive the restore.
    QTest::newRow("copy without teachers") << false;
    QTest::newRow("copy with its own teacher") << true;
}

void TestAdmin::copyWithoutTeachersKeepsTheCurrentOnes()
{
    QFETCH(bool, copyHasTeachers);
    if (copyHasTeachers)
        QCOMPARE(Teacher::add("Pablo", "clave-pablo-1"), Teacher::Result::Done);
    QTemporaryDir place;
    const Backup::Result made = Backup::create(
        place.path(), QSqlDatabase::database().databaseName(), language.mediaPath());
    QVERIFY2(made.ok, qPrintable(made.error));
    // The test teacher is created after the copy, and the other teacher is removed from the live
    // database, so the two sides differ.
    QVERIFY(TestTeacher::logIn());
    TestDatabase::exec("DELETE FROM teacher WHERE name = 'Pablo'");

    QTemporaryDir keep;
    const Backup::Result restored
        = Backup::restore(made.folder, db->path(), language.mediaPath(), keep.path());
    QVERIFY2(restored.ok, qPrintable(restored.error));
    // A copy with teachers replaces the current ones; a copy without keeps the current teacher,
    // whose password still verifies.
    if (copyHasTeachers) {
        QCOMPARE(Teacher::names(), QStringList({"Pablo"}));
    } else {
        QCOMPARE(Teacher::names(), QStringList({TestTeacher::name}));
        QCOMPARE(Teacher::verify(TestTeacher::name, TestTeacher::password), TestTeacher::name);
    }
}

void TestAdmin::olderCopyIsUpgradedWhenRestored()
{
    addCasa();
    QTemporaryDir place;
    const Backup::Result made = Backup::create(
        place.path(), QSqlDatabase::database().databaseName(), language.mediaPath());
    QVERIFY2(made.ok, qPrintable(made.error));
    // A copy taken by a version that kept no record: the seven tables only.
    QVERIFY(QFile::remove(made.folder + "/bd"));
    QVERIFY(DemoDatabase::createPlain(made.folder + "/bd"));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "copy");
        other.setDatabaseName(made.folder + "/bd");
        QVERIFY(other.open());
        // A user row in the old copy, to prove its data is carried over after upgrading.
        QVERIFY(QSqlQuery(other).exec("INSERT INTO user VALUES (1, 'Eva', '', '')"));
        other.close();
    }
    // The connection is removed only after the scope ends and its handle is destroyed, as Qt
    // requires.
    QSqlDatabase::removeDatabase("copy");
    // The manifest is written again for the replaced database file.
    QVERIFY(Backup::writeManifest(made.folder));

    const Backup::Result restored = Backup::restore(
        made.folder, QSqlDatabase::database().databaseName(), language.mediaPath(), place.path());
    QVERIFY2(restored.ok, qPrintable(restored.error));
    QCOMPARE(count("user", "name = 'Eva'"), 1);
    // After the restore the database is at the current schema version and has a table the old
    // layout lacked.
    QCOMPARE(TestDatabase::scalar("PRAGMA user_version").toInt(), Migrations::currentVersion);
    QCOMPARE(count("sqlite_master", "type = 'table' AND name = 'attempt'"), 1);
}

void TestAdmin::badCopyIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("no database") << "remove bd";
    QTest::newRow("not a database") << "junk bd";
    QTest::newRow("missing table") << "drop table";
    QTest::newRow("no media") << "remove media";
}

void TestAdmin::badCopyIsRefusedAndChangesNothing()
{
    QFETCH(QString, damage);
    addCasa();
    QTemporaryDir place;
    const Backup::Result made = Backup::create(
        place.path(), QSqlDatabase::database().databaseName(), language.mediaPath());
    QVERIFY2(made.ok, qPrintable(made.error));
    // Each row damages the copy one way: database missing, not a database, a table dropped, or
    // media missing.
    if (damage == "remove bd")
        QFile::remove(made.folder + "/bd");
    else if (damage == "junk bd")
        MediaTreeFixture::writeFile(made.folder + "/bd", "this is no database");
    else if (damage == "remove media")
        QDir(made.folder + "/media").removeRecursively();
    else {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "copy");
        other.setDatabaseName(made.folder + "/bd");
        QVERIFY(other.open());
        QSqlQuery(other).exec("DROP TABLE user");
        other.close();
        // The handle is released before the connection is removed, as Qt requires.
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("copy");
    }
    // Added after the copy was made, so a restore that went ahead would lose this row.
    TestDatabase::exec("INSERT INTO user (name) VALUES ('Luis')");
    const QStringList treeBefore = MediaTreeFixture::listTree(tree->lettersRoot());
    AdmWindow window(&letterList, &wordList, &categoryList);
    window.setLanguage(&language);
    prompts->files << made.folder;
    window.slotRestore();
    QCOMPARE(prompts->lastTitle(), QString("Error"));
    QVERIFY(prompts->lastText().startsWith("La copia no se puede restaurar: "));
    QCOMPARE(count("user", "name = 'Luis'"), 1);
    QCOMPARE(MediaTreeFixture::listTree(tree->lettersRoot()), treeBefore);
    // A refused copy does not make the saved copy of the current state either.
    QCOMPARE(QDir(place.path()).entryList({"quelvanto-anterior-*"}, QDir::Dirs), QStringList());
}

void TestAdmin::removalNeverFollowsSymbolicLinks()
{
    addCasa();
    const QString outsideFile = tree->sourceFile("keep/precious.txt", "precious");
    const QString outsideDir = QFileInfo(outsideFile).absolutePath();
    const QString wordDir = tree->lettersRoot() + "/A/casa";
    // Links inside the word folder to a folder and to a file outside, and a link inside letter B's
    // folder.
    QVERIFY(QFile::link(outsideDir, wordDir + "/linked-dir"));
    QVERIFY(QFile::link(outsideFile, wordDir + "/linked-file.png"));
    QVERIFY(QFile::link(outsideDir, tree->lettersRoot() + "/B/linked-word"));

    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(wordDir);
    window.slotDeleteLetter();
    QVERIFY(!QFileInfo::exists(wordDir));
    // The word folder is gone, and no link was left in its place.
    QVERIFY(!QFileInfo(wordDir).isSymLink());

    // A letter folder holding a link to a folder outside: the link goes, the target stays.
    access.click(tree->lettersRoot() + "/B");
    window.slotDeleteLetter();
    QVERIFY(!QFileInfo::exists(tree->lettersRoot() + "/B"));

    // Removing links never reaches their targets: the outside file and folder are unchanged.
    QCOMPARE(MediaTreeFixture::readFile(outsideFile), QByteArray("precious"));
    QCOMPARE(MediaTreeFixture::listTree(outsideDir), QStringList({"precious.txt"}));
}

void TestAdmin::removalRefusesFoldersOutsideLetters_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("kept");
    // Targets use placeholders replaced below with real paths: outside, the letters root, and a
    // link inside the root; kept names the tree that must stay unchanged.
    QTest::newRow("folder outside the tree") << "outside"
                                             << "outside";
    QTest::newRow("the letters root itself") << "root"
                                             << "root";
    QTest::newRow("climbing out with ..") << "root/A/../.."
                                          << "root";
    QTest::newRow("word inside a linked letter") << "linked/x"
                                                 << "outside";
    // A folder beside the root whose name starts with the root's name must be refused as well.
    QTest::newRow("folder beside the root named like it") << "root-copia/A"
                                                          << "root-copia";
}

void TestAdmin::removalRefusesFoldersOutsideLetters()
{
    QFETCH(QString, target);
    QFETCH(QString, kept);
    tree->addWordFolder("A", "casa", {"casa.png"});
    QDir().mkpath(tree->lettersRoot() + "-copia/A");
    MediaTreeFixture::writeFile(tree->lettersRoot() + "-copia/A/casa.png", "copy");
    const QString outside = QFileInfo(tree->sourceFile("x/file.txt", "x")).absolutePath();
    // The link points at the parent of outside, so "linked/x" reaches the outside folder through
    // the letters root.
    QVERIFY(QFile::link(QFileInfo(outside).absolutePath(), tree->lettersRoot() + "/linked"));
    AdmWindow window(&letterList, &wordList, &categoryList);
    window.setLanguage(&language);
    // The placeholders become real paths; for example "root/A/../.." becomes the letters root
    // followed by /A/../.., which lies above the root.
    target.replace("outside", outside).replace("linked", tree->lettersRoot() + "/linked");
    target.replace("root", tree->lettersRoot());
    kept.replace("outside", outside).replace("root", tree->lettersRoot());
    const QStringList before = MediaTreeFixture::listTree(kept);

    // The removal is called directly, with no click, so only its own path checks can refuse the
    // target.
    window.removeDirectory(target);
    QCOMPARE(MediaTreeFixture::listTree(kept), before);
    QVERIFY(QFileInfo(outside + "/file.txt").isFile());
    QCOMPARE(prompts->lastTitle(), QString("Error"));
}

void TestAdmin::hiddenFileKeepsFolderAndNamesIt()
{
    addCasa();
    const QString wordDir = tree->lettersRoot() + "/A/casa";
    // A hidden file with a name the program does not recognise must keep the folder.
    MediaTreeFixture::writeFile(wordDir + "/.oculto", "h");
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    access.click(wordDir);
    window.slotDeleteLetter();
    QCOMPARE(MediaTreeFixture::listTree(wordDir), QStringList({".oculto"}));
    QCOMPARE(prompts->lastTitle(), QString("Error"));
    QCOMPARE(prompts->lastText(),
             QString("El directorio casa no ha podido ser eliminado. Quedan: .oculto."));
    // A folder that stays is no success.
    for (const PromptRecorder::Prompt &prompt : prompts->prompts)
        QVERIFY(!prompt.text.contains("exitosamente"));
}

void TestAdmin::wordAddedFromWindowAppearsInTree()
{
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    const QString letterDir = tree->lettersRoot() + "/A";
    access.click(letterDir);
    window.slotInsertLetter();
    MediaWidget *editor = shownEditor();
    QVERIFY(editor);
    // QPointer becomes null when the editor is destroyed, which tells whether the window freed it.
    QPointer<MediaWidget> alive(editor);
    fillNewWord(editor, "arbol");
    editor->slotDoIt();
    // The editor is deleted asynchronously after a save, so the check retries.
    QTRY_VERIFY(!alive);
    const QModelIndex letterIndex = access.model()->index(letterDir);
    access.tree()->expand(letterIndex);
    // The new word appears in the tree once its letter is expanded and read.
    QTRY_COMPARE(access.model()->rowCount(letterIndex), 1);
    QCOMPARE(access.model()->fileName(access.model()->index(0, 0, letterIndex)), QString("arbol"));

    // Escape only hides a dialog; the window still frees the editor.
    access.click(letterDir);
    window.slotInsertLetter();
    alive = shownEditor();
    QVERIFY(alive);
    // Escape only hides the editor; the window must still delete it.
    QTest::keyClick(alive.data(), Qt::Key_Escape);
    QTRY_VERIFY(!alive);
}

void TestAdmin::categoryNamesAreStoredInCapitals_data()
{
    QTest::addColumn<bool>("editMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    QTest::newRow("new, lower case") << false << "frutas"
                                     << "FRUTAS"
                                     << "La categoría frutas ha sido creada exitosamente.";
    // Blanks alone are accepted as a category name, unlike a word's full name.
    QTest::newRow("new, blanks accepted") << false << "   "
                                          << "   "
                                          << "La categoría     ha sido creada exitosamente.";
    // Accented letters are put in capitals too, and the quote is stored as typed.
    QTest::newRow("new, quote") << false << "l'été"
                                << "L'ÉTÉ"
                                << "La categoría l'été ha sido creada exitosamente.";
    // The message repeats the name as typed, while the stored name is in capitals.
    QTest::newRow("rename, lower case") << true << "animalitos"
                                        << "ANIMALITOS"
                                        << "La categoría animalitos ha sido editada exitosamente.";
}

void TestAdmin::categoryNamesAreStoredInCapitals()
{
    QFETCH(bool, editMode);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    Category::Category existing;
    QVERIFY(existing.loadById(animals));
    CategoryWidget dialog(&language, editMode ? &existing : nullptr);
    QSignalSpy done(&dialog, &CategoryWidget::done);
    dialog.show();
    QCOMPARE(dialog.windowTitle(),
             editMode ? QString("Editar categoría") : QString("Categoría nueva"));
    setField(&dialog, "nameField", typed);
    dialog.slotDoIt();
    QCOMPARE(prompts->lastText(), message);
    // The quote in the stored name is doubled so the counting query stays valid.
    QCOMPARE(count("category", "name = '" + QString(stored).replace("'", "''") + "'"), 1);
    // A rename keeps two categories; a new one makes three.
    QCOMPARE(count("category"), editMode ? 2 : 3);
    QCOMPARE(done.count(), 1);
    QVERIFY(!dialog.isVisible());
}

void TestAdmin::emptyCategoryNameIsRefused()
{
    CategoryWidget dialog(&language, nullptr);
    QSignalSpy done(&dialog, &CategoryWidget::done);
    dialog.show();
    // An empty name is refused and the dialog stays open.
    dialog.slotDoIt();
    QCOMPARE(prompts->lastTitle(), QString("Campos vacíos en formulario."));
    QCOMPARE(count("category"), 2);
    QCOMPARE(done.count(), 0);
    QVERIFY(dialog.isVisible());
}

void TestAdmin::categoriesTabListsAndDeletes()
{
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    // The category list is filled when its tab is shown; rows keep the category id in UserRole.
    window.slotTabs(1);
    QCOMPARE(access.categories()->count(), 2);
    QCOMPARE(access.categories()->item(0)->text(), QString("ANIMALES"));
    QCOMPARE(access.categories()->item(0)->data(Qt::UserRole).toInt(), animals);

    // Row 1 is COMIDA.
    window.slotCategoryClicked(access.categories()->item(1));
    QVERIFY(access.category());
    QVERIFY(access.editCategory()->isEnabled());
    window.slotDeleteCategory();
    QCOMPARE(prompts->prompts.first().text,
             QString("¿Está seguro de eliminar la categoría COMIDA?"));
    QCOMPARE(prompts->lastText(), QString("La categoría COMIDA ha sido eliminada exitosamente."));
    QCOMPARE(count("category"), 1);
    QCOMPARE(access.categories()->count(), 1);
    // After the delete the edit button is still enabled, as the test expects.
    QVERIFY(access.editCategory()->isEnabled());
}

void TestAdmin::categoryWordListShowsLinkedWordsByName()
{
    const int zorro = TestDatabase::addWord("zorro", letterA.id);
    const int abeja = TestDatabase::addWord("abeja", letterA.id);
    // arroz has no link and must not be listed.
    TestDatabase::addWord("arroz", letterA.id);
    TestDatabase::link(zorro, animals);
    TestDatabase::link(abeja, animals);
    Category::Category category;
    QVERIFY(category.loadById(animals));
    CategoryWordWidget dialog(&wordList, &category);
    QSignalSpy done(&dialog, &CategoryWordWidget::done);
    QCOMPARE(dialog.windowTitle(), QString("Lista de palabras asociadas a la categoría: ANIMALES"));
    auto *list = dialog.findChild<QListView *>("wordsList");
    QVERIFY(list);
    const QAbstractItemModel *words = list->model();
    QCOMPARE(words->rowCount(), 2);
    // Linked words are sorted by name, each with its id in UserRole.
    QCOMPARE(words->index(0, 0).data().toString(), QString("abeja"));
    QCOMPARE(words->index(0, 0).data(Qt::UserRole).toInt(), abeja);
    QCOMPARE(words->index(1, 0).data().toString(), QString("zorro"));
    QCOMPARE(words->index(1, 0).data(Qt::UserRole).toInt(), zorro);
    dialog.slotCloseIt();
    // Closing through the slot emits done once.
    QCOMPARE(done.count(), 1);
    // The shared list, whose records the main window may hold, was not reloaded.
    QCOMPARE(wordList.count(), 0);
}

void TestAdmin::categoryAddedFromWindowIsListed()
{
    AdmWindow window(&letterList, &wordList, &categoryList);
    AdmWindowTestAccess access(&window);
    window.setLanguage(&language);
    window.slotTabs(1);
    window.slotInsertCategory();
    CategoryWidget *editor = nullptr;
    // The window creates the category editor as a top-level widget, so it is found the same way as
    // the word editor.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *candidate = qobject_cast<CategoryWidget *>(top);
            candidate && candidate->isVisible())
            editor = candidate;
    }
    QVERIFY(editor);
    setField(editor, "nameField", "juguetes");
    editor->slotDoIt();
    QCOMPARE(access.categories()->count(), 3);
    // The new category is listed third, after the existing two, with its name in capitals.
    QCOMPARE(access.categories()->item(2)->text(), QString("JUGUETES"));
}

// QTEST_MAIN builds the application object and runs every private slot, calling init before and
// cleanup after each test and each _data function before its test.
QTEST_MAIN(TestAdmin)
#include "tst_admin.moc"
