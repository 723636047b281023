/*
 * The teacher's dialog for the current language: it manages letter and word folders and their
 * records, manages categories, backs up and restores the database with the media, and opens the
 * progress and session tools. A LetterTreeModel feeds the tree. A chosen row sets the selected
 * letter and word records and their paths, which the add, edit and delete buttons act on and which
 * showSelection finds again after each refresh. Nothing works until setLanguage is called: it
 * recovers interrupted saves, enables the pages and reads the letters tab. Backup and restore run
 * on a worker thread through runWithProgress. Folders are removed only at letter or word depth,
 * through SafeDir handles, and links and mount points are refused.
 */
#include "admwindow.h"

#include "admin/categorywidget.h"
#include "admin/categorywordwidget.h"
#include "admin/changelogpage.h"
#include "admin/lettertreemodel.h"
#include "admin/mediawidget.h"
#include "admin/progresswindow.h"
#include "admin/prompts.h"
#include "admin/teacherspage.h"
#include "data/backup.h"
#include "data/category.h"
#include "data/changelog.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/safedir.h"
#include "data/teachersession.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "dialogs/teachergate.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Escape and the title bar only hide a dialog; every way out ends in finished(). The editors
// are teacher's tools: they close with the session.
void deleteWhenFinished(QDialog *dialog)
{
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    TeacherGate::markTool(dialog);
}

} // namespace

