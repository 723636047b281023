#pragma once

#include <QWidget>

class QTreeWidget;

// The administrator's page of the change log: who changed what and when, newest first.
class ChangeLogPage : public QWidget
{
    Q_OBJECT

public:
    explicit ChangeLogPage(QWidget *parent = nullptr);

public slots:
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QTreeWidget *m_tree = nullptr;
};
