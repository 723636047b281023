/*
 * Qt Test cases for the help dialog: where it looks for the manual PDF, handing the file to the
 * desktop's file handler, hiding on close, the embedded PDF view, the Spanish missing-manual
 * message and the about window. init runs each test inside a temporary working directory. It also
 * routes "file" URLs to a ViewerRequests object that records them instead of launching a viewer.
 * cleanup restores the directory and deletes any manual copied there, so each test starts with no
 * manual in the working directory.
 */
#include "app/aboutdialog.h"
#include "app/helpdialog.h"
#include "app/messagelog.h"
#include "data/datalocation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Stands in for the system's document viewer.
class ViewerRequests : public QObject
{
    Q_OBJECT

public:
    // URLs in the order they were requested; init clears them before every test.
    QList<QUrl> urls;

public slots:
    // QDesktopServices calls this slot by name, so it must match the string given to setUrlHandler
    // in init.
    void openUrl(const QUrl &url) { urls << url; }
};

class TestHelpDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openButtonAsksTheViewerEachTimeItIsPressed();
    void manualInWorkingDirectoryComesFirst();
    void manualBesideTheProgramIsTheFallback();
    void closingOnlyHidesTheDialog();
    void manualIsShownInsideFromPageOne();
    void missingManualIsSaidInSpanish();
    void aboutTellsVersionLicenceDataFolderAndLog();

private:
    QPushButton *button(HelpDialog &dialog, const QString &text);

    ViewerRequests viewer;
    // One directory serves every test, so files left in it would leak into later tests unless
    // cleanup removes them.
    QTemporaryDir workingDir;
    QString previousDir;
};

void TestHelpDialog::init()
{
    viewer.urls.clear();
    QDesktopServices::setUrlHandler("file", &viewer, "openUrl");
    previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workingDir.path()));
}

void TestHelpDialog::cleanup()
{
    QDesktopServices::unsetUrlHandler("file");
    QDir::setCurrent(previousDir);
    // Without this, manualBesideTheProgramIsTheFallback would find a manual left here by an
    // earlier test and get the wrong path.
    QFile::remove(workingDir.filePath("manual-qv.pdf"));
}

QPushButton *TestHelpDialog::button(HelpDialog &dialog, const QString &text)
{
    // Matches on the exact visible label, so changing a button's wording in the dialog breaks
    // these lookups; nullptr comes back when nothing matches.
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

void TestHelpDialog::openButtonAsksTheViewerEachTimeItIsPressed()
{
    // An empty file is enough because this test checks only the URL handed to the viewer, not what
    // is rendered.
    QFile file(workingDir.filePath("manual-qv.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    HelpDialog dialog;
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QString("Ayuda de Quelvanto"));
    QPushButton *open = button(dialog, "Abrir en otro programa");
    QVERIFY(open);
    open->click();
    // Two presses must give two recorded requests, so the dialog may not skip a repeat request.
    open->click();
    QCOMPARE(viewer.urls.size(), 2);
    QVERIFY(viewer.urls.first().isLocalFile());
    QCOMPARE(QFileInfo(viewer.urls.first().toLocalFile()).fileName(), QString("manual-qv.pdf"));
    QVERIFY(dialog.isVisible());
}

void TestHelpDialog::manualInWorkingDirectoryComesFirst()
{
    QFile file(workingDir.filePath("manual-qv.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    HelpDialog dialog;
    dialog.slotOpenHelp();
    QCOMPARE(viewer.urls, QList<QUrl>({QUrl::fromLocalFile(workingDir.filePath("manual-qv.pdf"))}));
}

void TestHelpDialog::manualBesideTheProgramIsTheFallback()
{
    HelpDialog dialog;
    // No manual exists in the working directory here, so the dialog's lookup must move on to the
    // executable's folder.
    dialog.slotOpenHelp();
    QCOMPARE(viewer.urls,
             QList<QUrl>(
                 {QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + "/manual-qv.pdf")}));
}

void TestHelpDialog::closingOnlyHidesTheDialog()
{
    HelpDialog dialog;
    dialog.show();
    // The QPointer would become null if pressing Cerrar destroyed the dialog rather than just
    // hiding it.
    QPointer<HelpDialog> alive(&dialog);
    button(dialog, "Cerrar")->click();
    QVERIFY(!dialog.isVisible());
    QVERIFY(alive);
    dialog.show();
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.isModal());
}

// True when the picture has dark pixels (text) and not only page white or background.
static bool hasInk(const QImage &image)
{
    // Samples every second pixel in both directions. A gray value below 100 of 255 counts as ink.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (qGray(image.pixel(x, y)) < 100)
                return true;
        }
    }
    return false;
}