// Every page and button is built here but left disabled; setLanguage enables them, and choosing a
// row or a category enables the buttons that act on it.
AdmWindow::AdmWindow(Letter::LetterList *letterList, Word::WordList *wordList,
                     Category::CategoryList *categoryList, QWidget *parent)
    : QDialog(parent), letterList(letterList), wordList(wordList), categoryList(categoryList)
{
    setModal(true);
    // With only the close hint customised, the title bar offers a close button and no minimize or
    // maximize.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    // Letters and words from the database, a letter's words read when it is expanded: the
    // tree never walks every word folder of the school.
    directoryModel = new LetterTreeModel(this);
    mediaTree = new QTreeView(this);
    mediaTree->setObjectName("mediaTree");
    mediaTree->setModel(directoryModel);
    // Thousands of words under one letter: rows of one height are laid out without measuring.
    mediaTree->setUniformRowHeights(true);
    mediaTree->setAttribute(Qt::WA_MouseTracking);
    // One column: its untranslated "Name" header says nothing.
    mediaTree->setHeaderHidden(true);
    connect(mediaTree, &QTreeView::clicked, this, &AdmWindow::slotLetterClicked);
    // A folder reached with the keyboard is as chosen as a clicked one: the buttons and the
    // word editor must never act on the folder clicked before. The view also makes a folder
    // current by itself, unselected, when it gets the focus: that is nobody's choice.
    // When the current row is removed the view moves to the next one by itself: not a choice
    // either.
    connect(mediaTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // isChanging skips moves the model makes while reloading, and m_showingSelection
                // skips the current row set by showSelection itself, so neither replaces the
                // chosen records.
                if (!directoryModel->isChanging() && !m_showingSelection
                    && mediaTree->selectionModel()->isSelected(current))
                    slotLetterClicked(current);
            });
    // A letter's words are read when it is expanded, shown or not yet.
    connect(mediaTree, &QTreeView::expanded, directoryModel, [this](const QModelIndex &index) {
        // canFetchMore is false once the letter's words were read, so expanding it again reads
        // nothing.
        if (directoryModel->canFetchMore(index))
            directoryModel->fetchMore(index);
    });

    lettersHeader = new QLabel(this);
    categoriesHeader = new QLabel(this);

    lettersPage = new QWidget(this);
    addWordButton = new QPushButton(tr("Agregar palabra"), lettersPage);
    editWordButton = new QPushButton(tr("Editar palabra"), lettersPage);
    deleteWordButton = new QPushButton(tr("Eliminar palabra"), lettersPage);
    auto *lettersLayout = new QVBoxLayout(lettersPage);
    lettersLayout->addWidget(lettersHeader);
    lettersLayout->addWidget(mediaTree);
    auto *wordButtons = new QHBoxLayout;
    wordButtons->addWidget(addWordButton);
    wordButtons->addWidget(editWordButton);
    wordButtons->addWidget(deleteWordButton);
    lettersLayout->addLayout(wordButtons);
    connect(addWordButton, &QPushButton::clicked, this, &AdmWindow::slotInsertLetter);
    connect(editWordButton, &QPushButton::clicked, this, &AdmWindow::slotEditLetter);
    connect(deleteWordButton, &QPushButton::clicked, this, &AdmWindow::slotDeleteLetter);
    // slotLetterClicked enables Add for a letter row and Edit and Delete for a word row;
    // forgetSelection disables all three.
    addWordButton->setEnabled(false);
    editWordButton->setEnabled(false);
    deleteWordButton->setEnabled(false);

    categoriesPage = new QWidget(this);
    categoriesListWidget = new QListWidget(categoriesPage);
    categoriesListWidget->setObjectName("categoriesList");
    addCategoryButton = new QPushButton(tr("Agregar categoría"), categoriesPage);
    editCategoryButton = new QPushButton(tr("Editar categoría"), categoriesPage);
    deleteCategoryButton = new QPushButton(tr("Eliminar categoría"), categoriesPage);
    showWordsButton = new QPushButton(tr("Ver palabras de esta categoría"), categoriesPage);
    auto *categoriesLayout = new QVBoxLayout(categoriesPage);
    categoriesLayout->addWidget(categoriesHeader);
    categoriesLayout->addWidget(categoriesListWidget);
    auto *categoryButtons = new QHBoxLayout;
    categoryButtons->addWidget(addCategoryButton);
    categoryButtons->addWidget(editCategoryButton);
    categoryButtons->addWidget(deleteCategoryButton);
    categoryButtons->addWidget(showWordsButton);
    categoriesLayout->addLayout(categoryButtons);
    connect(categoriesListWidget, &QListWidget::itemClicked, this, &AdmWindow::slotCategoryClicked);
    connect(addCategoryButton, &QPushButton::clicked, this, &AdmWindow::slotInsertCategory);
    connect(editCategoryButton, &QPushButton::clicked, this, &AdmWindow::slotEditCategory);
    connect(deleteCategoryButton, &QPushButton::clicked, this, &AdmWindow::slotDeleteCategory);
    connect(showWordsButton, &QPushButton::clicked, this, &AdmWindow::slotShowWordsCategory);
    // Enabled only once slotCategoryClicked has loaded a category record.
    editCategoryButton->setEnabled(false);
    deleteCategoryButton->setEnabled(false);
    showWordsButton->setEnabled(false);

    tabWidget = new QTabWidget(this);
    tabWidget->addTab(lettersPage, tr("Letras"));
    tabWidget->addTab(categoriesPage, tr("Categorías"));
    tabWidget->addTab(new TeachersPage(this), tr("Maestros"));
    tabWidget->addTab(new ChangeLogPage(this), tr("Cambios"));
    connect(tabWidget, &QTabWidget::currentChanged, this, &AdmWindow::slotTabs);

    // The Categorías tab and both pages stay disabled until setLanguage.
    lettersPage->setEnabled(false);
    categoriesPage->setEnabled(false);
    tabWidget->setTabEnabled(1, false);

    // The children's record, for the teacher.
    progressButton = new QPushButton(tr("Progreso de los alumnos"), this);
    progressButton->setObjectName("progressButton");
    connect(progressButton, &QPushButton::clicked, this, &AdmWindow::slotProgress);

    backupButton = new QPushButton(tr("Copia de seguridad"), this);
    restoreButton = new QPushButton(tr("Restaurar copia"), this);
    backupButton->setObjectName("backupButton");
    restoreButton->setObjectName("restoreButton");
    // setLanguage enables these only when a language is given: both need its media path.
    backupButton->setEnabled(false);
    restoreButton->setEnabled(false);
    connect(backupButton, &QPushButton::clicked, this, &AdmWindow::slotBackup);
    connect(restoreButton, &QPushButton::clicked, this, &AdmWindow::slotRestore);
    // Closes the tools; the next teacher's tool asks for the password again.
    auto *endSessionButton = new QPushButton(tr("Cerrar sesión de maestro"), this);
    endSessionButton->setObjectName("endSessionButton");
    connect(endSessionButton, &QPushButton::clicked, TeacherSession::instance(),
            &TeacherSession::end);
    auto *backupRow = new QHBoxLayout;
    backupRow->addWidget(endSessionButton);
    backupRow->addWidget(progressButton);
    backupRow->addStretch();
    backupRow->addWidget(backupButton);
    backupRow->addWidget(restoreButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);
    layout->addLayout(backupRow);
    setWindowTitle(tr("Administrador de Medios"));
    // Room for long word names and lists, within the teacher's screen.
    QSize size(900, 660);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

