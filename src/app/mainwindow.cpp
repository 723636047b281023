/*
 * Builds the program's main window and runs it from start to exit. At construction it opens the
 * database, retrying while the server or lock handlers ask to, and warns through replaceable
 * static handlers. It then creates the shared data lists, the top-level dialogs, the stage and the
 * activity engine, and plays two opening videos before showing the user chooser. Choosing a user
 * copies it into the window's own record, loads that user's settings and starts the default
 * activity. Leaving goes through beginExit, which shows the credits and schedules the real close;
 * closeEvent then hides the other top-level windows so the event loop can end.
 */
#include "mainwindow.h"

#include "activities/activityengine.h"
#include "activities/attemptrecorder.h"
#include "admin/admwindow.h"
#include "app/appsources.h"
#include "app/helpdialog.h"
#include "app/menuwidget.h"
#include "app/messagelog.h"
#include "data/category.h"
#include "data/config.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/mediacache.h"
#include "data/teachersession.h"
#include "data/user.h"
#include "data/word.h"
#include "data/wordsave.h"
#include "dialogs/configwidget.h"
#include "dialogs/inputdialog.h"
#include "dialogs/teachergate.h"
#include "widgets/sequencewidget.h"
#include "widgets/stageview.h"
#include "widgets/videoplayer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// Purpose text handed to the teacher gate wherever kiosk mode makes leaving need a teacher, both
// from slotExit and from closeEvent.
QString exitPurpose()
{
    return MainWindow::tr("Para salir del programa, escriba el nombre y la contraseña de un "
                          "maestro.");
}

} // namespace

std::function<void()> MainWindow::databaseFailureHandler = [] {
    // Shown without translation: the translator may be what is broken.
    QMessageBox box(QMessageBox::Critical, QStringLiteral("No se puede abrir la base de datos"),
                    QStringLiteral("Hubo un problema abriendo la base de datos del programa.\n"
                                   "Por favor revise su instalación o comuníquese con el "
                                   "desarrollador."),
                    QMessageBox::Cancel);
    box.exec();
};

std::function<void()> MainWindow::readOnlyDatabaseHandler = [] {
    // The title follows Database::currentState(): a full disk gets its own title, and every other
    // read-only case shares the generic one.
    QMessageBox box(QMessageBox::Warning,
                    Database::currentState() == Database::State::DiskFull
                        ? MainWindow::tr("Disco lleno")
                        : MainWindow::tr("Base de datos de solo lectura"),
                    Database::readOnlyText(), QMessageBox::Ok);
    box.exec();
};

