/*
 * A two-level tree model of letters and their words, built by joining database records with the
 * folders found under the letters root. Letters are read on every refresh. A letter's words are
 * first read when the view expands it or when a path below it is looked up, and after that on
 * every refresh. Every read passes through merge, which compares a sorted fresh list with the
 * current rows and emits block removals and insertions, so kept nodes survive. Nodes are owned by
 * their parent's children vector, and each index carries its Node as its internal pointer.
 */
#include "lettertreemodel.h"

#include "data/language.h"
#include "data/letter.h"
#include "data/word.h"

#include <QCollatorSortKey>
#include <QDir>
#include <QFileIconProvider>
#include <QHash>

#include <algorithm>

LetterTreeModel::LetterTreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_folderIcon(QFileIconProvider().icon(QFileIconProvider::Folder))
    , m_collator(QLocale(QLocale::Spanish, QLocale::Spain))
{
    // As a file manager orders folders: "palabra2" before "palabra10", "a" beside "A".
    m_collator.setNumericMode(true);
    // Case-insensitive collation ties names such as "a" and "A"; compare and sortEntries break
    // such ties with an exact comparison, so merge sees one fixed order.
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The invisible root is never fetched lazily, so hasChildren reports rows under it only when
    // it actually has some.
    m_root.fetched = true;
}

LetterTreeModel::~LetterTreeModel() = default;

void LetterTreeModel::setLanguage(Language::Language *language, const QString &lettersRoot)
{
    const int languageId = language ? language->id : 0;
    const int previousId = m_language ? m_language->id : 0;
    // A different language id or letters root throws away the whole tree, expanded letters
    // included. The same id and root keep the nodes, so refresh merges into them; comparing ids
    // means a new Language object for the same language keeps the tree.
    if (languageId != previousId || QDir::cleanPath(lettersRoot) != m_lettersRoot) {
        beginResetModel();
        m_root.children.clear();
        m_lettersRoot = QDir::cleanPath(lettersRoot);
        endResetModel();
    }
    // The pointer is stored on every call, even when nothing changed, because readLetters reads it
    // during the refresh that follows.
    m_language = language;
    refresh();
}

void LetterTreeModel::refresh()
{
    merge(&m_root, readLetters());
    // Only letters already fetched have their words read again; the others stay unread until the
    // view expands them.
    for (const auto &letter : m_root.children) {
        if (letter->fetched)
            readWordsOf(letter.get());
    }
}

void LetterTreeModel::refreshLetter(const QModelIndex &index)
{
    Node *node = nodeOf(index);
    // From a word's index the code moves up to its letter. Only a fetched letter is read again,
    // since an unfetched one is read when it is expanded.
    if (node && node->parent != &m_root)
        node = node->parent;
    if (node && node->parent == &m_root && node->fetched)
        readWordsOf(node);
}

QModelIndex LetterTreeModel::index(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    // The check for the root followed by "/" rejects siblings such as "/m/LetrasX". For the root
    // "/m/Letras", the path "/m/Letras/A/casa" becomes ["A","casa"]: one name is a letter, two
    // names are a word, and anything deeper is invalid.
    if (m_lettersRoot.isEmpty() || clean == m_lettersRoot
        || !clean.startsWith(m_lettersRoot + QLatin1Char('/')))
        return QModelIndex();
    const QStringList parts = clean.mid(m_lettersRoot.size() + 1).split(QLatin1Char('/'));
    if (parts.size() > 2)
        return QModelIndex();
    Node *letter = nullptr;
    for (const auto &node : m_root.children) {
        if (node->name == parts.first())
            letter = node.get();
    }
    if (!letter || parts.size() == 1)
        return indexOf(letter);
    // Looking up a word under an unexpanded letter first reads that letter's words, which emits
    // inserts, so this overload can change the model.
    if (!letter->fetched)
        readWordsOf(letter);
    for (const auto &node : letter->children) {
        if (node->name == parts.last())
            return indexOf(node.get());
    }
    return QModelIndex();
}

QString LetterTreeModel::filePath(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    // An invalid index stands for the letters root itself.
    if (!node)
        return m_lettersRoot;
    if (node->parent == &m_root)
        return m_lettersRoot + QLatin1Char('/') + node->name;
    return m_lettersRoot + QLatin1Char('/') + node->parent->name + QLatin1Char('/') + node->name;
}

