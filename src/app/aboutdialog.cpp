/*
 * Shows the program's version, purpose, licence, data folder and log file path as one block of
 * plain, selectable text beside the window icon. refresh builds that text both when the dialog is
 * made and at each show, so the folder and log path follow the current DataLocation. text()
 * returns exactly what the label holds.
 */
#include "aboutdialog.h"

#include "app/messagelog.h"
#include "data/datalocation.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    // CustomizeWindowHint drops the default title-bar buttons, so only the title and the close
    // button remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Acerca de Quelvanto"));

    auto *iconLabel = new QLabel(this);
    iconLabel->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    iconLabel->setAlignment(Qt::AlignTop);
    textLabel = new QLabel(this);
    textLabel->setWordWrap(true);
    // A technician copies the paths from here.
    textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Plain text, so a path containing characters such as < is shown as it is and never read as
    // markup.
    textLabel->setTextFormat(Qt::PlainText);
    auto *buttons = new QDialogButtonBox(this);
    // The button has the accept role but is tied to close(), so clicking it closes the dialog
    // without calling accept().
    QPushButton *close = buttons->addButton(tr("Cerrar"), QDialogButtonBox::AcceptRole);
    connect(close, &QPushButton::clicked, this, &AboutDialog::close);

    auto *top = new QHBoxLayout;
    top->addWidget(iconLabel);
    top->addWidget(textLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(520);
    refresh();
}

QString AboutDialog::text() const
{
    return textLabel->text();
}

void AboutDialog::showEvent(QShowEvent *event)
{
    // Rebuilt before the base class shows the dialog, so the first frame already has the current
    // paths.
    refresh();
    QDialog::showEvent(event);
}

void AboutDialog::refresh()
{
    const DataLocation location = DataLocation::current();
    // When MessageLog has no path in use, the path it would use for the current data location is
    // shown instead.
    const QString log
        = MessageLog::path().isEmpty() ? MessageLog::pathFor(location) : MessageLog::path();
    const QStringList lines = {
        tr("Quelvanto %1").arg(QCoreApplication::applicationVersion()),
        tr("Enseña a niños y niñas sordos a leer y escribir en español."),
        QString(),
        tr("Licencia: GNU GPL, versión 3 o posterior. Es software libre: puede usarlo, "
           "estudiarlo, compartirlo y mejorarlo. Viene sin ninguna garantía."),
        QString(),
        tr("Carpeta de datos: %1").arg(QDir::toNativeSeparators(location.root())),
        tr("Archivo de registro: %1").arg(QDir::toNativeSeparators(log)),
    };
    // Empty strings in the list become blank lines between the blocks.
    textLabel->setText(lines.join(QLatin1Char('\n')));
}