AdmWindow::~AdmWindow() = default;

// The pages are enabled even with a null language, but slotTabs then returns at once and the tree
// stays empty.
void AdmWindow::setLanguage(Language::Language *language)
{
    currentLanguage = language;
    // Saves interrupted by a crash are finished or undone before anything is shown.
    if (currentLanguage)
        WordSave::recoverAll(lettersRoot());
    lettersHeader->setText(tr("Medios instalados"));
    lettersPage->setEnabled(true);
    categoriesPage->setEnabled(true);
    tabWidget->setTabEnabled(1, true);
    backupButton->setEnabled(currentLanguage != nullptr);
    restoreButton->setEnabled(currentLanguage != nullptr);
    // The letters tree is read whatever tab is showing.
    slotTabs(0);
}

// Runs work on a new thread while a local event loop keeps the window painting and the Cancel
// button working. The work reads the cancel flag through progress.cancel and reports percents
// through progress.report, which queues each value to the dialog on the window's thread. The call
// returns only after the thread has ended, so the locals the work refers to (result, progress,
// cancel) are still alive for its whole run.
Backup::Result
AdmWindow::runWithProgress(const QString &label,
                           const std::function<Backup::Result(const Backup::Progress &)> &work)
{
    QProgressDialog dialog(label, tr("Cancelar"), 0, 100, this);
    dialog.setWindowTitle(windowTitle());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setValue(0);
    // Written on the window's thread by Cancel and read by the worker; atomic for that reason.
    std::atomic_bool cancel(false);
    connect(&dialog, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });
    Backup::Result result;
    Backup::Progress progress;
    progress.cancel = &cancel;
    // Queued calls to the dialog go with it; it outlives the thread.
    QProgressDialog *shown = &dialog;
    progress.report = [shown](int percent) {
        QMetaObject::invokeMethod(
            shown,
            [shown, percent] {
                // Once Cancel is pressed, late reports no longer move the bar.
                if (!shown->wasCanceled())
                    shown->setValue(qBound(0, percent, 99));
            },
            Qt::QueuedConnection);
    };
    QEventLoop loop;
    // The copy runs on its own thread: the window stays alive and can be cancelled.
    std::unique_ptr<QThread> thread(
        QThread::create([&result, &work, &progress] { result = work(progress); }));
    // Connected before start, so a very short work cannot finish before the loop listens.
    connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    // finished can quit the loop before the thread has fully returned; waiting makes sure result
    // is written and the thread is done before it is read and destroyed.
    thread->wait();
    dialog.reset();
    return result;
}

// Does nothing without a language or when the teacher cancels the folder choice.
void AdmWindow::slotBackup()
{
    if (!currentLanguage)
        return;
    const QString parent = Prompts::chooseFolder(this, tr("Elegir dónde guardar la copia"));
    if (parent.isEmpty())
        return;
    // The file name of the default connection, handed to Backup::create together with the media
    // folder.
    const QString database = QSqlDatabase::database().databaseName();
    const QString media = currentLanguage->mediaPath();
    const Backup::Result result = runWithProgress(
        tr("Copiando la base de datos y los medios…"), [&](const Backup::Progress &progress) {
            return Backup::create(parent, database, media, QStringLiteral("quelvanto-copia"),
                                  QDate::currentDate(), progress);
        });
    // Three outcomes: cancelled, saved (logged, then reported with its folder and any skipped
    // entries), or failed with the error text.
    if (result.cancelled) {
        Prompts::inform(this, tr("Copia de seguridad"),
                        tr("La copia de seguridad se canceló; no se ha guardado nada."));
    } else if (result.ok) {
        // The copy holds the file under its own lock, outside any transaction: its line
        // follows.
        ChangeLog::record(tr("Copia de seguridad guardada en %1").arg(result.folder));
        Prompts::inform(this, tr("Copia de seguridad"),
                        tr("La copia de seguridad se guardó en %1.").arg(result.folder)
                            + skippedText(result.skipped));
    } else {
        Prompts::inform(this, tr("Error"),
                        tr("No se pudo hacer la copia de seguridad: %1").arg(result.error));
    }
}

