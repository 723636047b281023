#pragma once

#include <QAbstractItemModel>
#include <QCollator>
#include <QIcon>
#include <memory>
#include <vector>

namespace Language {
class Language;
}

// The administrator's tree, read from the database: the letters of a language (their records
// and the folders under "Letras") and, once a letter is expanded, its words (their full names,
// which are their folder names) with the folders of that letter that have no word record.
// Nothing below a word folder is listed, and no folder but "Letras" and an expanded letter's
// is read, so the cost follows what the teacher opens, not the size of the school.
class LetterTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit LetterTreeModel(QObject *parent = nullptr);
    ~LetterTreeModel() override;

    // Lists the language's letters below `lettersRoot` (no trailing "/"). The same language
    // again keeps what is expanded and reads it again.
    void setLanguage(Language::Language *language, const QString &lettersRoot);
    // Reads the letters again, and the words of every letter read before.
    void refresh();
    // Reads the words of a letter again (of the word's letter, for a word), when they were
    // read before; unread words wait for the letter to be expanded.
    void refreshLetter(const QModelIndex &index);

    using QAbstractItemModel::index;
    // The row of a letter or word folder path; invalid for "Letras" itself and for anything
    // else. A word's letter is read first when needed.
    QModelIndex index(const QString &path);
    QString filePath(const QModelIndex &index) const;
    QString fileName(const QModelIndex &index) const;
    bool isLetter(const QModelIndex &index) const;
    bool isWord(const QModelIndex &index) const;
    // The letter's or word's record id; 0 for a folder without a record.
    int recordId(const QModelIndex &index) const;
    // True while rows are inserted or removed: a view that moves its current row then does
    // so by itself, not because anyone chose that row.
    bool isChanging() const { return m_changing; }

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node
    {
        QString name;
        int id = 0;
        Node *parent = nullptr;
        bool fetched = false;
        std::vector<std::unique_ptr<Node>> children;
    };
    struct Entry
    {
        QString name;
        int id = 0;
    };

    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(Node *node) const;
    int rowOf(const Node *node) const;
    QList<Entry> readLetters() const;
    QList<Entry> readWords(const Node *letter) const;
    void readWordsOf(Node *letter);
    // Brings the children of `parent` to `fresh` (sorted) row by row, so that what did not
    // change keeps its expansion and selection in the view.
    void merge(Node *parent, QList<Entry> fresh);
    void sortEntries(QList<Entry> &entries) const;
    int compare(const QString &a, const QString &b) const;

    Node m_root;
    Language::Language *m_language = nullptr;
    QString m_lettersRoot;
    bool m_changing = false;
    QIcon m_folderIcon;
    QCollator m_collator;
};
