// Key release → word fully drawn (key handled, events processed, window repainted) in
// activities 20 and 21 on the demo content, with the previous sign video finished, still
// playing, and keys back to back; first with the plain supports, then with every support on
// (sign video at 50 %, mirrored, played three times, hands at 2 000 ms, the arrow and the
// slow sign video as hints). Runs on a fresh copy of the demo database beside itself.
//   DISPLAY=:N bench_keys            (or QT_QPA_PLATFORM=offscreen)
#include "app/mainwindow.h"
#include "app/startup.h"
#include "data/config.h"
#include "data/language.h"
#include "data/supports.h"
#include "data/user.h"
#include "dialogs/inputdialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <QTextStream>

#include <algorithm>

namespace {

// Replaces the data directory beside the executable with a fresh copy of the demo database, so
// every run starts from the same content, and links the media tree instead of copying it.
// QFile::copy will not overwrite an existing file, which is why the directory is removed first.
// Returns false if either the copy or the link fails.
bool prepareContent()
{
    const QString here = QCoreApplication::applicationDirPath();
    QDir(here + "/data").removeRecursively();
    QDir().mkpath(here + "/data");
    if (!QFile::copy(QStringLiteral(QV_BIN_DIR "/data/bd"), here + "/data/bd"))
        return false;
    // QFile::link fails when the name already exists, so a link left by an earlier run is removed
    // first.
    QFile::remove(here + "/media");
    return QFile::link(QStringLiteral(QV_BIN_DIR "/media"), here + "/media");
}

// Waits while still running events in slices of at most 5 ms, so timers and video playback go on
// during the pause.
void idle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Returns the milliseconds from key press to finished repaint. The second processEvents pass runs
// events posted by handlers in the first pass. repaint() paints at once rather than scheduling, so
// the drawn word is inside the figure.
double drawKey(MainWindow &window, char key)
{
    QElapsedTimer t;
    t.start();
    QTest::keyPress(&window, key);
    QTest::keyRelease(&window, key);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    window.repaint();
    return t.nsecsElapsed() / 1e6;
}

// Sorts its own copy of the list and picks by nearest rank. With 12 samples, the median is index
// int(0.5 * 11 + 0.5) = 6 and p95 is int(0.95 * 11 + 0.5) = 10. The list must not be empty.
QString figures(QList<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const auto at = [&](double q) { return samples.at(int(q * (samples.size() - 1) + 0.5)); };
    return QString("median %1 ms  p95 %2 ms  max %3 ms  (n=%4)")
        .arg(at(0.5), 0, 'f', 1)
        .arg(at(0.95), 0, 'f', 1)
        .arg(samples.last(), 0, 'f', 1)
        .arg(samples.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Startup::configureApplication();
    QTextStream out(stdout);
    if (!prepareContent()) {
        out << "could not copy the demo content\n";
        return 1;
    }
    // Keys per mode come from the first argument, 12 by default.
    const int keys = argc > 1 ? QString(argv[1]).toInt() : 12;

    MainWindow window;
    window.show();
    InputDialog *chooser = nullptr;
    // The window opens a user chooser on start. This waits up to 30 s for a visible InputDialog,
    // hides it, and loads user 1 directly, so no clicks are needed.
    const bool shown = QTest::qWaitFor(
        [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<InputDialog *>(w); dialog && dialog->isVisible())
                    chooser = dialog;
            return chooser != nullptr;
        },
        30000);
    if (!shown) {
        out << "the user chooser never came\n";
        return 1;
    }
    chooser->hide();
    auto *user = new User::User;
    if (!user->loadById(1)) {
        out << "no user in the demo database\n";
        return 1;
    }
    window.slotChooseUser(user);
    idle(500);

    // Shared by every mode, `next` keeps cycling through these 19 letters, so consecutive keys
    // differ. `sizeof letters - 1` leaves out the terminating null.
    const char letters[] = "abcdefgijlmnoprstuv";
    int next = 0;
    struct Mode
    {
        const char *name;
        int gapMs;
    };
    const Mode modes[] = {{"previous video finished", 2500},
                          {"previous video playing", 500},
                          {"keys back to back", 30}};
    // The config needs a language before the supports can be saved, so the lowest language id in
    // the database is used.
    QSqlQuery first("SELECT min(id) FROM language");
    Language::Language language;
    if (!first.next() || !language.loadById(first.value(0).toInt())) {
        out << "no language in the demo database\n";
        return 1;
    }
    Config::Config config;
    config.language = &language;
    Supports all;
    all.signSpeed = 50;
    all.lipsSpeed = 50;
    all.mirrorSign = true;
    all.videoRepeats = 3;
    all.handsPace = 2000;
    all.hints = {Supports::Arrow, Supports::SlowSign, Supports::HandShape, Supports::Arrow,
                 Supports::Arrow};
    // Each supports set is saved for the user before either activity is opened below. Comparing
    // with a default Supports() tells the two passes apart for the label.
    for (const Supports &supports : {Supports(), all}) {
        if (!supports.save(&config, user->id)) {
            out << "cannot store the supports\n";
            return 1;
        }
        const QString label = supports == Supports() ? "plain supports" : "supports on";
        for (int activity : {20, 21}) {
            if (activity == 21)
                window.slotSubSubMenu2();
            else
                window.slotSubSubMenu1();
            // 2.5 s of events lets the newly opened activity settle before its first key.
            idle(2500);
            for (const Mode &mode : modes) {
                QList<double> samples;
                for (int i = 0; i < keys; ++i) {
                    samples << drawKey(window, letters[next++ % (sizeof letters - 1)]);
                    idle(mode.gapMs);
                }
                out << label << ", activity " << activity << ", " << mode.name << ": "
                    << figures(samples) << "\n";
                out.flush();
                // This pause keeps the last key's video from running into the next mode's first
                // sample.
                idle(2500);
            }
        }
    }
    return 0;
}