// Empty list, empty text. Otherwise a new line and at most the first 20 names: 25 skipped entries
// list only 20.
QString AdmWindow::skippedText(const QStringList &skipped) const
{
    if (skipped.isEmpty())
        return QString();
    return "\n"
        + tr("No se copiaron (enlaces, tuberías, puntos de montaje u otros que no son archivos "
             "ni carpetas): %1.")
              .arg(skipped.mid(0, 20).join(", "));
}

// Two runs on the worker thread: first the copy is checked, yielding a problem text and a seal,
// then it is restored with that seal. The check, the read-only test and the question all come
// before anything changes, so a bad copy, a read-only database or a "no" leave the current state
// as it is.
void AdmWindow::slotRestore()
{
    if (!currentLanguage)
        return;
    const QString copy = Prompts::chooseFolder(this, tr("Elegir la copia que se restaura"));
    if (copy.isEmpty())
        return;
    const QString language = currentLanguage->name;
    QString problem;
    QByteArray seal;
    // checkCopy returns text, not a Result: the lambda builds one that carries only whether the
    // check was cancelled.
    const Backup::Result checked
        = runWithProgress(tr("Comprobando la copia…"), [&](const Backup::Progress &progress) {
              problem = Backup::checkCopy(copy, language, progress, &seal);
              Backup::Result result;
              result.cancelled = progress.cancelled();
              return result;
          });
    // A cancelled check returns without a message.
    if (checked.cancelled)
        return;
    if (!problem.isEmpty()) {
        Prompts::inform(
            this, tr("Error"),
            tr("La copia no se puede restaurar: %1 No se ha cambiado nada.").arg(problem));
        return;
    }
    if (Database::isReadOnly()) {
        Prompts::inform(this, tr("Error"), Database::readOnlyText());
        return;
    }
    if (!Prompts::ask(this, tr("Restaurar copia"),
                      tr("¿Reemplazar los usuarios, la configuración y las palabras actuales por "
                         "los de la copia %1?\nEl estado actual se guardará como copia anterior.")
                          .arg(QFileInfo(copy).fileName())))
        return;
    // cleanPath drops a trailing slash, so the folder holding the copy is taken: both "/u/copia1/"
    // and "/u/copia1" give "/u", whereas without it "/u/copia1/" would give "/u/copia1".
    const QString keep = QFileInfo(QDir::cleanPath(copy)).absolutePath();
    const QString database = QSqlDatabase::database().databaseName();
    const QString media = currentLanguage->mediaPath();
    const Backup::Result result
        = runWithProgress(tr("Restaurando la copia…"), [&](const Backup::Progress &progress) {
              return Backup::restore(copy, database, media, keep, progress, seal);
          });
    // Dropped on every outcome, before the tree and the lists are read again.
    forgetSelection();
    if (result.cancelled) {
        Prompts::inform(this, tr("Restaurar copia"),
                        tr("La restauración se canceló; no se ha cambiado nada."));
        return;
    }
    if (!result.ok) {
        Prompts::inform(this, tr("Error"),
                        tr("La copia no se pudo restaurar: %1").arg(result.error));
        return;
    }
    // Saves the copy caught half-way are finished or undone inside the restored tree.
    WordSave::recoverAll(lettersRoot());
    // Written into the restored database, which the teacher now works on.
    ChangeLog::record(tr("Copia restaurada desde %1; el estado anterior quedó en %2")
                          .arg(QDir::toNativeSeparators(copy), result.folder));
    // The tree and the lists now show the restored state.
    directoryModel->refresh();
    slotTabs(tabWidget->currentIndex());
    slotRefreshCategoriesList();
    Prompts::inform(this, tr("Restaurar copia"),
                    tr("La copia se restauró. El estado anterior quedó guardado en %1.\nElija "
                       "de nuevo el usuario.")
                            .arg(result.folder)
                        + skippedText(result.skipped));
    // Emitted only after a successful restore, matching the message that asks for the user again.
    emit restored();
}

// mediaPath is joined to "Letras" with no separator added; without a language the root is empty.
QString AdmWindow::lettersRoot() const
{
    return currentLanguage ? currentLanguage->mediaPath() + "Letras" : QString();
}

