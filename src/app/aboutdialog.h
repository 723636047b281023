#pragma once

#include <QDialog>

class QLabel;

// Ayuda > "Acerca de Quelvanto": the version, the licence, and where this account's data and
// log file are, for a teacher or technician reporting a problem.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The text shown, rebuilt at each show (the data folder may change with a restore).
    QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QLabel *textLabel = nullptr;
};
