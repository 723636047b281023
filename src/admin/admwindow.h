#pragma once

#include <QDialog>
#include <QModelIndex>
#include <QSet>
#include <functional>
#include <memory>

#include "data/backup.h"

class LetterTreeModel;
class SafeDir;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTreeView;

namespace Language {
class Language;
}
namespace Letter {
class Letter;
class LetterList;
} // namespace Letter
namespace Word {
class Word;
class WordList;
} // namespace Word
namespace Category {
class Category;
class CategoryList;
} // namespace Category

// The media administrator: the word folders of each letter and the word categories.
class AdmWindow : public QDialog
{
    Q_OBJECT

public:
    AdmWindow(Letter::LetterList *letterList, Word::WordList *wordList,
              Category::CategoryList *categoryList, QWidget *parent = nullptr);
    ~AdmWindow() override;

    void setLanguage(Language::Language *language);
    // The child logged in: "Progreso" opens on its record.
    void setCurrentUserId(int userId) { m_currentUserId = userId; }
    int currentUserId() const { return m_currentUserId; }

    // Removes a folder of the language's "Letras" tree with what is visible in it. Refuses
    // anything outside that tree and never follows a symbolic link.
    // Says what could not be removed; true when the folder is gone.
    bool removeDirectory(const QString &path);
    // The language's letters root ("Letras", no trailing "/"); empty without a language.
    QString lettersRoot() const;

signals:
    // The database and media were replaced by a copy: the user chosen before may not exist
    // there, or be another child under the same id.
    void restored();

public slots:
    void slotInsertLetter();
    void slotEditLetter();
    void slotDeleteLetter();
    void slotLetterClicked(const QModelIndex &index);
    void slotRefresh();
    void slotRefreshParent();
    void slotTabs(int index);
    void slotInsertCategory();
    void slotEditCategory();
    void slotDeleteCategory();
    void slotCategoryClicked(QListWidgetItem *item);
    void slotRefreshCategoriesList();
    void slotShowWordsCategory();
    void slotBackup();
    void slotRestore();
    void slotProgress();

private:
    friend class AdmWindowTestAccess;

    // Runs a backup, check or restore on a worker thread behind a cancellable progress dialog.
    Backup::Result
    runWithProgress(const QString &label,
                    const std::function<Backup::Result(const Backup::Progress &)> &work);
    QString skippedText(const QStringList &skipped) const;

    // A folder of the tree reached with no link or mount point, and itself neither.
    bool isPlainFolder(const QString &path) const;

    int m_currentUserId = 0;
    // The parent of a folder below the letters root, reached with no link or mount point on
    // the way, and the folder's name; depth counts the names below the root, 0 outside it.
    SafeDir parentInLetters(const QString &path, QString *name, int *depth) const;
    void forgetSelection();
    // After the tree was read again: the view shows the chosen folder (under its new name
    // after an edit) or nothing; a chosen folder no longer listed is forgotten.
    void showSelection();

    Language::Language *currentLanguage = nullptr;
    Letter::LetterList *letterList = nullptr;
    std::unique_ptr<Letter::Letter> selectedLetter;
    Word::WordList *wordList = nullptr;
    std::unique_ptr<Word::Word> selectedWord;
    Category::CategoryList *categoryList = nullptr;
    std::unique_ptr<Category::Category> selectedCategory;
    // The folders the teacher clicked: these, not paths rebuilt from records, are deleted.
    QString selectedLetterPath;
    QString selectedWordPath;
    bool m_showingSelection = false;

    QListWidget *categoriesListWidget = nullptr;
    QWidget *lettersPage = nullptr;
    QTabWidget *tabWidget = nullptr;
    QPushButton *addWordButton = nullptr;
    QPushButton *editWordButton = nullptr;
    QPushButton *deleteWordButton = nullptr;
    QWidget *categoriesPage = nullptr;
    QPushButton *addCategoryButton = nullptr;
    QPushButton *editCategoryButton = nullptr;
    QPushButton *deleteCategoryButton = nullptr;
    QPushButton *showWordsButton = nullptr;
    QPushButton *backupButton = nullptr;
    QPushButton *restoreButton = nullptr;
    QPushButton *progressButton = nullptr;
    LetterTreeModel *directoryModel = nullptr;
    QTreeView *mediaTree = nullptr;
    QLabel *lettersHeader = nullptr;
    QLabel *categoriesHeader = nullptr;
};
