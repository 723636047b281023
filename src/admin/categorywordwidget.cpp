#include "categorywordwidget.h"

#include "data/category.h"
#include "data/word.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A category may hold tens of thousands of words: one row each in a plain list, read at
// once, with no item object per word.
class CategoryWordsModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void setWords(QList<QPair<int, QString>> words)
    {
        beginResetModel();
        m_words = std::move(words);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_words.size());
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= m_words.size())
            return QVariant();
        if (role == Qt::DisplayRole)
            return m_words.at(index.row()).second;
        if (role == Qt::UserRole)
            return m_words.at(index.row()).first;
        return QVariant();
    }

private:
    QList<QPair<int, QString>> m_words;
};

} // namespace

CategoryWordWidget::CategoryWordWidget(Word::WordList *wordList, Category::Category *category,
                                       QWidget *parent)
    : QDialog(parent), wordList(wordList), category(category)
{
    setModal(true);
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    auto *closeButton = new QPushButton(tr("Cerrar"), this);
    closeButton->setFixedSize(100, 25);
    wordsListView = new QListView(this);
    wordsListView->setObjectName("wordsList");
    wordsListView->setModel(new CategoryWordsModel(wordsListView));
    wordsListView->setUniformItemSizes(true);
    wordsListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fillWords();
    connect(closeButton, &QPushButton::clicked, this, &CategoryWordWidget::slotCloseIt);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(wordsListView);
    layout->addWidget(closeButton);

    setWindowTitle(tr("Lista de palabras asociadas a la categoría: %1")
                       .arg(category ? category->name : QString()));
    // Tall enough to read a long list.
    resize(420, 520);
}

void CategoryWordWidget::fillWords()
{
    // Read into the dialog's own model: the shared word list, whose records the main window
    // may hold, is left alone.
    static_cast<CategoryWordsModel *>(wordsListView->model())
        ->setWords(Word::WordList::namesByCategory(category));
}

void CategoryWordWidget::slotCloseIt()
{
    emit done();
    close();
}