// Tab 0 reads the letters tree again and reselects the chosen row; tab 1 reloads the categories;
// the teachers and changes tabs need nothing here.
void AdmWindow::slotTabs(int index)
{
    if (!currentLanguage)
        return;
    if (index == 0) {
        // Letters and expanded letters are read again; what did not change stays expanded.
        directoryModel->setLanguage(currentLanguage, lettersRoot());
        mediaTree->setRootIndex(QModelIndex());
        showSelection();
    } else if (index == 1) {
        slotRefreshCategoriesList();
    }
}

// The argument is ignored: the view's current index is used, so clicks and keyboard moves take the
// same path. A letter or word whose record is not found keeps its folder path with a null record;
// slotDeleteLetter then offers to remove such a word folder alone.
void AdmWindow::slotLetterClicked(const QModelIndex &)
{
    const QModelIndex current = mediaTree->currentIndex();
    if (!current.isValid())
        return;
    // The model tells the levels apart: a word folder called "Letras" is still a word, and
    // nothing inside a word folder is listed.
    if (directoryModel->isLetter(current)) {
        selectedLetterPath = QDir::cleanPath(directoryModel->filePath(current));
        selectedWordPath.clear();
        selectedLetter = std::make_unique<Letter::Letter>();
        if (!selectedLetter->findByName(directoryModel->fileName(current), currentLanguage))
            selectedLetter.reset();
        selectedWord.reset();
        addWordButton->setEnabled(true);
        editWordButton->setEnabled(false);
        deleteWordButton->setEnabled(false);
    } else {
        const QModelIndex parent = current.parent();
        selectedLetterPath = QDir::cleanPath(directoryModel->filePath(parent));
        selectedWordPath = QDir::cleanPath(directoryModel->filePath(current));
        selectedLetter = std::make_unique<Letter::Letter>();
        if (!selectedLetter->findByName(directoryModel->fileName(parent), currentLanguage))
            selectedLetter.reset();
        selectedWord = std::make_unique<Word::Word>();
        // selectedLetter may already be null here when the letter has no record.
        if (!selectedWord->findByFullName(directoryModel->fileName(current), selectedLetter.get()))
            selectedWord.reset();
        addWordButton->setEnabled(false);
        editWordButton->setEnabled(true);
        deleteWordButton->setEnabled(true);
    }
}

// Needs a letter record: Add is enabled only on letter rows. The editor has no parent and opens as
// its own window.
void AdmWindow::slotInsertLetter()
{
    if (!currentLanguage || !selectedLetter)
        return;
    auto *editor = new MediaWidget(currentLanguage, selectedLetter.get(), categoryList, nullptr);
    deleteWhenFinished(editor);
    // A new word changes only the current letter's children, so slotRefresh is enough.
    connect(editor, &MediaWidget::done, this, &AdmWindow::slotRefresh);
    editor->show();
}

void AdmWindow::slotEditLetter()
{
    if (!currentLanguage || !selectedLetter || !selectedWord)
        return;
    auto *editor
        = new MediaWidget(currentLanguage, selectedLetter.get(), categoryList, selectedWord.get());
    deleteWhenFinished(editor);
    // Editing may rename or delete the word, so its letter is read again.
    connect(editor, &MediaWidget::done, this, &AdmWindow::slotRefreshParent);
    editor->show();
}

// The current row is the letter here, since Add is enabled only for letters.
void AdmWindow::slotRefresh()
{
    // A word added under the current letter: its words are read again, if they were read.
    const QModelIndex current = mediaTree->currentIndex();
    if (current.isValid())
        directoryModel->refreshLetter(current);
    showSelection();
}

// A word row has a valid parent and only that letter is read again; a top-level row reads the
// whole letter list.
void AdmWindow::slotRefreshParent()
{
    // A word renamed or deleted: its letter is read again. A letter deleted: the letters.
    const QModelIndex current = mediaTree->currentIndex();
    if (current.parent().isValid())
        directoryModel->refreshLetter(current.parent());
    else if (current.isValid())
        directoryModel->refresh();
    showSelection();
}

