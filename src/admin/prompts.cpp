/*
 * Sends each prompt of the teacher's dialogs either to an installed handler or to a real Qt
 * dialog. Every function first checks the one process-wide handler. When it is set, the function
 * passes it the kind, parent, title and text, returns what it answers, and opens no window. Only
 * when no handler is set do the QMessageBox and QFileDialog calls run.
 */
#include "prompts.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Prompts {

namespace {

// A function-local static, built on first use and shared by every prompt; an empty std::function
// here means the real dialogs are used.
Handler &handler()
{
    static Handler current;
    return current;
}

} // namespace

void setHandler(Handler newHandler)
{
    // Moving in an empty Handler puts every prompt back on the real dialogs.
    handler() = std::move(newHandler);
}

bool ask(QWidget *parent, const QString &title, const QString &text)
{
    if (handler())
        return handler()(Kind::Question, parent, title, text, nullptr);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes
        = box.addButton(QCoreApplication::translate("Prompts", "&Sí"), QMessageBox::YesRole);
    QPushButton *no
        = box.addButton(QCoreApplication::translate("Prompts", "&No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // With Escape tied to "&No", closing the box that way reports "&No" as the clicked button, so
    // only a click on "&Sí" gives true.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void inform(QWidget *parent, const QString &title, const QString &text)
{
    if (handler()) {
        handler()(Kind::Information, parent, title, text, nullptr);
        return;
    }
    QMessageBox::information(parent, title, text);
}

void warn(QWidget *parent, const QString &title, const QString &text)
{
    if (handler()) {
        handler()(Kind::Warning, parent, title, text, nullptr);
        return;
    }
    QMessageBox::warning(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QString openFile(QWidget *parent, const QString &caption, const QString &filter)
{
    if (handler()) {
        QString chosen;
        // The handler writes the path into chosen; if it leaves it alone the result is empty, the
        // same as a cancelled dialog.
        handler()(Kind::OpenFile, parent, caption, filter, &chosen);
        return chosen;
    }
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString chooseFolder(QWidget *parent, const QString &caption)
{
    if (handler()) {
        QString chosen;
        handler()(Kind::OpenFile, parent, caption, QString(), &chosen);
        return chosen;
    }
    return QFileDialog::getExistingDirectory(parent, caption, QString());
}

} // namespace Prompts