// Returns true only when Reintentar was the button clicked; Salir or any other way of closing the
// box gives false, which ends the busy retry loop in the constructor.
std::function<bool()> MainWindow::busyDatabaseHandler = [] {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Base de datos ocupada"),
                    Database::busyText());
    QPushButton *retry = box.addButton(QCoreApplication::translate("MainWindow", "Reintentar"),
                                       QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("MainWindow", "Salir"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry;
};

std::function<void()> MainWindow::networkDatabaseHandler = [] {
    QMessageBox box(QMessageBox::Warning,
                    QCoreApplication::translate("MainWindow", "Base de datos en la red"),
                    Database::networkFileSystemText(), QMessageBox::Ok);
    box.exec();
};

std::function<bool()> MainWindow::serverFailureHandler = [] {
    // Falls back to a fixed cause text when the database reports no server error message, so the
    // %2 slot is never left empty.
    const QString cause = Database::serverError().isEmpty()
        ? QCoreApplication::translate("MainWindow", "la base de datos no es de Quelvanto")
        : Database::serverError();
    QMessageBox box(
        QMessageBox::Critical,
        QCoreApplication::translate("MainWindow", "Sin conexión con el servidor"),
        QCoreApplication::translate("MainWindow",
                                    "No se puede usar la base de datos del servidor de la "
                                    "escuela (servicio «%1»).\n\nCausa: %2\n\nNo se ha "
                                    "guardado nada. Compruebe la red o avise al administrador.")
            .arg(Database::serverService(), cause));
    QPushButton *retry = box.addButton(QCoreApplication::translate("MainWindow", "Reintentar"),
                                       QMessageBox::AcceptRole);
    box.addButton(QCoreApplication::translate("MainWindow", "Salir"), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry;
};

MainWindow::MainWindow(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags)
{
    database = new Database(DataLocation::current().databasePath());
    // Runs only for a server database with a handler installed; each true answer reopens from the
    // current path, and a false answer stops the loop with the broken database still in place.
    while (database->state() == Database::State::Broken && Database::isServer()
           && serverFailureHandler) {
        if (!serverFailureHandler()) {
            // Queued so the quit takes effect once the event loop runs; the constructor still
            // completes and builds the window.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            break;
        }
        delete database;
        database = new Database(DataLocation::current().databasePath());
    }
    // Each try has waited the busy timeout already.
    while (database->state() == Database::State::Busy && busyDatabaseHandler
           && busyDatabaseHandler()) {
        // Reached only when the busy handler answered true; the old connection is freed before the
        // reopen, so only one Database exists at a time.
        delete database;
        database = new Database(DataLocation::current().databasePath());
    }
    // A server that cannot be used has been worded above already.
    const bool serverTold = Database::isServer() && serverFailureHandler;
    // At most one of these three notices is given: a lock still held after a declined retry quits,
    // an unusable database gets the failure box unless a server box already spoke, and otherwise a
    // read-only database gets the read-only warning.
    if (database->state() == Database::State::Busy)
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    else if (!database->isUsable() && !serverTold && databaseFailureHandler)
        databaseFailureHandler();
    else if (Database::isReadOnly() && readOnlyDatabaseHandler)
        readOnlyDatabaseHandler();
    // Checked only for a local database file that opened; a server database has no file path on
    // this machine to test.
    if (database->isUsable() && !Database::isServer() && networkDatabaseHandler
        && Database::isOnNetworkFileSystem(DataLocation::current().databasePath()))
        networkDatabaseHandler();
    // The pictures and videos teachers added live in the server: this PC reads cached copies,
    // filled from the start on, off the GUI thread.
    if (database->isUsable() && Database::isServer()) {
        // The cache is parented to the window, yet the destructor clears MediaCache::current and
        // deletes it explicitly before the database goes.
        m_mediaCache = new MediaCache(MediaCache::defaultFolder(), this);
        MediaCache::setCurrent(m_mediaCache);
        m_mediaCache->refresh();
    }

    // These lists and the config are handed by pointer to the dialogs, the administration window
    // and the sources below, so they must outlive all of them; the destructor frees those users
    // first.
    userList = new User::UserList;
    letterList = new Letter::LetterList;
    wordList = new Word::WordList;
    categoryList = new Category::CategoryList;
    config = new Config::Config;

    // May leave currentLanguage null; every slot that needs a language checks it, and the language
    // media paths then come back empty.
    openDefaultLanguage();
    // A word save cut short by a crash is finished or undone before anything reads it.
    if (currentLanguage)
        WordSave::recoverAll(currentLanguage->mediaPath() + QStringLiteral("Letras"));

    // The chooser holds the window's userList pointer; slotUser passes it again before each
    // showing.
    inputDialog = new InputDialog(userList);
    connect(inputDialog, &InputDialog::chooseUser, this, &MainWindow::slotChooseUser);
    connect(inputDialog, &InputDialog::userRemoved, this, &MainWindow::slotUserRemoved);
    helpDialog = new HelpDialog;
    admWindow = new AdmWindow(letterList, wordList, categoryList);
    connect(admWindow, &AdmWindow::restored, this, &MainWindow::slotRestored);
    TeacherGate::markTool(admWindow);
    connect(TeacherSession::instance(), &TeacherSession::ended, this,
            &MainWindow::slotTeacherSessionEnded);
    // Kiosk mode is read once here and decides for the whole run whether leaving needs a teacher.
    m_kiosk = DataLocation::kioskMode();

    const QString system = systemMediaPath();
    // The background is the lowest child, so the menus and stage created afterwards draw over it.
    backgroundLabel = new QLabel(this);
    backgroundLabel->setGeometry(0, 0, 1024, 741);
    backgroundLabel->setPixmap(QPixmap(system + QStringLiteral("ui/background.png")));
    backgroundLabel->show();
    backgroundLabel->lower();

    creditsLabel = new QLabel(this);
    creditsLabel->setGeometry(0, 0, 1024, 768);
    creditsLabel->hide();

    // This button closes the whole window: by then beginExit has set exiting, so closeEvent
    // accepts at once instead of showing the credits again.
    closeCreditsButton = new QPushButton(tr("Cerrar créditos"), this);
    closeCreditsButton->setGeometry(432, 638, 200, 50);
    closeCreditsButton->hide();
    connect(closeCreditsButton, &QPushButton::clicked, this, &QWidget::close);

    // Must come before the stage connections below, which reach repeatButton and toggleWordButton,
    // and before the stopMotionButton lambda is called.
    createMenus();

    m_stage = new StageView(this, system);
    m_sources = new AppSources(config, letterList, wordList, &currentLanguage, &currentUser);
    // The lambda reads the button at every call, so the sources always see its current state
    // rather than a copy.
    m_sources->letterByLetterButton = [this] { return stopMotionButton->isSelected(); };
    m_engine = new ActivityEngine(m_stage, m_sources, m_sources, this);
    m_recorder = new AttemptRecorder(this);
    connect(m_engine, &ActivityEngine::itemEnded, m_recorder, &AttemptRecorder::onItemEnded);
    connect(m_stage, &StageView::mediaFinished, m_engine, &ActivityEngine::mediaFinished);
    connect(m_stage, &StageView::mediaFailed, m_engine, &ActivityEngine::mediaFailed);
    connect(m_stage, &StageView::handsFrame, m_engine, &ActivityEngine::handsFrame);
    connect(m_stage, &StageView::handsFinished, m_engine, &ActivityEngine::handsFinished);
    // When the stage releases its buttons, the repeat and hide-word buttons return to their normal
    // picture.
    connect(m_stage, &StageView::buttonsReleased, repeatButton, &MenuWidget::slotDeactivate);
    connect(m_stage, &StageView::buttonsReleased, toggleWordButton, &MenuWidget::slotDeactivate);

    // The story arrows start hidden; only the reading submenu (code 14) shows them.
    arrowLeft = new MenuWidget(system + QStringLiteral("ui/fizq.png"),
                               system + QStringLiteral("ui/fizqroll.png"), this);
    arrowLeft->setGeometry(26, 384, 28, 38);
    arrowLeft->active = true;
    arrowLeft->clickMode = 2;
    arrowLeft->hide();
    connect(arrowLeft, &MenuWidget::menuClicked, this, &MainWindow::slotFlechaIzq);

    arrowRight = new MenuWidget(system + QStringLiteral("ui/fder.png"),
                                system + QStringLiteral("ui/fderroll.png"), this);
    arrowRight->setGeometry(964, 384, 28, 38);
    arrowRight->active = true;
    arrowRight->clickMode = 2;
    arrowRight->hide();
    connect(arrowRight, &MenuWidget::menuClicked, this, &MainWindow::slotFlechaDer);

    setWindowState(Qt::WindowMaximized);
    setWindowTitle(tr("Quelvanto"));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->virtualGeometry();
        // Centres the fixed 1024x768 window on the virtual desktop: on a 1920x1080 screen it moves
        // to (448, 156).
        move((desktop.width() - 1024) / 2, (desktop.height() - 768) / 2);
    }

    // Started before setFixedSize; the splash player covers the whole window until slotHideCredits
    // hides it.
    slotShowLogo();

    setFixedSize(1024, 768);
}

MainWindow::~MainWindow()
{
    // The top-level windows have no parent; they go with the main window.
    delete configWidget;
    // Windows and engine go before the data they point to: the engine before its sources, the
    // sources before the lists, user and language they read.
    delete admWindow;
    delete helpDialog;
    delete inputDialog;
    delete m_engine;
    m_engine = nullptr;
    delete m_sources;
    delete currentUser;
    delete currentLanguage;
    delete config;
    delete categoryList;
    delete wordList;
    delete letterList;
    delete userList;
    // Cleared before the delete so no lookup through MediaCache::current reaches a freed cache.
    MediaCache::setCurrent(nullptr);
    delete m_mediaCache;
    m_mediaCache = nullptr;
    // The database goes last, after everything that could still read from it.
    delete database;
}

QString MainWindow::systemMediaPath() const
{
    return DataLocation::current().readable(DataLocation::current().mediaRoot()
                                            + QStringLiteral("system/"));
}

QString MainWindow::signsPath() const
{
    return currentLanguage
        ? DataLocation::current().readable(currentLanguage->mediaPath() + QStringLiteral("Senas/"))
        : QString();
}

QString MainWindow::flusPath() const
{
    return currentLanguage
        ? DataLocation::current().readable(currentLanguage->mediaPath() + QStringLiteral("Flus/"))
        : QString();
}

QString MainWindow::uiPath() const
{
    return currentLanguage
        ? DataLocation::current().readable(currentLanguage->mediaPath() + QStringLiteral("UI/"))
        : QString();
}

QString MainWindow::storiesPath() const
{
    return m_sources->storiesPath();
}

void MainWindow::openDefaultLanguage()
{
    currentLanguage = new Language::Language;
    // Only the language with id 1 is tried; on failure the object is freed and the window runs
    // without a language.
    if (!currentLanguage->loadById(1)) {
        delete currentLanguage;
        currentLanguage = nullptr;
    }
}

void MainWindow::slotShowLogo()
{
    splashActive = true;
    // A new player is created for the opening; its first video leads to slotShowCredits, the
    // second to slotHideCredits.
    splashPlayer = new VideoPlayer(true, this);
    connect(splashPlayer, &VideoPlayer::finished, this, &MainWindow::slotShowCredits);
    // An opening video that cannot be played goes on as if it had ended.
    connect(splashPlayer, &VideoPlayer::failed, this, &MainWindow::slotShowCredits);
    splashPlayer->setGeometry(0, 0, 1024, 768);
    splashPlayer->show();
    splashPlayer->raise();
    playSplash(systemMediaPath() + QStringLiteral("ui/splash-institucional.avi"));
}

void MainWindow::slotShowCredits()
{
    // The finished/failed pair is moved from slotShowCredits to slotHideCredits, so the end or
    // failure of the second video closes the opening.
    disconnect(splashPlayer, &VideoPlayer::finished, this, &MainWindow::slotShowCredits);
    disconnect(splashPlayer, &VideoPlayer::failed, this, &MainWindow::slotShowCredits);
    connect(splashPlayer, &VideoPlayer::finished, this, &MainWindow::slotHideCredits);
    connect(splashPlayer, &VideoPlayer::failed, this, &MainWindow::slotHideCredits);
    playSplash(systemMediaPath() + QStringLiteral("ui/splash-programa.avi"));
}

// A missing file makes finished fire from the event loop once the current call has returned, so
// the chain goes on exactly as if the video had played.
void MainWindow::playSplash(const QString &path)
{
    // A missing opening video must not leave a blank window waiting for Escape.
    if (QFileInfo::exists(path))
        splashPlayer->play(path);
    else
        QTimer::singleShot(0, splashPlayer, &VideoPlayer::finished);
}

void MainWindow::slotHideCredits()
{
    // Only the first call acts: a second signal after the opening has closed finds splashActive
    // false and does nothing.
    if (!splashActive)
        return;
    splashActive = false;
    // All four connections are dropped, because the opening can end from either of its two stages.
    disconnect(splashPlayer, &VideoPlayer::finished, this, &MainWindow::slotShowCredits);
    disconnect(splashPlayer, &VideoPlayer::finished, this, &MainWindow::slotHideCredits);
    disconnect(splashPlayer, &VideoPlayer::failed, this, &MainWindow::slotShowCredits);
    disconnect(splashPlayer, &VideoPlayer::failed, this, &MainWindow::slotHideCredits);
    splashPlayer->stop();
    // The chooser is shown before the player hides, so the window is never left without something
    // in front.
    inputDialog->show();
    inputDialog->raise();
    inputDialog->activateWindow();
    splashPlayer->hide();
}

void MainWindow::slotChooseUser(User::User *user)
{
    if (!user)
        return;
    // A child's name never reaches the log file.
    MessageLog::hide(user->name);
    // The window keeps its own record, made once and then overwritten by value: no dialog
    // holds a pointer that a new choice could free.
    const bool changed = !currentUser || currentUser->id != user->id;
    // changed is worked out before the copy: choosing the same id again leaves an open
    // configuration dialog in place.
    if (!currentUser)
        currentUser = new User::User;
    // Skips self-assignment when the chooser hands back the window's own record.
    if (currentUser != user)
        *currentUser = *user;
    // An open configuration dialog edits the previous user's settings; it goes, once the
    // teacher has said what becomes of its unsaved changes (saved for the previous child).
    if (changed) {
        // Only a visible dialog is asked about its unsaved changes; a hidden one is freed without
        // asking.
        if (configWidget && configWidget->isVisible())
            configWidget->offerToSave();
        closeConfigWidget();
    }
    config->language = currentLanguage;
    // Settings, attempt records and the administration window all switch to the chosen id before
    // the activity restarts.
    config->load(user->id);
    m_recorder->setUserId(user->id);
    admWindow->setCurrentUserId(user->id);

    startDefaultActivity();
}

// Latches the first entry of each row: selectMenu(100) gives menuChoice 0, selectSubMenu(100)
// gives subMenuChoice 10, and selectSubSubMenu(100) gives subSubMenuChoice 20, which then starts.
void MainWindow::startDefaultActivity()
{
    selectMenu(100);
    menuLetters->slotActivate();
    menuReadWrite->slotDeactivate();
    selectSubMenu(100);
    subMenu1->slotActivate();
    subMenu2->slotDeactivate();
    subMenu3->slotDeactivate();
    selectSubSubMenu(100);
}

void MainWindow::slotUser()
{
    // The running item is closed before the chooser opens.
    m_engine->closeItem();
    inputDialog->setUserList(userList);
    inputDialog->show();
    inputDialog->raise();
    inputDialog->activateWindow();
}

void MainWindow::slotConfig()
{
    // Needs a language, a chosen user and a teacher who passes the gate; any one missing and
    // nothing opens.
    if (!currentLanguage || !currentUser || !TeacherGate::require(this))
        return;
    // One dialog at a time: a second Configuración brings the open one forward.
    if (configWidget && configWidget->isVisible()) {
        configWidget->raise();
        configWidget->activateWindow();
        return;
    }
    // Frees a hidden leftover dialog before a new one is built for the current user.
    closeConfigWidget();
    // The dialog edits the window's own currentUser record, which later choices overwrite by value
    // rather than replace.
    configWidget = new ConfigWidget(currentUser, currentLanguage, letterList, categoryList, config);
    TeacherGate::markTool(configWidget);
    configWidget->show();
    connect(configWidget, &ConfigWidget::done, this, &MainWindow::slotRestart);
}

void MainWindow::closeConfigWidget()
{
    if (!configWidget)
        return;
    // Disconnected first so a done signal still pending cannot restart the activity; deleteLater
    // lets this be called from inside one of the dialog's own signals.
    disconnect(configWidget, &ConfigWidget::done, this, &MainWindow::slotRestart);
    configWidget->hide();
    configWidget->deleteLater();
    configWidget = nullptr;
}

void MainWindow::slotRestart()
{
    // Dropped after the first done, so later done signals from the same open dialog do not restart
    // again.
    if (configWidget)
        disconnect(configWidget, &ConfigWidget::done, this, &MainWindow::slotRestart);
    startDefaultActivity();
}

void MainWindow::slotRestored()
{
    // Nothing more is kept under the id chosen before the restore, and the settings dialog
    // of that id goes, until a user of the restored list is chosen.
    closeConfigWidget();
    // Id 0 stops recording until a user from the restored list is chosen.
    m_recorder->setUserId(0);
    admWindow->hide();
    slotUser();
}

void MainWindow::slotUserRemoved(int id)
{
    // Removal of any other user leaves the running session alone.
    if (!currentUser || currentUser->id != id)
        return;
    // The child playing is gone: the session ends here, nothing more is recorded under that
    // id, and the chooser stays until someone else logs in.
    m_recorder->setUserId(0);
    // The engine is reset and every window tied to the child closes before the record is freed.
    m_engine->reset();
    closeConfigWidget();
    admWindow->hide();
    delete currentUser;
    currentUser = nullptr;
    inputDialog->endSession();
}

void MainWindow::slotAdministrador()
{
    if (!currentLanguage || !currentUser || !TeacherGate::require(this))
        return;
    // The running item closes before the tool opens, and the tool gets the current language and
    // user id each time it is shown.
    m_engine->closeItem();
    admWindow->setLanguage(currentLanguage);
    admWindow->setCurrentUserId(currentUser->id);
    admWindow->show();
    admWindow->raise();
}

void MainWindow::slotShowHelp()
{
    helpDialog->show();
    helpDialog->raise();
}

void MainWindow::slotFinished()
{
    m_engine->handsFinished();
}

bool MainWindow::slotAbout()
{
    // The credits picture lies in the language's UI folder, so without a language there is nothing
    // to show and false is returned.
    if (!currentLanguage)
        return false;
    creditsLabel->setPixmap(QPixmap(uiPath() + QStringLiteral("creditos-grande.png")));
    creditsLabel->show();
    creditsLabel->raise();
    closeCreditsButton->show();
    closeCreditsButton->raise();
    return true;
}

void MainWindow::slotTeacherSessionEnded()
{
    closeConfigWidget();
    TeacherGate::closeTools();
    admWindow->hide();
}

void MainWindow::slotExit()
{
    // In kiosk mode a teacher must pass the gate first; a refusal leaves the program running.
    if (m_kiosk && !TeacherGate::require(this, exitPurpose()))
        return;
    // Without credits to show, the window closes at once; closeEvent then finds exiting already
    // set.
    if (!beginExit())
        close();
}

bool MainWindow::beginExit()
{
    // Set first so every later close, whether from the timer or the credits button, is accepted
    // directly by closeEvent.
    exiting = true;
    m_engine->reset();
    // The configuration dialog goes with the program; its unsaved changes are offered first.
    if (configWidget && configWidget->isVisible()) {
        // A visible configuration dialog is asked about its unsaved changes before the program
        // goes.
        configWidget->offerToSave();
        closeConfigWidget();
    }
    if (!slotAbout())
        return false;
    // The credits stay up for 20 000 ms unless the close-credits button is pressed earlier.
    QTimer::singleShot(20000, this, &QWidget::close);
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Not through slotExit: a close() nested in this handler would be refused.
    if (!exiting && m_kiosk && !TeacherGate::require(this, exitPurpose())) {
        // A refused kiosk gate keeps the window open and leaves exiting unset.
        event->ignore();
        return;
    }
    // A first close from the window frame starts the credits and is ignored; the timer's later
    // close finds exiting true and goes through.
    if (!exiting && beginExit()) {
        event->ignore();
        return;
    }
    // The other top-level windows would keep the event loop alive.
    closeConfigWidget();
    // Hidden rather than deleted; the destructor frees them.
    for (QWidget *window : std::initializer_list<QWidget *> {inputDialog, helpDialog, admWindow}) {
        if (window)
            window->hide();
    }
    event->accept();
}