// Builds the path from the letter path and the word record's fullName, so a word renamed in an
// editor is found under its new name: letter path ".../Letras/A" and fullName "W" give
// ".../Letras/A/W". Without a word record the word path is used, else the letter path. A path that
// no longer exists clears the view's selection and, if something had been chosen, forgets it.
void AdmWindow::showSelection()
{
    QString path = selectedLetterPath;
    if (selectedWord && !selectedLetterPath.isEmpty())
        path = selectedLetterPath + "/" + selectedWord->fullName;
    else if (!selectedWordPath.isEmpty())
        path = selectedWordPath;
    const QModelIndex index = path.isEmpty() ? QModelIndex() : directoryModel->index(path);
    QItemSelectionModel *selection = mediaTree->selectionModel();
    if (index.isValid()) {
        // The records chosen stay (an open editor may hold the word); the path follows a
        // folder the editor renamed.
        if (!selectedWordPath.isEmpty())
            selectedWordPath = QDir::cleanPath(directoryModel->filePath(index));
        m_showingSelection = true;
        // Done while m_showingSelection is set, so the currentChanged handler does not rebuild the
        // records.
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_showingSelection = false;
        return;
    }
    selection->clear();
    if (!path.isEmpty())
        forgetSelection();
}

void AdmWindow::slotDeleteLetter()
{
    // Interrupted saves in the letter are finished or undone before the folder is judged or
    // removed.
    if (currentLanguage && !selectedLetterPath.isEmpty())
        WordSave::recoverLetter(selectedLetterPath);
    // The word folder when a word row was chosen, otherwise the letter folder.
    const QString chosen = selectedWordPath.isEmpty() ? selectedLetterPath : selectedWordPath;
    // The branches run in order: link or mount point refused; read-only database refused; word
    // with a record; word folder without a record; letter with a record.
    if (currentLanguage && !chosen.isEmpty() && !isPlainFolder(chosen)) {
        // Refused before any record goes: the folder's files could not go with it.
        Prompts::inform(this, tr("Error"),
                        tr("La carpeta %1 es un enlace o un punto de montaje; por seguridad no "
                           "se ha eliminado nada.")
                            .arg(QFileInfo(chosen).fileName()));
    } else if (currentLanguage && Database::isReadOnly()
               && (selectedLetter || !selectedWordPath.isEmpty())) {
        Prompts::inform(this, tr("Error"), Database::readOnlyText());
    } else if (currentLanguage && selectedLetter && selectedWord) {
        const QString name = selectedWord->name;
        if (Prompts::ask(this, tr("Eliminar palabra"),
                         tr("¿Está seguro de eliminar la palabra %1?\nTodos los medios "
                            "asociados con esta palabra serán eliminados.")
                             .arg(name))) {
            ChangeLog::Change change(
                tr("Palabra eliminada: %1 (letra %2)")
                    .arg(name, selectedLetter ? selectedLetter->name : QString()));
            // The folder is removed only when commit reports the records gone; on failure the
            // folder and its files stay.
            if (!change.commit(selectedWord->removeWithLinks())) {
                Prompts::inform(this, tr("Error"),
                                Database::withFailureReason(
                                    tr("La palabra %1 no ha podido ser eliminada.").arg(name)));
            } else if (removeDirectory(selectedWordPath)) {
                // The folder clicked, which the word was found by: also a name this program
                // would refuse (a leading dot) made by another tool goes with its record.
                Prompts::inform(this, tr("Eliminar palabra"),
                                tr("La palabra %1 ha sido eliminada exitosamente.").arg(name));
            }
        }
    } else if (currentLanguage && !selectedWordPath.isEmpty()) {
        // A word folder without a record: only that folder may go, never its letter.
        const QString folder = QFileInfo(selectedWordPath).fileName();
        if (Prompts::ask(this, tr("Eliminar carpeta"),
                         tr("La carpeta %1 no corresponde a ninguna palabra registrada.\n¿Desea "
                            "eliminar esta carpeta y los archivos que contiene?")
                             .arg(folder))
            && removeDirectory(selectedWordPath)) {
            ChangeLog::record(tr("Carpeta sin palabra registrada eliminada: %1").arg(folder));
            Prompts::inform(this, tr("Eliminar carpeta"),
                            tr("La carpeta %1 ha sido eliminada exitosamente.").arg(folder));
        }
    } else if (currentLanguage && selectedLetter) {
        const QString name = selectedLetter->name;
        // The count feeds the plural form of both %n texts.
        const int words = selectedLetter->wordCount();
        if (Prompts::ask(
                this, tr("Eliminar letra"),
                tr("¿Está seguro de eliminar la letra %1?\nTodas las palabras y los medios "
                   "asociados con esta letra serán eliminados (%n palabras).",
                   nullptr, words)
                    .arg(name))) {
            ChangeLog::Change change(
                tr("Letra eliminada: %1 (%n palabras)", nullptr, words).arg(name));
            if (!change.commit(selectedLetter->removeWithWords()))
                Prompts::inform(this, tr("Error"),
                                Database::withFailureReason(
                                    tr("La letra %1 no ha podido ser eliminada; no se ha "
                                       "borrado nada.")
                                        .arg(name)));
            else if (removeDirectory(selectedLetterPath))
                Prompts::inform(this, tr("Eliminar letra"),
                                tr("La letra %1 ha sido eliminada exitosamente.").arg(name));
        }
    }
    // Runs after every branch, a refusal or a "no" included; slotRefreshParent still reads the
    // current index of the row just handled.
    forgetSelection();
    slotRefreshParent();
}

