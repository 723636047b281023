#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

// The administrator's page of the teachers: add one, change one's own password, remove another
// (never the last one, never oneself), and close the session.
class TeachersPage : public QWidget
{
    Q_OBJECT

public:
    explicit TeachersPage(QWidget *parent = nullptr);

public slots:
    void refresh();
    void slotAddTeacher();
    void slotChangePassword();
    void slotRemoveTeacher();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void updateButtons();

    QLabel *m_sessionLabel = nullptr;
    QListWidget *m_list = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_passwordButton = nullptr;
    QPushButton *m_removeButton = nullptr;
};