QString LetterTreeModel::fileName(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->name : QString();
}

bool LetterTreeModel::isLetter(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node && node->parent == &m_root;
}

bool LetterTreeModel::isWord(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node && node->parent != &m_root;
}

int LetterTreeModel::recordId(const QModelIndex &index) const
{
    const Node *node = nodeOf(index);
    return node ? node->id : 0;
}

QModelIndex LetterTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Each index carries its Node; the row is the node's position among its parent's children.
    const Node *node = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!node || column != 0 || row < 0 || row >= int(node->children.size()))
        return QModelIndex();
    return createIndex(row, 0, node->children.at(row).get());
}

QModelIndex LetterTreeModel::parent(const QModelIndex &child) const
{
    const Node *node = nodeOf(child);
    if (!node || node->parent == &m_root)
        return QModelIndex();
    return indexOf(node->parent);
}

int LetterTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const Node *node = parent.isValid() ? nodeOf(parent) : &m_root;
    return node ? int(node->children.size()) : 0;
}

int LetterTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant LetterTreeModel::data(const QModelIndex &index, int role) const
{
    const Node *node = nodeOf(index);
    if (!node)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return node->name;
    if (role == Qt::DecorationRole)
        return m_folderIcon;
    return QVariant();
}

Qt::ItemFlags LetterTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isWord(index))
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}

bool LetterTreeModel::hasChildren(const QModelIndex &parent) const
{
    const Node *node = parent.isValid() ? nodeOf(parent) : &m_root;
    if (!node)
        return false;
    // An unfetched letter reports children, so the view draws an expander and later calls
    // fetchMore. A fetched letter with no words reports none, and words never have children.
    if (node == &m_root || node->parent == &m_root)
        return !node->fetched || !node->children.empty();
    return false;
}

bool LetterTreeModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = nodeOf(parent);
    return node && node->parent == &m_root && !node->fetched;
}

void LetterTreeModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        readWordsOf(nodeOf(parent));
}

LetterTreeModel::Node *LetterTreeModel::nodeOf(const QModelIndex &index) const
{
    // An index from another model is rejected rather than having its pointer cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<Node *>(index.internalPointer());
}

QModelIndex LetterTreeModel::indexOf(Node *node) const
{
    const int row = rowOf(node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, node);
}

int LetterTreeModel::rowOf(const Node *node) const
{
    // The scan is linear, so its cost grows with the number of words under a letter. The root has
    // no parent and therefore no row.
    if (!node || !node->parent)
        return -1;
    const auto &siblings = node->parent->children;
    for (size_t row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == node)
            return int(row);
    }
    return -1;
}