void TestHelpDialog::manualIsShownInsideFromPageOne()
{
    // QV_BUILD_DIR comes from the build and is joined to the path by string-literal concatenation.
    const QString built = QStringLiteral(QV_BUILD_DIR "/bin/manual-qv.pdf");
    QVERIFY2(QFile::exists(built), qPrintable(built));
    QVERIFY(QFile::copy(built, workingDir.filePath("manual-qv.pdf")));
    HelpDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The document may finish loading after show() returns, so the status is polled for up to 15
    // seconds.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.document()->status(), QPdfDocument::Status::Ready, 15000);
    QVERIFY(dialog.showsManual());
    QVERIFY(dialog.document()->pageCount() > 0);
    // 420 by 594 keeps the 1:√2 A-series page shape.
    QVERIFY(hasInk(dialog.document()->render(0, QSize(420, 594))));
    auto *view = dialog.findChild<QPdfView *>();
    QVERIFY(view && view->isVisible());
    QCOMPARE(view->pageNavigator()->currentPage(), 0);
    // The viewport is painted only once the event loop runs, so the grab is retried until text
    // shows.
    QTRY_VERIFY_WITH_TIMEOUT(hasInk(view->viewport()->grab().toImage()), 15000);
    QVERIFY(button(dialog, "Abrir en otro programa")->isEnabled());
}

void TestHelpDialog::missingManualIsSaidInSpanish()
{
    HelpDialog dialog;
    dialog.show();
    QVERIFY(!dialog.showsManual());
    QStringList texts;
    // Only visible labels count, so text in a hidden label cannot make the check pass.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->isVisible())
            texts << label->text();
    }
    QVERIFY2(texts.join(" ").contains("No se encuentra el manual de Quelvanto"),
             qPrintable(texts.join(" | ")));
    QVERIFY(!button(dialog, "Abrir en otro programa")->isEnabled());
    QVERIFY(button(dialog, "Cerrar")->isEnabled());
}

void TestHelpDialog::aboutTellsVersionLicenceDataFolderAndLog()
{
    // Set before the dialog is built so the about text can include "Quelvanto 2.0".
    QCoreApplication::setApplicationVersion("2.0");
    const QString log = workingDir.filePath("quelvanto.log");
    MessageLog::install(log);
    HelpDialog dialog;
    dialog.show();
    QPushButton *about = button(dialog, "Acerca de Quelvanto");
    QVERIFY(about);
    about->click();
    QVERIFY(dialog.aboutDialog());
    QVERIFY(QTest::qWaitForWindowExposed(dialog.aboutDialog()));
    QCOMPARE(dialog.aboutDialog()->windowTitle(), QString("Acerca de Quelvanto"));
    const QString text = dialog.aboutDialog()->text();
    // Uninstalled before the checks, because a failing QVERIFY returns early and would otherwise
    // leave the log installed.
    MessageLog::uninstall();
    QVERIFY2(text.contains("Quelvanto 2.0"), qPrintable(text));
    QVERIFY2(text.contains("GNU GPL, versión 3 o posterior"), qPrintable(text));
    QVERIFY2(text.contains("Carpeta de datos: "
                           + QDir::toNativeSeparators(DataLocation::current().root())),
             qPrintable(text));
    QVERIFY2(text.contains("Archivo de registro: " + QDir::toNativeSeparators(log)),
             qPrintable(text));
    // A second press brings back the same window.
    AboutDialog *first = dialog.aboutDialog();
    about->click();
    // The same pointer shows the about window is reused, not created again on each press.
    QCOMPARE(dialog.aboutDialog(), first);
}

QTEST_MAIN(TestHelpDialog)
#include "tst_helpdialog.moc"