// Only the letter and word choice goes; the selected category is untouched.
void AdmWindow::forgetSelection()
{
    selectedLetter.reset();
    selectedWord.reset();
    selectedLetterPath.clear();
    selectedWordPath.clear();
    addWordButton->setEnabled(false);
    editWordButton->setEnabled(false);
    deleteWordButton->setEnabled(false);
}

namespace {

// A shipped letter or word never changed has no folder in the writable tree: nothing to
// remove there, as long as the way down to where it would be holds no link or mount point.
bool absentFromWritableTree(const QString &path)
{
    // A path outside the root answers false. Each component is looked up inside the folder before
    // it: a missing one answers whether that folder handle is valid, a plain folder is entered,
    // and a mount point, link or file answers false. A path found to the end also answers false:
    // for example, root R and R/Letras/A/W where A is missing give true, and where W exists as a
    // folder give false.
    const QString root = DataLocation::current().root();
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(root + "/"))
        return false;
    SafeDir dir = SafeDir::openRoot(root);
    for (const QString &name : clean.mid(root.size() + 1).split('/')) {
        switch (dir.typeOf(name)) {
        case SafeDir::Type::Missing:
            return dir.isValid();
        case SafeDir::Type::Dir:
            if (dir.isMountPoint(name))
                return false;
            dir = dir.child(name);
            break;
        default:
            return false;
        }
    }
    return false;
}

} // namespace

// Returns a handle on the folder holding path, with its last name and its depth below the letters
// root: R/Letras/A gives depth 1 and the root itself, R/Letras/A/W gives depth 2 and folder A.
// Outside the root or without a language the handle is invalid and depth is 0, though name is
// still set.
SafeDir AdmWindow::parentInLetters(const QString &path, QString *name, int *depth) const
{
    const QString folder = QDir::cleanPath(path);
    const QString root = QDir::cleanPath(lettersRoot());
    *name = QFileInfo(folder).fileName();
    *depth = 0;
    if (!currentLanguage || !folder.startsWith(root + "/"))
        return SafeDir();
    QStringList names = folder.mid(root.size() + 1).split('/');
    *depth = int(names.size());
    names.removeLast();
    return SafeDir::open(root, names.join('/'));
}

// False only for an existing entry that is neither a plain folder nor missing, or is a mount
// point, or whose parent cannot be opened.
bool AdmWindow::isPlainFolder(const QString &path) const
{
    QString name;
    int depth = 0;
    const SafeDir parent = parentInLetters(path, &name, &depth);
    if (depth == 0 || absentFromWritableTree(path))
        return true; // refused later, with its own message; or nothing there to remove
    const SafeDir::Type type = parent.typeOf(name);
    return parent.isValid() && (type == SafeDir::Type::Missing || type == SafeDir::Type::Dir)
        && !parent.isMountPoint(name);
}