QList<LetterTreeModel::Entry> LetterTreeModel::readLetters() const
{
    QList<Entry> entries;
    if (!m_language)
        return entries;
    // The records first; a folder named like a record (in any case, as findByName looks
    // letters up) is that letter's row.
    Letter::LetterList letters;
    letters.loadAll(m_language);
    QHash<QString, int> records;
    letters.reset();
    while (Letter::Letter *letter = letters.next())
        records.insert(letter->name.toUpper(), letter->id);
    QHash<QString, int> unmatched = records;
    // Hidden folders are listed too, so each folder on disk gets a row.
    const QStringList folders
        = QDir(m_lettersRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &folder : folders) {
        const QString key = folder.toUpper();
        // A folder with no record gets id 0. Two folders differing only in case both take the same
        // record's id.
        entries.append({folder, records.value(key)});
        unmatched.remove(key);
    }
    // What is left are records that no folder claimed; they still get rows, under their record
    // names.
    for (auto it = unmatched.cbegin(); it != unmatched.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

QList<LetterTreeModel::Entry> LetterTreeModel::readWords(const Node *letter) const
{
    QList<Entry> entries;
    QHash<QString, int> records;
    // A letter with no record (id 0) shows only its folders, since no word records are looked up
    // for it.
    if (letter->id > 0) {
        for (const auto &word : Word::WordList::fullNamesByLetter(letter->id))
            records.insert(word.second, word.first);
    }
    // One listing of this letter's folder: the folders of words that have no record.
    const QStringList folders = QDir(m_lettersRoot + QLatin1Char('/') + letter->name)
                                    .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &folder : folders) {
        // Word folders match records by exact name, case included, unlike letters. For example, a
        // folder "Casa" and a record "casa" give two rows, with the folder's row at id 0.
        entries.append({folder, records.value(folder)});
        records.remove(folder);
    }
    for (auto it = records.cbegin(); it != records.cend(); ++it)
        entries.append({it.key(), it.value()});
    return entries;
}

void LetterTreeModel::readWordsOf(Node *letter)
{
    // fetched is set before reading, so the letter counts as read even when its folder is missing
    // or empty.
    letter->fetched = true;
    merge(letter, readWords(letter));
}

int LetterTreeModel::compare(const QString &a, const QString &b) const
{
    const int order = m_collator.compare(a, b);
    // Names equal under collation fall back to an exact comparison, so two distinct names never
    // compare equal; merge relies on this to pair rows with entries.
    return order != 0 ? order : a.compare(b);
}

void LetterTreeModel::sortEntries(QList<Entry> &entries) const
{
    // Sort keys: one collation per name, not one per comparison.
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    keys.reserve(entries.size());
    for (int i = 0; i < entries.size(); ++i)
        keys.emplace_back(m_collator.sortKey(entries.at(i).name), i);
    // Ties between sort keys use the same exact fallback as compare, so the fresh list comes out
    // in the order merge walks the rows.
    std::sort(keys.begin(), keys.end(), [&](const auto &a, const auto &b) {
        const int order = a.first.compare(b.first);
        if (order != 0)
            return order < 0;
        return entries.at(a.second).name.compare(entries.at(b.second).name) < 0;
    });
    QList<Entry> sorted;
    sorted.reserve(entries.size());
    for (const auto &key : keys)
        sorted.append(entries.at(key.second));
    entries = sorted;
}

void LetterTreeModel::merge(Node *parent, QList<Entry> fresh)
{
    // Rows and the sorted fresh list are walked together in compare order. For example, rows [A,
    // B, D] and fresh [B, C, D, E] give: A removed, B kept with the fresh id, C inserted, D kept,
    // E inserted.
    sortEntries(fresh);
    m_changing = true;
    // The parent's index is taken once: changes among its children leave the parent's own row
    // unchanged.
    const QModelIndex parentIndex = parent == &m_root ? QModelIndex() : indexOf(parent);
    auto &rows = parent->children;
    int row = 0;
    int next = 0;
    while (next < fresh.size()) {
        // Rows that sort before the next fresh entry are gone: removed together.
        int gone = row;
        while (gone < int(rows.size()) && compare(rows[gone]->name, fresh.at(next).name) < 0)
            ++gone;
        if (gone > row) {
            beginRemoveRows(parentIndex, row, gone - 1);
            rows.erase(rows.begin() + row, rows.begin() + gone);
            endRemoveRows();
        }
        // Only an exact name match keeps the node, along with its fetched words; any other entry
        // becomes a new node.
        if (row < int(rows.size()) && rows[row]->name == fresh.at(next).name) {
            rows[row]->id = fresh.at(next).id;
            ++row;
            ++next;
            continue;
        }
        // Fresh entries that sort before the next row are new: inserted together.
        int last = next;
        // Once the rows are used up, every remaining fresh entry joins the same insert block.
        while (
            last + 1 < fresh.size()
            && (row >= int(rows.size()) || compare(fresh.at(last + 1).name, rows[row]->name) < 0))
            ++last;
        // For example, row 1 with next and last both 1 announces a single insert at row 1.
        beginInsertRows(parentIndex, row, row + last - next);
        for (int i = next; i <= last; ++i) {
            auto node = std::make_unique<Node>();
            node->name = fresh.at(i).name;
            node->id = fresh.at(i).id;
            node->parent = parent;
            rows.insert(rows.begin() + row + (i - next), std::move(node));
        }
        endInsertRows();
        row += last - next + 1;
        next = last + 1;
    }
    // Rows that sort after every fresh entry are removed here. An empty fresh list removes all
    // rows at this point.
    if (row < int(rows.size())) {
        beginRemoveRows(parentIndex, row, int(rows.size()) - 1);
        rows.erase(rows.begin() + row, rows.end());
        endRemoveRows();
    }
    m_changing = false;
}
