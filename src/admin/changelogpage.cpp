/*
 * Shows the change log as a flat list with three columns: date, teacher and change. Each time the
 * page is shown, the list is rebuilt from ChangeLog::entries(), and refresh can also be called as
 * a slot.
 */
#include "changelogpage.h"

#include "data/changelog.h"

#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QVBoxLayout>

ChangeLogPage::ChangeLogPage(QWidget *parent) : QWidget(parent)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("changeLogTree"));
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderLabels({tr("Fecha"), tr("Maestro"), tr("Cambio")});
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tree);
}

void ChangeLogPage::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}

void ChangeLogPage::refresh()
{
    // Clearing first keeps a repeated refresh from listing entries twice. Rows appear in the order
    // that entries() returns them.
    m_tree->clear();
    const QLocale locale;
    for (const ChangeLog::Entry &entry : ChangeLog::entries()) {
        auto *item = new QTreeWidgetItem(m_tree);
        item->setText(0, locale.toString(entry.at, QLocale::ShortFormat));
        // An entry with no teacher name shows a placeholder instead of a blank cell.
        item->setText(1, entry.teacher.isEmpty() ? tr("(sin maestro)") : entry.teacher);
        item->setText(2, entry.what);
    }
}