// Returns true when the folder is gone or was never there, false after telling the teacher why it
// stays. Only depth 1 (a letter) or 2 (a word) with a plain name is touched, through the parent's
// handle.
bool AdmWindow::removeDirectory(const QString &path)
{
    QString name;
    int depth = 0;
    const SafeDir parent = parentInLetters(path, &name, &depth);
    // An unchanged shipped letter or word has nothing in the writable tree: success without
    // touching anything.
    if ((depth == 1 || depth == 2) && SafeDir::isPlainName(name) && absentFromWritableTree(path))
        return true;
    // A letter folder or a word folder of the tree, named by plain names: nothing else.
    if (!parent.isValid() || (depth != 1 && depth != 2) || !SafeDir::isPlainName(name)) {
        Prompts::inform(this, tr("Error"),
                        tr("El directorio %1 no ha podido ser eliminado.").arg(name));
        return false;
    }
    switch (parent.typeOf(name)) {
    case SafeDir::Type::Missing:
        return true;
    case SafeDir::Type::Dir:
        break;
    default:
        // A link is removed as a link: whatever it points at is left alone.
        if (parent.removeFile(name))
            return true;
        Prompts::inform(this, tr("Error"),
                        tr("El directorio %1 no ha podido ser eliminado.").arg(name));
        return false;
    }
    // The entry's type is not enough: a mount point is also a folder, so it is checked before
    // anything inside goes.
    if (parent.isMountPoint(name)) {
        Prompts::inform(this, tr("Error"),
                        tr("El directorio %1 es un punto de montaje: lo que contiene es de otro "
                           "sistema de archivos y no se ha eliminado.")
                            .arg(name));
        return false;
    }
    // Staging leftovers of an interrupted save are ours; other hidden entries were never shown
    // to the teacher, so they stay and keep the folder.
    const auto hidden
        = [](const QString &entry) { return entry.startsWith('.') && !entry.startsWith(".qv-"); };
    QStringList left;
    if (parent.removeTree(name, &left, hidden))
        return true;
    Prompts::inform(
        this, tr("Error"),
        tr("El directorio %1 no ha podido ser eliminado. Quedan: %2.").arg(name, left.join(", ")));
    return false;
}

// The id stored in Qt::UserRole by slotRefreshCategoriesList selects the record; a null item or a
// failed load resets it and disables the three buttons.
void AdmWindow::slotCategoryClicked(QListWidgetItem *item)
{
    selectedCategory = std::make_unique<Category::Category>();
    if (!item || !selectedCategory->loadById(item->data(Qt::UserRole).toInt()))
        selectedCategory.reset();
    const bool loaded = selectedCategory != nullptr;
    editCategoryButton->setEnabled(loaded);
    deleteCategoryButton->setEnabled(loaded);
    showWordsButton->setEnabled(loaded);
}

void AdmWindow::slotRefreshCategoriesList()
{
    // Cleared first, so without a list or a language the widget shows nothing.
    categoriesListWidget->clear();
    if (!categoryList || !currentLanguage)
        return;
    categoryList->load(currentLanguage);
    // reset rewinds the list's cursor; next returns null after the last category.
    categoryList->reset();
    while (Category::Category *category = categoryList->next()) {
        auto *item = new QListWidgetItem(category->name, categoriesListWidget);
        item->setData(Qt::UserRole, category->id);
    }
}

void AdmWindow::slotInsertCategory()
{
    // No parent: the editor is its own window, and the list is read again when it is done.
    auto *editor = new CategoryWidget(currentLanguage, nullptr);
    deleteWhenFinished(editor);
    connect(editor, &CategoryWidget::done, this, &AdmWindow::slotRefreshCategoriesList);
    editor->show();
}

void AdmWindow::slotEditCategory()
{
    if (!selectedCategory)
        return;
    auto *editor = new CategoryWidget(currentLanguage, selectedCategory.get());
    deleteWhenFinished(editor);
    connect(editor, &CategoryWidget::done, this, &AdmWindow::slotRefreshCategoriesList);
    editor->show();
}

void AdmWindow::slotDeleteCategory()
{
    if (!selectedCategory)
        return;
    const QString name = selectedCategory->name;
    if (!Prompts::ask(this, tr("Eliminar categoría"),
                      tr("¿Está seguro de eliminar la categoría %1?").arg(name)))
        return;
    ChangeLog::Change change(tr("Categoría eliminada: %1").arg(name));
    // The list is read again whether or not the removal was committed, so it shows what the
    // database holds.
    const bool removed = change.commit(selectedCategory->remove());
    slotRefreshCategoriesList();
    if (removed)
        Prompts::inform(this, tr("Eliminar categoría"),
                        tr("La categoría %1 ha sido eliminada exitosamente.").arg(name));
}

void AdmWindow::slotShowWordsCategory()
{
    if (!selectedCategory)
        return;
    // No parent: its own window, deleted when it finishes.
    auto *list = new CategoryWordWidget(wordList, selectedCategory.get());
    deleteWhenFinished(list);
    list->show();
}

void AdmWindow::slotProgress()
{
    // Parented to this dialog; open() shows it window-modal without blocking here.
    auto *window = new ProgressWindow(this, m_currentUserId);
    window->setObjectName("progressWindow");
    deleteWhenFinished(window);
    window->open();
}
