#include "progresswordsmodel.h"

#include "data/spanishorder.h"

#include <algorithm>
#include <iterator>

namespace {

using Row = ProgressReport::WordRow;

// One entry a column: its title and the field it shows, which also decide how it aligns and
// sorts.
struct Column
{
    const char *title;
    QString Row::*text; // null for a count
    int Row::*count; // null for a text; counts align right
    bool dictionary; // sorted as in a Spanish dictionary rather than code by code
};

constexpr Column columns[] = {
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Palabra"), &Row::word, nullptr, true},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Letra"), &Row::letter, nullptr, true},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Intentos"), nullptr, &Row::tries, false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Bien a la primera"), nullptr, &Row::firstRight,
     false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Reveladas"), nullptr, &Row::revealed, false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Vista en presentaciones"), nullptr, &Row::seen,
     false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Última vez"), &Row::lastSeen, nullptr, false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Con ayuda"), nullptr, &Row::helped, false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Sin respuesta"), nullptr, &Row::left, false},
    {QT_TRANSLATE_NOOP("ProgressWordsModel", "Pistas"), &Row::hints, nullptr, false},
};
constexpr int columnTotal = int(std::size(columns));

// A header may be asked for any section; those past either end answer as the last column.
const Column &columnAt(int section)
{
    return section >= 0 && section < columnTotal ? columns[section] : columns[columnTotal - 1];
}

template<typename Key> void sortRows(QVector<Row> &rows, Qt::SortOrder order, const Key &key)
{
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        return order == Qt::AscendingOrder ? key(a) < key(b) : key(a) > key(b);
    });
}

} // namespace

ProgressWordsModel::ProgressWordsModel(QObject *parent) : QAbstractTableModel(parent) { }

void ProgressWordsModel::setRows(const QVector<ProgressReport::WordRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
    // The report comes sorted by word already.
    if (m_sortColumn >= 0 && !(m_sortColumn == 0 && m_sortOrder == Qt::AscendingOrder))
        sort(m_sortColumn, m_sortOrder);
}

int ProgressWordsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int ProgressWordsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QVariant ProgressWordsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row &row = m_rows.at(index.row());
    const Column &column = columnAt(index.column());
    if (role == Qt::TextAlignmentRole && column.count)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    return column.count ? QVariant(row.*column.count) : QVariant(row.*column.text);
}

QVariant ProgressWordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return tr(columnAt(section).title);
}

void ProgressWordsModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    emit layoutAboutToBeChanged();
    // Outside the table (-1 is a cleared sort indicator) the rows sort by the seen count,
    // column 5.
    const Column &key = column >= 0 && column < columnTotal ? columns[column] : columns[5];
    if (key.dictionary) {
        // The dictionary key is costly, so it is made once a row rather than once a comparison.
        QVector<QPair<QString, int>> keys;
        keys.reserve(m_rows.size());
        for (int i = 0; i < m_rows.size(); ++i) {
            const QString &text = m_rows.at(i).*key.text;
            keys.append({SpanishOrder::key(text), i});
        }
        std::stable_sort(keys.begin(), keys.end(), [order](const auto &a, const auto &b) {
            return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
        });
        QVector<Row> sorted;
        sorted.reserve(m_rows.size());
        for (const auto &entry : keys)
            sorted.append(m_rows.at(entry.second));
        m_rows.swap(sorted);
    } else if (key.text) {
        sortRows(m_rows, order,
                 [&key](const Row &row) -> const QString & { return row.*key.text; });
    } else {
        sortRows(m_rows, order, [&key](const Row &row) { return row.*key.count; });
    }
    emit layoutChanged();
}
