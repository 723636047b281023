/*
 * Drives MainWindow's activities through ActivityWindow, a fixture that init fills with the
 * letters Q, A, S and P and the word queso. Keys are sent as key releases, and a video's end is
 * faked by emitting VideoPlayer::finished. Each test reads the engine's state through
 * MainWindowTestAccess. Pictures are told apart by comparing the centre colour of a label's pixmap
 * with the colour of the expected file, so a wrong picture shows up as a colour mismatch. Random,
 * LetterRules and SequenceWidget are also tested on their own with data tables. Tests that need
 * real clips make them with ffmpeg, and skip or drop the video checks when it is absent.
 */
#include "activities/activityengine.h"
#include "activities/letterrules.h"
#include "activities/random.h"
#include "activitymedia.h"
#include "activitywindow.h"
#include "admin/admwindow.h"
#include "app/menuwidget.h"
#include "data/letter.h"
#include "data/user.h"
#include "data/word.h"
#include "dialogs/inputdialog.h"
#include "messageboxanswerer.h"
#include "testclip.h"
#include "testteacher.h"
#include "widgets/imagewidget.h"
#include "widgets/sequencewidget.h"
#include "widgets/videoplayer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Gives the colour that ActivityMedia reports for a picture path in the media tree. The tests
// compare it with labelColour to tell which file a label shows.
QColor colour(const QString &relativePath)
{
    return ActivityMedia::colourOf(relativePath);
}

} // namespace

// The activity engine driven through the key handler: items drawn, answers judged, words
// presented step by step, stories and sequences.
class ActivitiesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void randomRangeStaysInsideItsBounds_data();
    void randomRangeStaysInsideItsBounds();
    void hiddenLetterCoversWholeDigraphsAndNeverASpace_data();
    void hiddenLetterCoversWholeDigraphsAndNeverASpace();
    void answerFormFoldsAccentsAndKeepsDigraphs_data();
    void answerFormFoldsAccentsAndKeepsDigraphs();

    void firstLetterRightRevealsWordAndVideoEndBringsNextItem();
    void eachFinishedItemLeavesOneRowInTheRecord();
    void itemOnScreenStaysWithTheChildWhoSawIt_data();
    void itemOnScreenStaysWithTheChildWhoSawIt();
    void thirdWrongAnswerRevealsWordAndKeepsArrow();
    void rightAnswerBetweenWrongOnesResetsTheCount();
    void realVideoEndBringsTheNextItem();
    void childsSupportsReachTheScreen();
    void burstOfKeysEndsWithTheLastWordsVideoPlaying();
    void undecodableOrMissingVideoBringsTheNextItem_data();
    void undecodableOrMissingVideoBringsTheNextItem();
    void wordWithoutPictureFileShowsNoPicture();
    void handsPlayAtTheirRealPace();
    void firstItemCanBeRepeatedAndRepeatGoesBackOneItem();
    void lettersWithoutWordsWarnOnceInsteadOfHanging();

    void hiddenChIsAnsweredWithTheComma();
    void hiddenAccentedVowelIsAnsweredWithThePlainVowel();
    void wholeWordIsTypedLetterByLetterSkippingSpaces();
    void wordEndingInSpacesIsCompleteAfterItsLastLetter();
    void wrongLetterWhileTypingShowsTheArrowForThatPiece();
    void returnBeforeTheEndIsWrongAndTypingStartsAgain();
    void typedWordTakesChFromTheComma();
    void itemSurvivesReloadsOfTheSharedLists();

    void presentationShowsEveryStepAtOnce();
    void stopMotionSettingWaitsForSpaceBetweenSteps();
    void stopMotionButtonBuildsWordLetterByLetter();
    void fingerSpellingPresentationHasThreeSteps();
    void typedLetterWithoutWordsShowsTheWarning();
    void repeatBeforeAnyWordShowsNoRepeatPicture();
    void hideWordButtonHidesAndShowsTheLetters();

    void fingerSpellingAnswerBringsNextItemAfterHands();

    void storyLoadsItsPagesAndIgnoresKeys_data();
    void storyLoadsItsPagesAndIgnoresKeys();
    void wordFramesFollowLetterUnits_data();
    void wordFramesFollowLetterUnits();
    void flusSequenceOnlyWithItsSwitch();

private:
    bool openWindow();
    void type(char key);
    MainWindowTestAccess a() { return m_fixture->access(); }
    MainWindow *w() { return m_fixture->window; }
    QColor labelColour(int index) const;
    void selectOnly(int letterId);

    ActivityWindow *m_fixture = nullptr;
    // These ids of the fixture's letters and of queso are set in init before every test, so each
    // test starts from the same five rows.
    int m_q = 0;
    int m_a = 0;
    int m_s = 0;
    int m_p = 0;
    int m_queso = 0;
};

void ActivitiesTest::init()
{
    m_fixture = new ActivityWindow;
    QVERIFY(m_fixture->isReady());
    m_q = m_fixture->addLetter("Q");
    m_a = m_fixture->addLetter("A");
    m_s = m_fixture->addLetter("S");
    m_p = m_fixture->addLetter("P");
    // queso is filed under folder "Q" of letter Q, the folder from which its sign path and
    // pictures are built.
    m_queso = m_fixture->addWord("queso", m_q, "Q");
    // The next item comes as soon as the video ends; the hold has a test of its own.
    TestDatabase::setSwitch("reveal-hold", 0, m_fixture->userId());
}

void ActivitiesTest::cleanup()
{
    // The teacher session is reset before the fixture goes, so a login made by one test cannot
    // open the administration for the next.
    TestTeacher::reset();
    delete m_fixture;
    m_fixture = nullptr;
}

bool ActivitiesTest::openWindow()
{
    return m_fixture->open();
}

void ActivitiesTest::selectOnly(int letterId)
{
    TestDatabase::setSwitch("letter", letterId, m_fixture->userId());
}

void ActivitiesTest::type(char key)
{
    // Every typed key in these tests goes through this single release event.
    QTest::keyRelease(w(), key);
}

QColor ActivitiesTest::labelColour(int index) const
{
    // Returns an invalid colour for an index past the end of the row or for a hidden label. So
    // !labelColour(i).isValid() checks that position i shows nothing.
    const auto &labels = MainWindowTestAccess(m_fixture->window).letterLabels();
    if (index >= labels.size() || !labels.at(index)->isVisible())
        return QColor();
    return ActivityMedia::centreColour(labels.at(index)->pixmap());
}

void ActivitiesTest::randomRangeStaysInsideItsBounds_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("feedback pictures") << 1 << 3;
    QTest::newRow("positions of a word") << 0 << 4;
    QTest::newRow("one value") << 7 << 7;
    QTest::newRow("negative") << -2 << 1;
}

void ActivitiesTest::randomRangeStaysInsideItsBounds()
{
    QFETCH(int, low);
    QFETCH(int, high);
    Random random;
    QSet<int> seen;
    // 3000 draws over ranges of at most five values make it practically certain that every value
    // appears, so the final count check is stable. For example, range(1, 3) must produce exactly
    // {1, 2, 3}.
    for (int i = 0; i < 3000; ++i) {
        const int value = random.range(low, high);
        QVERIFY2(value >= low && value <= high, qPrintable(QString::number(value)));
        seen << value;
    }
    // This equals high - low + 1 only if both ends are reachable. A range open at the top would
    // give 2 for 1..3 and fail. The one-value row checks that range(7, 7) returns 7.
    QCOMPARE(seen.size(), high - low + 1);
}

void ActivitiesTest::hiddenLetterCoversWholeDigraphsAndNeverASpace_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("useCh");
    QTest::addColumn<bool>("useLl");
    QTest::addColumn<QStringList>("outcomes"); // position:letter

    // With use-ch, CH at position 0 is one unit, so position 1 never comes up. Without it, C and H
    // are drawn as separate letters.
    QTest::newRow("chico with ch")
        << "chico" << true << false << QStringList {"0:CH", "2:I", "3:C", "4:O"};
    QTest::newRow("chico without ch")
        << "chico" << false << false << QStringList {"0:C", "1:H", "2:I", "3:C", "4:O"};
    QTest::newRow("calle with ll")
        << "calle" << false << true << QStringList {"0:C", "1:A", "2:LL", "4:E"};
    // A digraph at the end of the word is still a single unit at its first position.
    QTest::newRow("ch at the end") << "mach" << true << false << QStringList {"0:M", "1:A", "2:CH"};
    QTest::newRow("space is never hidden")
        << "la sal" << false << false << QStringList {"0:L", "1:A", "3:S", "4:A", "5:L"};
    // The accented letter comes back with its accent, in capitals.
    QTest::newRow("accent kept") << "Ósa" << false << false << QStringList {"0:Ó", "1:S", "2:A"};
}

void ActivitiesTest::hiddenLetterCoversWholeDigraphsAndNeverASpace()
{
    QFETCH(QString, word);
    QFETCH(bool, useCh);
    QFETCH(bool, useLl);
    QFETCH(QStringList, outcomes);
    Random random;
    const auto draw = [&random](int low, int high) { return random.range(low, high); };

    QSet<QString> seen;
    // 400 draws over at most five positions are enough for every possible outcome to appear, so
    // the sorted set must equal the full list with nothing extra.
    for (int i = 0; i < 400; ++i) {
        QString letter;
        // hiddenLetter returns the position and writes the letter through its out parameter. draw
        // wraps Random::range, so the rules draw positions with the same generator tested above.
        const int position = LetterRules::hiddenLetter(word, {useCh, useLl}, draw, letter);
        seen << QString::number(position) + ":" + letter;
    }
    QStringList sorted = seen.values();
    sorted.sort();
    QCOMPARE(sorted, outcomes);
}

void ActivitiesTest::answerFormFoldsAccentsAndKeepsDigraphs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("digraphs");
    QTest::addColumn<QString>("compared");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter name") << "Q" << false << "q"
                                 << "q";
    // Only the first piece of the text is kept: "ue" is compared as "u".
    QTest::newRow("piece of a word") << "ue" << false << "u"
                                     << "u";
    // text becomes the lower-case, accent-free comparison key, while form keeps the accented
    // letter for display. So "ós" becomes "o" and "ó".
    QTest::newRow("acute") << "ós" << false << "o"
                           << "ó";
    QTest::newRow("capital acute") << "Á" << false << "a"
                                   << "á";
    QTest::newRow("diaeresis") << "üe" << false << "u"
                               << "ü";
    // ñ is kept as ñ in both outputs rather than folded to n.
    QTest::newRow("n with tilde stays") << "ño" << false << "ñ"
                                        << "ñ";
    QTest::newRow("ch on") << "CH" << true << "CH"
                           << "ch";
    // With digraphs off, "CH" is just its first letter, "c".
    QTest::newRow("ch off") << "CH" << false << "c"
                            << "c";
    // With digraphs on, the text is left as given, here "lla" and "CH" earlier. Only the shown
    // form is cut to the digraph, lower-case.
    QTest::newRow("ll on") << "lla" << true << "lla"
                           << "ll";
    // Empty input gives empty outputs without failing.
    QTest::newRow("empty") << "" << true << ""
                           << "";
}

void ActivitiesTest::answerFormFoldsAccentsAndKeepsDigraphs()
{
    QFETCH(QString, text);
    QFETCH(bool, digraphs);
    QFETCH(QString, compared);
    QFETCH(QString, shown);
    QString form;
    // answerForm rewrites text in place and fills form, so the test checks both afterwards.
    LetterRules::answerForm(text, form, {digraphs, digraphs});
    QCOMPARE(text, compared);
    QCOMPARE(form, shown);
}

void ActivitiesTest::firstLetterRightRevealsWordAndVideoEndBringsNextItem()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    // Only Q is selected and queso is its only word, so the first item drawn is always queso,
    // already on screen before any key.
    m_fixture->startActivity(21);
    QCOMPARE(a().currentWord()->name, QString("queso"));
    // Label 0 is the blank Q and label 1 the coloured U: Q is the hidden piece.
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
    QCOMPARE(labelColour(1), colour("system/cooper/min/u.png"));
    QVERIFY(a().wordImage()->isVisible());
    QVERIFY(!a().feedbackLabel()->isVisible());

    // A right answer colours the hidden Q, shows one of three good pictures chosen at random, and
    // locks the keys with no wrong answer counted.
    type('q');
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));
    QVERIFY(a().feedbackLabel()->isVisible());
    const QColor feedback = ActivityMedia::centreColour(a().feedbackLabel()->pixmap());
    QVERIFY(feedback == colour("system/feedback/good1.png")
            || feedback == colour("system/feedback/good2.png")
            || feedback == colour("system/feedback/good3.png"));
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().wrongCount(), 0);

    // Keys wait for the video; a key now changes nothing.
    const Word::Word *revealed = a().currentWord();
    type('a');
    QCOMPARE(a().currentWord(), revealed);
    QCOMPARE(a().wrongCount(), 0);

    // Emitting finished stands in for the sign video reaching its end.
    emit a().videoPlayer()->finished();
    QVERIFY(a().keysEnabled());
    QVERIFY(a().currentWord() != revealed);
    // previousWordId now names queso, the item just finished, for the repeat button.
    QCOMPARE(a().previousWordId(), m_queso);
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
    // The new item shows its blank Q again and the feedback picture is gone.
    QVERIFY(!a().feedbackLabel()->isVisible());

    // The connection went with the first end: a second end draws nothing.
    const Word::Word *next = a().currentWord();
    emit a().videoPlayer()->finished();
    QCOMPARE(a().currentWord(), next);
}

void ActivitiesTest::eachFinishedItemLeavesOneRowInTheRecord()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    const int first = a().currentWord()->id;
    type('q');
    emit a().videoPlayer()->finished();
    // The next item is drawn from the same pool, so it is queso again, under a separate record
    // row.
    const int second = a().currentWord()->id;
    // Letters of the fixture, none the first of a Q word: the third reveals the word.
    type('a');
    type('p');
    type('s');
    // The third wrong key reveals the word, and this end finishes the second item.
    emit a().videoPlayer()->finished();

    QSqlQuery query;
    // The seventh column compares the two timestamps and reads 1 when started_at is not after
    // finished_at.
    QVERIFY(query.exec("SELECT id_user, id_word, activity, wrong_answers, revealed, media, "
                       "started_at <= finished_at FROM attempt ORDER BY id"));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < 7; ++i)
            values << query.value(i).toString();
        rows << values.join('|');
    }
    const QString user = QString::number(m_fixture->userId());
    // Each row holds: user, word, activity, wrong answers, revealed flag, media, and the time
    // check. The first item has 0 wrong and was not revealed. The second records 3 wrong and
    // revealed 1, so three wrong keys are stored even though wrongCount itself goes back to 0.
    QCOMPARE(rows,
             QStringList({user + "|" + QString::number(first) + "|21|0|0|sign|1",
                          user + "|" + QString::number(second) + "|21|3|1|sign|1"}));
}

void ActivitiesTest::itemOnScreenStaysWithTheChildWhoSawIt_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("Archivo, Usuario") << "user";
    QTest::newRow("Archivo, Administrador") << "administrator";
    QTest::newRow("Archivo, Salir") << "exit";
}

void ActivitiesTest::itemOnScreenStaysWithTheChildWhoSawIt()
{
    QFETCH(QString, entry);
    QVERIFY(openWindow());
    m_fixture->startActivity(20);
    // With activity 20, typing q shows queso at once. No attempt row exists until queso leaves the
    // screen.
    type('q');
    QVERIFY(a().shownWord());
    QCOMPARE(a().shownWord()->id, m_queso);
    const auto rowsOf = [](int user) {
        return TestDatabase::scalar(
                   QString("SELECT COUNT(*) FROM attempt WHERE id_user = %1").arg(user))
            .toInt();
    };
    QCOMPARE(rowsOf(m_fixture->userId()), 0);

    // Queso is on screen when the teacher takes over, or the program is left.
    if (entry == "exit") {
        m_fixture->window->slotExit();
        // Leaving the program writes the row for the child on screen at once.
        QCOMPARE(rowsOf(m_fixture->userId()), 1);
        return;
    }
    if (entry == "administrator") {
        QVERIFY(TestTeacher::logIn());
        m_fixture->window->slotAdministrador();
        // The window opened by the slot is hidden, so the test goes on without anyone closing it.
        a().admWindow()->hide();
    } else {
        m_fixture->window->slotUser();
        a().inputDialog()->hide();
    }
    // Then Luis logs in: queso is not his.
    User::User luis;
    luis.name = "Luis";
    QVERIFY(luis.save());
    m_fixture->window->slotChooseUser(&luis);
    // The row goes to the child who saw queso when the user changed, and none to Luis.
    QCOMPARE(rowsOf(m_fixture->userId()), 1);
    QCOMPARE(rowsOf(luis.id), 0);
}

void ActivitiesTest::thirdWrongAnswerRevealsWordAndKeepsArrow()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);

    // The arrow picture follows the count: arriba after the first wrong key, izquierda after the
    // second.
    type('a');
    QCOMPARE(a().wrongCount(), 1);
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
    QVERIFY(a().orientationLabel()->isVisible());
    QCOMPARE(ActivityMedia::centreColour(a().orientationLabel()->pixmap()),
             colour("system/ui/arriba.png"));
    const QColor feedback = ActivityMedia::centreColour(a().feedbackLabel()->pixmap());
    QVERIFY(feedback == colour("system/feedback/wrong1.png")
            || feedback == colour("system/feedback/wrong2.png")
            || feedback == colour("system/feedback/wrong3.png"));

    type('p');
    QCOMPARE(a().wrongCount(), 2);
    QCOMPARE(ActivityMedia::centreColour(a().orientationLabel()->pixmap()),
             colour("system/ui/izquierda.png"));
    // Two wrong keys still leave the keys enabled for another try.
    QVERIFY(a().keysEnabled());

    // The third wrong key acts like a right answer for the screen. The count goes back to 0, the Q
    // is coloured, the arrow shows arriba again, and the keys wait for the video.
    type('s');
    QCOMPARE(a().wrongCount(), 0);
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));
    QVERIFY(a().orientationLabel()->isVisible());
    QCOMPARE(ActivityMedia::centreColour(a().orientationLabel()->pixmap()),
             colour("system/ui/arriba.png"));
    QVERIFY(!a().keysEnabled());
    // The revealed word is the current item itself, the same object.
    QCOMPARE(a().shownWord(), a().currentWord());

    emit a().videoPlayer()->finished();
    QVERIFY(a().keysEnabled());
    // After the video the next item starts with the blank Q again.
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
}

void ActivitiesTest::rightAnswerBetweenWrongOnesResetsTheCount()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(23);
    // With activity 23 the count also restarts: two wrong keys, then a right one sets it to 0. The
    // next item starts counting from 1 after one wrong key.
    type('a');
    type('a');
    QCOMPARE(a().wrongCount(), 2);
    type('q');
    QCOMPARE(a().wrongCount(), 0);
    emit a().videoPlayer()->finished();
    type('a');
    QCOMPARE(a().wrongCount(), 1);
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
}

void ActivitiesTest::realVideoEndBringsTheNextItem()
{
    // Skipped without ffmpeg, since this test needs a clip the real player can decode.
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the sign video");
    // A one-second clip at queso's sign path. This time finished must come from the player itself,
    // within 15 s.
    QVERIFY(TestClip::make(m_fixture->signPath("Q", "queso"), 1.0));
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    const Word::Word *first = a().currentWord();
    QSignalSpy ended(a().videoPlayer(), &VideoPlayer::finished);

    type('q');
    QVERIFY(a().videoPlayer()->isVisible());
    QVERIFY(!a().keysEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);
    QVERIFY(a().keysEnabled());
    QVERIFY(a().currentWord() != first);
    QCOMPARE(a().currentWord()->name, QString("queso"));
    // The next item, queso again under a new draw, starts with the blank Q.
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
}

void ActivitiesTest::childsSupportsReachTheScreen()
{
    selectOnly(m_q);
    const int user = m_fixture->userId();
    // Removes the reveal-hold 0 that init set, so the program's default hold applies.
    QVERIFY(TestDatabase::exec(
        QString("DELETE FROM config WHERE key = 'reveal-hold' AND id_user = %1").arg(user)));
    // The settings under test: tries-before-reveal 1 reveals on the first wrong key, sign-speed 50
    // is expected as playback rate 0.5, and mirror-sign 1 mirrors the player.
    TestDatabase::setSwitch("tries-before-reveal", 1, user);
    TestDatabase::setSwitch("sign-speed", 50, user);
    TestDatabase::setSwitch("mirror-sign", 1, user);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    const Word::Word *asked = a().currentWord();

    // One wrong key reveals the word, its sign video slow and mirrored.
    type('a');
    QCOMPARE(a().shownWord(), a().currentWord());
    QVERIFY(!a().keysEnabled());
    QVERIFY(a().videoPlayer()->isVisible());
    QCOMPARE(a().videoPlayer()->playbackRate(), 0.5);
    QVERIFY(a().videoPlayer()->isMirrored());
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));

    // Its video ends at once: the word stays for the default hold, then the next item comes.
    QElapsedTimer clock;
    clock.start();
    emit a().videoPlayer()->finished();
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().currentWord(), asked);
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));
    QTRY_VERIFY_WITH_TIMEOUT(a().keysEnabled(), 5000);
    // The hold must last at least 2300 ms. The 5000 ms timeout only caps the wait.
    QVERIFY2(clock.elapsed() >= 2300, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
    // The record keeps how the item ended together with the speed used, giving "revealed 50".
    QCOMPARE(TestDatabase::scalar("SELECT outcome || ' ' || sign_speed FROM attempt").toString(),
             QString("revealed 50"));
}

void ActivitiesTest::burstOfKeysEndsWithTheLastWordsVideoPlaying()
{
    if (!TestClip::ffmpegAvailable())
        QSKIP("ffmpeg is needed to make the sign videos");
    // One word with a sign video of its own colour for each letter.
    const QList<QPair<QString, QString>> words
        = {{"queso", "red"}, {"ajo", "yellow"}, {"sol", "blue"}, {"pan", "green"}};
    const QList<int> letters = {m_q, m_a, m_s, m_p};
    // queso already exists from init, so the loop starts at index 1 and adds ajo, sol and pan
    // under their letters.
    for (int i = 1; i < words.size(); ++i)
        m_fixture->addWord(words.at(i).first, letters.at(i), words.at(i).first.left(1).toUpper());
    // Each clip's folder is the word's first letter in capitals, for example A/ajo, in the word's
    // own colour.
    for (const auto &word : words)
        QVERIFY(TestClip::make(m_fixture->signPath(word.first.left(1).toUpper(), word.first), 1.5,
                               word.second));
    QVERIFY(openWindow());
    m_fixture->startActivity(20);
    type('q');
    // The burst starts only once the first video shows frames, so it hits a player that is already
    // playing.
    QTRY_VERIFY_WITH_TIMEOUT(a().videoPlayer()->framesShown() > 0, 15000);

    // Six letters back to back, the last one "p".
    for (char key : QByteArray("qasqap"))
        type(key);
    QCOMPARE(a().shownWord()->name, QString("pan"));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(a().videoPlayer()->framesShown() > 3, 5000);
    // pan's video must show more than three frames within 2 s of the burst, rather than after the
    // earlier videos play out.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // The centre pixel must be pan's green. The limits, green above 90 and red and blue below 80,
    // allow for codec drift.
    const QColor shown = a().videoPlayer()->grab().toImage().pixelColor(
        a().videoPlayer()->width() / 2, a().videoPlayer()->height() / 2);
    QVERIFY2(shown.green() > 90 && shown.red() < 80 && shown.blue() < 80, qPrintable(shown.name()));
    const int frames = a().videoPlayer()->framesShown();
    // A later frame count above the saved one shows that the video keeps playing and has not
    // frozen.
    QTRY_VERIFY_WITH_TIMEOUT(a().videoPlayer()->framesShown() > frames, 3000);
}

void ActivitiesTest::undecodableOrMissingVideoBringsTheNextItem_data()
{
    QTest::addColumn<QByteArray>("content");
    // 35 bytes × 200 = 7000 bytes of text take the place of a video.
    QTest::newRow("junk") << QByteArray("this is no video at all, only text\n").repeated(200);
    QTest::newRow("empty") << QByteArray();
    // "-" marks the row where no file is written at all.
    QTest::newRow("missing") << QByteArray("-");
}

void ActivitiesTest::undecodableOrMissingVideoBringsTheNextItem()
{
    QFETCH(QByteArray, content);
    const QString path = m_fixture->signPath("Q", "queso");
    // For the junk and empty rows the folders are made and the bytes written. The file closes when
    // it goes out of scope, before the window opens.
    if (content != "-") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    const Word::Word *first = a().currentWord();
    type('q');
    QVERIFY(!a().keysEnabled());
    // The player reports the failure; the wait ends and the next item comes.
    QTRY_VERIFY_WITH_TIMEOUT(a().currentWord() != first, 20000);
    QVERIFY(a().keysEnabled());
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
}

void ActivitiesTest::wordWithoutPictureFileShowsNoPicture()
{
    // A word whose picture file is not in the tree.
    TestDatabase::addWord("asa", m_a);
    QVERIFY(openWindow());
    // The window opens on activity 20 without startActivity, so q shows queso with its picture.
    type('q');
    QVERIFY(a().wordImage()->isVisible());
    type('a');
    QCOMPARE(a().shownWord()->name, QString("asa"));
    // asa's picture file does not exist, so the image widget hides with an empty pixmap instead of
    // keeping queso's picture.
    QVERIFY(!a().wordImage()->isVisible());
    QVERIFY(a().wordImage()->label->pixmap().isNull());
}

void ActivitiesTest::handsPlayAtTheirRealPace()
{
    const int m = m_fixture->addLetter("M");
    m_fixture->addWord("mesa", m, "M");
    // The hands use ActivityEngine::sequenceIntervalMs, so the test measures the pace the program
    // really uses.
    m_fixture->sequenceInterval = ActivityEngine::sequenceIntervalMs;
    QVERIFY(openWindow());
    m_fixture->startActivity(24);
    QElapsedTimer clock;
    clock.start();
    type('m');
    // 800 ms per frame.
    QCOMPARE(a().handSequence()->frameInterval, 800);
    QTRY_VERIFY_WITH_TIMEOUT(a().handSequence()->isStopped(), 20000);
    // Four frames: three intervals of 800 ms between the first and the last.
    // Coarse timers may fire up to 5 % early: the pace is pinned, not its precision.
    QVERIFY2(clock.elapsed() >= 3 * 800 * 95 / 100, qPrintable(QString::number(clock.elapsed())));
}

void ActivitiesTest::firstItemCanBeRepeatedAndRepeatGoesBackOneItem()
{
    const int queja = m_fixture->addWord("queja", m_q, "Q");
    const int quinto = m_fixture->addWord("quinto", m_q, "Q");
    // queja and quinto only widen the pool of Q words, so successive items can differ.
    Q_UNUSED(queja);
    Q_UNUSED(quinto);
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    const int first = a().currentWord()->id;
    // Before any item has ended, previousWordId already names the first item, so repeat works from
    // the start.
    QCOMPARE(a().previousWordId(), first);
    QVERIFY(a().repeatAvailable());
    w()->slotRepeatWord();
    QCOMPARE(a().currentWord()->id, first);

    QList<int> items {first};
    for (int i = 0; i < 2; ++i) {
        // Each slotPickLetter draws a new item, so items ends up holding three ids.
        w()->slotPickLetter();
        items << a().currentWord()->id;
    }
    // Repeat goes back exactly one item: after items 0, 1 and 2 it returns item 1, not item 0.
    QCOMPARE(a().previousWordId(), items.at(1));
    w()->slotRepeatWord();
    QCOMPARE(a().currentWord()->id, items.at(1));
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
}

void ActivitiesTest::lettersWithoutWordsWarnOnceInsteadOfHanging()
{
    // S has no word and no category is selected: every draw of it fails.
    selectOnly(m_s);
    QVERIFY(openWindow());
    // MessageBoxAnswerer answers the message boxes and keeps their titles. Exactly one title
    // proves the draw warns once and gives up instead of looping.
    MessageBoxAnswerer boxes;
    m_fixture->startActivity(21);
    QCOMPARE(boxes.titles, QStringList {"No hay palabras disponibles"});
    QVERIFY(!a().currentWord());
    QVERIFY(!a().currentLetter());
    // Nothing is left on screen, so the first label reads as the invalid colour.
    QCOMPARE(labelColour(0), QColor());
}

void ActivitiesTest::hiddenChIsAnsweredWithTheComma()
{
    const int c = m_fixture->addLetter("C");
    m_fixture->addLetter("CH");
    m_fixture->addWord("ch", c, "C");
    // use-ch makes CH a single unit, so the hidden piece of the word "ch" is CH as a whole. The
    // comma key is its answer.
    m_fixture->setSwitch("use-ch", 1);
    selectOnly(c);
    QVERIFY(openWindow());
    m_fixture->startActivity(30);
    QCOMPARE(a().expectedText(), QString("CH"));
    QCOMPARE(labelColour(0), colour("system/blank/min/ch.png"));
    QTest::keyRelease(w(), Qt::Key_Comma);
    QVERIFY(!a().keysEnabled());
    QCOMPARE(labelColour(0), colour("system/cooper/min/ch.png"));
    // typedLetter is the CH letter, not C.
    QCOMPARE(a().typedLetter()->name, QString("CH"));
}

void ActivitiesTest::hiddenAccentedVowelIsAnsweredWithThePlainVowel()
{
    const int o = m_fixture->addLetter("O");
    m_fixture->addWord("ó", o, "O");
    selectOnly(o);
    QVERIFY(openWindow());
    m_fixture->startActivity(30);
    QCOMPARE(a().expectedText(), QString("Ó"));
    // The hidden Ó uses the ot pictures. A plain o answers it with no wrong answer counted.
    QCOMPARE(labelColour(0), colour("system/blank/min/ot.png"));
    type('o');
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().wrongCount(), 0);
    QCOMPARE(labelColour(0), colour("system/cooper/min/ot.png"));
}

void ActivitiesTest::wholeWordIsTypedLetterByLetterSkippingSpaces()
{
    const int l = m_fixture->addLetter("L");
    m_fixture->addLetter("C");
    m_fixture->addWord("la sal", l, "L");
    selectOnly(l);
    QVERIFY(openWindow());
    m_fixture->startActivity(31);
    // Positions 0, 1, 3, 4 and 5 show letters, and position 2 shows the space picture.
    for (int i : {0, 1, 3, 4, 5})
        QVERIFY(labelColour(i).isValid());
    QCOMPARE(labelColour(0), colour("system/blank/min/l.png"));
    QCOMPARE(labelColour(2), colour("system/ui/space.png"));

    type('l');
    QCOMPARE(labelColour(0), colour("system/cooper/min/l.png"));
    QCOMPARE(labelColour(1), colour("system/blank/min/a.png"));
    QCOMPARE(a().typedText(), QString("l"));
    type('a');
    // Typing a after l also steps past the space, so typedText already ends in a space.
    QCOMPARE(a().typedText(), QString("la "));
    type('s');
    QCOMPARE(labelColour(3), colour("system/cooper/min/s.png"));
    type('a');
    // After "la sa" the word is not finished, so the keys stay enabled.
    QVERIFY(a().keysEnabled());
    type('l');
    QCOMPARE(labelColour(5), colour("system/cooper/min/l.png"));
    // The last letter completes the word. The keys lock, and typedText and typedIndex go back to
    // their start for the next item.
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().typedText(), QString());
    QCOMPARE(a().typedIndex(), 0);
    QCOMPARE(ActivityMedia::centreColour(a().feedbackLabel()->pixmap()).isValid(), true);
}

void ActivitiesTest::wordEndingInSpacesIsCompleteAfterItsLastLetter()
{
    m_fixture->addLetter("O");
    m_fixture->addLetter("L");
    m_fixture->addWord("qo  ", m_q, "Q");
    // queso is deleted so that "qo  " is the only Q word.
    TestDatabase::exec(QStringLiteral("DELETE FROM word WHERE id = %1").arg(m_queso));
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(31);
    type('q');
    QVERIFY(a().keysEnabled());
    type('o');
    // Trailing spaces need no key: after q and o the word is complete with no wrong answer.
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().wrongCount(), 0);
}

void ActivitiesTest::wrongLetterWhileTypingShowsTheArrowForThatPiece()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(31);
    // q is right and a is wrong: the expected piece is U, the count is 1, and the arrow shows
    // arriba.
    type('q');
    type('a');
    QCOMPARE(a().expectedText(), QString("U"));
    QCOMPARE(a().wrongCount(), 1);
    QCOMPARE(ActivityMedia::centreColour(a().orientationLabel()->pixmap()),
             colour("system/ui/arriba.png"));
    QCOMPARE(labelColour(1), colour("system/blank/min/u.png"));
    // The third wrong key on the U reveals that piece, hides the arrow and resets typedIndex to 0.
    type('a');
    type('a');
    QVERIFY(!a().keysEnabled());
    QCOMPARE(labelColour(1), colour("system/cooper/min/u.png"));
    QVERIFY(!a().orientationLabel()->isVisible());
    QCOMPARE(a().typedIndex(), 0);
}

void ActivitiesTest::returnBeforeTheEndIsWrongAndTypingStartsAgain()
{
    m_fixture->addLetter("U");
    m_fixture->addLetter("E");
    m_fixture->addLetter("O");
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(31);
    // Return on an empty word counts as one wrong answer.
    QTest::keyRelease(w(), Qt::Key_Return);
    QCOMPARE(a().wrongCount(), 1);
    type('q');
    type('u');
    // After "qu", Enter is also wrong. Typing restarts at index 0 and the blank Q is shown again.
    QTest::keyRelease(w(), Qt::Key_Enter);
    // The right letters in between reset the count.
    QCOMPARE(a().wrongCount(), 1);
    QCOMPARE(a().typedIndex(), 0);
    QCOMPARE(labelColour(0), colour("system/blank/min/q.png"));
    // Typed again from the start, the word is right.
    for (char c : QByteArray("queso"))
        type(c);
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().wrongCount(), 0);
}

void ActivitiesTest::typedWordTakesChFromTheComma()
{
    const int c = m_fixture->addLetter("C");
    m_fixture->addLetter("CH");
    m_fixture->addLetter("I");
    m_fixture->addLetter("O");
    m_fixture->addWord("chico", c, "C");
    m_fixture->setSwitch("use-ch", 1);
    selectOnly(c);
    QVERIFY(openWindow());
    m_fixture->startActivity(31);
    QCOMPARE(labelColour(0), colour("system/blank/min/ch.png"));
    // With use-ch, "chico" has four units, so there is no label at index 4.
    QVERIFY(!labelColour(4).isValid());
    // c alone is wrong where CH is expected.
    type('c');
    QCOMPARE(a().expectedText(), QString("CH"));
    QCOMPARE(a().wrongCount(), 1);
    QTest::keyRelease(w(), Qt::Key_Comma);
    QCOMPARE(labelColour(0), colour("system/cooper/min/ch.png"));
    // The comma is typed into the text as "ch".
    QCOMPARE(a().typedText(), QString("ch"));
    type('i');
    type('c');
    QCOMPARE(labelColour(2), colour("system/cooper/min/c.png"));
    type('o');
    QCOMPARE(labelColour(3), colour("system/cooper/min/o.png"));
    // After the last unit the keys lock, and the count is back to 0 because right letters came
    // after the wrong c.
    QVERIFY(!a().keysEnabled());
    QCOMPARE(a().wrongCount(), 0);
}

void ActivitiesTest::itemSurvivesReloadsOfTheSharedLists()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    m_fixture->startActivity(21);
    // The administration window and the configuration dialog load the same lists.
    a().letterList()->loadAll(a().currentLanguage());
    // Reloading lists that the engine shares must not replace the item on screen or detach its
    // word from its letter.
    a().wordList()->loadRandom(a().config(), a().letterList()->next(), false);
    QCOMPARE(a().currentLetter()->name, QString("Q"));
    QCOMPARE(a().currentWord()->name, QString("queso"));
    QCOMPARE(a().currentWord()->letter, a().currentLetter());
    type('q');
    QVERIFY(!a().keysEnabled());
    // The revealed word's picture path is the language folder plus Letras/Q/queso/queso.png.
    QCOMPARE(a().shownWord()->imagePath(),
             ActivityMedia::languageDir(ActivityWindow::language) + "Letras/Q/queso/queso.png");
}

void ActivitiesTest::presentationShowsEveryStepAtOnce()
{
    const int m = m_fixture->addLetter("M");
    m_fixture->addWord("mesa", m, "M");
    // Without ffmpeg no clip is made, and the video check below is skipped.
    if (TestClip::ffmpegAvailable())
        QVERIFY(TestClip::make(m_fixture->signPath("M", "mesa"), 0.5));
    QVERIFY(openWindow());
    QCOMPARE(a().activity(), 20);
    type('m');
    QVERIFY(a().bottomLetterImage()->isVisible());
    QCOMPARE(ActivityMedia::centreColour(a().bottomLetterImage()->label->pixmap()),
             colour("system/inferior/m.png"));
    QCOMPARE(labelColour(0), colour("system/cooper/min/m.png"));
    // Label 3, the A of mesa, is already coloured, so the whole word appears in one go.
    QCOMPARE(labelColour(3), colour("system/cooper/min/a.png"));
    QVERIFY(a().wordImage()->isVisible());
    if (TestClip::ffmpegAvailable())
        QVERIFY(a().videoPlayer()->isVisible());
    // With every step shown, nothing is pending and the step index is back at 0.
    QVERIFY(!a().stepPending());
    QCOMPARE(a().stepIndex(), 0);
}

void ActivitiesTest::stopMotionSettingWaitsForSpaceBetweenSteps()
{
    const int m = m_fixture->addLetter("M");
    m_fixture->addWord("mesa", m, "M");
    if (TestClip::ffmpegAvailable())
        QVERIFY(TestClip::make(m_fixture->signPath("M", "mesa"), 0.5));
    m_fixture->setUserSetting("stop-motion", 1);
    m_fixture->setUserSetting("show-order", 0); // word, picture, video
    QVERIFY(openWindow());
    // Only the bottom letter shows at first. Each space then reveals the next step in the order
    // set by show-order.
    type('m');
    QVERIFY(a().bottomLetterImage()->isVisible());
    QVERIFY(!labelColour(0).isValid());
    QVERIFY(!a().wordImage()->isVisible());
    QVERIFY(a().stepPending());

    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(labelColour(0), colour("system/cooper/min/m.png"));
    QVERIFY(!a().wordImage()->isVisible());
    QTest::keyRelease(w(), Qt::Key_Space);
    QVERIFY(a().wordImage()->isVisible());
    QVERIFY(!a().videoPlayer()->isVisible());
    QVERIFY(a().stepPending());
    QTest::keyRelease(w(), Qt::Key_Space);
    if (TestClip::ffmpegAvailable())
        QVERIFY(a().videoPlayer()->isVisible());
    QVERIFY(!a().stepPending());
    QCOMPARE(a().stepIndex(), 0);
    // After the last step the space key does nothing.
    QTest::keyRelease(w(), Qt::Key_Space);
    // The extra space leaves the finished screen unchanged.
    QCOMPARE(a().stepIndex(), 0);
    QCOMPARE(labelColour(0), colour("system/cooper/min/m.png"));
    QVERIFY(a().bottomLetterImage()->isVisible());
}

void ActivitiesTest::stopMotionButtonBuildsWordLetterByLetter()
{
    const int c = m_fixture->addLetter("C");
    m_fixture->addWord("chico", c, "C");
    m_fixture->setSwitch("use-ch", 1);
    QVERIFY(openWindow());
    // The button makes the next word build one unit per space.
    a().stopMotionButton()->slotActivate();

    type('c');
    QVERIFY(a().stopMotionRunning());
    // With use-ch the first unit is CH, and no other label is shown yet.
    QCOMPARE(labelColour(0), colour("system/cooper/min/ch.png"));
    QVERIFY(!labelColour(1).isValid());
    QVERIFY(!a().wordImage()->isVisible());

    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(labelColour(1), colour("system/cooper/min/i.png"));
    QTest::keyRelease(w(), Qt::Key_Space);
    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(labelColour(3), colour("system/cooper/min/o.png"));
    // Pins the x position of label 3 to 190 (120 + 30 + 20 + 20) as laid out during the build.
    QCOMPARE(a().letterLabels().at(3)->x(), 120 + 30 + 20 + 20);
    QVERIFY(a().stopMotionRunning());
    QVERIFY(!a().wordImage()->isVisible());

    // One more press ends the build and the remaining steps follow at once.
    QTest::keyRelease(w(), Qt::Key_Space);
    // The build ends, the picture shows and the step index is back at 0.
    QVERIFY(!a().stopMotionRunning());
    QVERIFY(a().wordImage()->isVisible());
    QCOMPARE(a().stepIndex(), 0);
    // The button is switched off so no later key builds stop-motion.
    a().stopMotionButton()->slotDeactivate();
}

void ActivitiesTest::fingerSpellingPresentationHasThreeSteps()
{
    const int m = m_fixture->addLetter("M");
    m_fixture->addWord("mesa", m, "M");
    m_fixture->setUserSetting("stop-motion", 1);
    m_fixture->setUserSetting("show-order", 4); // video, word, picture
    QVERIFY(openWindow());
    m_fixture->startActivity(24);
    type('m');
    // Three steps: the hands, the word row and the picture.
    QCOMPARE(a().stepCount(), 3);
    QVERIFY(!a().bottomLetterImage()->isVisible());
    QVERIFY(a().handSequence()->isVisible());
    // Four frames, one for each letter of mesa.
    QCOMPARE(a().handSequence()->frameCount(), 4);
    // The hands play first: the row does not exist yet and nothing is highlighted.
    QVERIFY(!labelColour(0).isValid());
    QTRY_VERIFY_WITH_TIMEOUT(a().handSequence()->isStopped(), 10000);

    // Once the hands stop, each space shows the next step: first the row, then the picture.
    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(labelColour(0), colour("system/cooper/min/m.png"));
    QTest::keyRelease(w(), Qt::Key_Space);
    QVERIFY(a().wordImage()->isVisible());
    QVERIFY(!a().stepPending());
}

void ActivitiesTest::typedLetterWithoutWordsShowsTheWarning()
{
    QVERIFY(openWindow());
    // S has no word, so the warning shows and there is nothing to repeat.
    type('s');
    QVERIFY(a().noWordsWarning()->isVisible());
    QVERIFY(!a().repeatAvailable());
    type('a');
    QVERIFY(a().noWordsWarning()->isVisible());
    // A letter that is not in the language at all.
    type('x');
    QVERIFY(a().noWordsWarning()->isVisible());
    // x is not a letter of the language, so typedLetter still holds A from the previous key.
    QCOMPARE(a().typedLetter()->name, QString("A"));
}

void ActivitiesTest::repeatBeforeAnyWordShowsNoRepeatPicture()
{
    QVERIFY(openWindow());
    // Repeat before any word shows the no-repeat picture.
    w()->slotRepeatWord();
    QVERIFY(a().noRepeatWarning()->isVisible());

    type('q');
    QCOMPARE(a().shownWord()->name, QString("queso"));
    const Word::Word *shown = a().shownWord();
    // After queso, repeat shows the same word object again, with the coloured Q and no warning.
    w()->slotRepeatWord();
    QVERIFY(!a().noRepeatWarning()->isVisible());
    QCOMPARE(a().shownWord(), shown);
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));
}

void ActivitiesTest::hideWordButtonHidesAndShowsTheLetters()
{
    QVERIFY(openWindow());
    type('q');
    // The button state and slotToggleWord are both driven. Hiding empties the letter row, and
    // showing again restores the coloured Q.
    a().toggleWordButton()->slotActivate();
    w()->slotToggleWord();
    QVERIFY(a().wordHidden());
    QVERIFY(!labelColour(0).isValid());
    a().toggleWordButton()->slotDeactivate();
    w()->slotToggleWord();
    QVERIFY(!a().wordHidden());
    QCOMPARE(labelColour(0), colour("system/cooper/min/q.png"));
}

void ActivitiesTest::fingerSpellingAnswerBringsNextItemAfterHands()
{
    selectOnly(m_q);
    QVERIFY(openWindow());
    // Activity 25 shows Q's still hand picture before any key, with no word picture.
    m_fixture->startActivity(25);
    QVERIFY(a().handLabel()->isVisible());
    QCOMPARE(ActivityMedia::centreColour(a().handLabel()->pixmap()),
             colour(QStringLiteral("languages/%1/Senas/q.png").arg(ActivityWindow::language)));
    QVERIFY(!a().wordImage()->isVisible());
    const Word::Word *first = a().currentWord();

    type('q');
    // A right answer swaps the still hand for the playing hand sequence.
    QVERIFY(!a().handLabel()->isVisible());
    QVERIFY(a().handSequence()->isVisible());
    QVERIFY(!a().handSequence()->isStopped());
    // The hands play: letters are ignored meanwhile.
    type('a');
    QCOMPARE(a().wrongCount(), 0);
    // The next item comes once the hands finish, and the still hand is back for it.
    QTRY_VERIFY_WITH_TIMEOUT(a().currentWord() != first, 15000);
    QVERIFY(a().keysEnabled());
    QVERIFY(a().handLabel()->isVisible());
}

void ActivitiesTest::storyLoadsItsPagesAndIgnoresKeys_data()
{
    QTest::addColumn<int>("story");
    QTest::addColumn<int>("pages");
    QTest::newRow("story 1") << 1 << 8;
    QTest::newRow("story 4") << 4 << 9;
    QTest::newRow("story 5") << 5 << 10;
}

void ActivitiesTest::storyLoadsItsPagesAndIgnoresKeys()
{
    QFETCH(int, story);
    QFETCH(int, pages);
    QVERIFY(openWindow());
    // Menu 300, then submenu 200, lead to the first reading menu.
    w()->selectMenu(300);
    w()->selectSubMenu(200);
    QVERIFY(a().readMenu1()->isVisible());
    switch (story) {
    case 1:
        w()->slotLeer1();
        break;
    case 4:
        w()->slotLeer4();
        break;
    default:
        w()->slotLeer5();
        break;
    }
    SequenceWidget *sequence = a().storySequence();
    // Story pages change every 6000 ms.
    QCOMPARE(sequence->frameInterval, 6000);
    QCOMPARE(a().activeSubMenu(), 14);
    QVERIFY(sequence->isVisible());
    QVERIFY(!a().readMenu1()->isVisible());
    QCOMPARE(sequence->frameCount(), pages);
    const QString folder = ActivityMedia::languageDir(ActivityWindow::language) + "Cuentos/";
    // Pages run from leerN_1.png to leerN_<pages>.png in Cuentos, so story 4 ends at leer4_9.png.
    QCOMPARE(sequence->frames().first(), folder + QStringLiteral("leer%1_1.png").arg(story));
    QCOMPARE(sequence->frames().last(),
             folder + QStringLiteral("leer%1_%2.png").arg(story).arg(pages));
    // The first page is what the sequence shows on screen.
    QCOMPARE(ActivityMedia::centreColour(sequence->pixmap()),
             colour(QStringLiteral("languages/%1/Cuentos/leer%2_1.png")
                        .arg(ActivityWindow::language)
                        .arg(story)));

    // During a story, q picks no letter and shows no warning, and Escape leaves the window open.
    type('q');
    QTest::keyRelease(w(), Qt::Key_Escape);
    QVERIFY(!a().typedLetter());
    QVERIFY(!a().noWordsWarning()->isVisible());
    QVERIFY(w()->isVisible());
}

void ActivitiesTest::wordFramesFollowLetterUnits_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("useCh");
    QTest::addColumn<bool>("useLl");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("chocolate with ch")
        << "chocolate" << true << false << QStringList {"ch", "o", "c", "o", "l", "a", "t", "e"};
    QTest::newRow("chocolate without ch")
        << "chocolate" << false << false
        << QStringList {"c", "h", "o", "c", "o", "l", "a", "t", "e"};
    // In the frame keys, ñ becomes "nt" while a and o stay plain.
    QTest::newRow("año") << "año" << false << false << QStringList {"a", "nt", "o"};
    // Accents fold: ó gives o. canción has no ch or ll, so the flags change nothing.
    QTest::newRow("canción") << "canción" << true << true
                             << QStringList {"c", "a", "n", "c", "i", "o", "n"};
    QTest::newRow("calle with ll") << "calle" << false << true << QStringList {"c", "a", "ll", "e"};
    // A capital Ll at the start still forms the ll unit.
    QTest::newRow("Llama with ll") << "Llama" << false << true << QStringList {"ll", "a", "m", "a"};
    QTest::newRow("capital accent")
        << "Ábaco" << false << false << QStringList {"a", "b", "a", "c", "o"};
    // A lone c with use-ch on stays c, since no h follows.
    QTest::newRow("lone c") << "c" << true << false << QStringList {"c"};
    // ç gives "ct", and ü keeps a frame of its own.
    QTest::newRow("cedilla and diaeresis") << "çü" << false << false << QStringList {"ct", "ü"};
}

void ActivitiesTest::wordFramesFollowLetterUnits()
{
    QFETCH(QString, word);
    QFETCH(bool, useCh);
    QFETCH(bool, useLl);
    QFETCH(QStringList, keys);
    SequenceWidget sequence;
    // Each frame path is frameFolder + key + ".png", which the expected list rebuilds.
    sequence.frameFolder = "/hands/";
    sequence.setDigraphFlags(useCh, useLl);
    sequence.loadWord(word);
    QStringList expected;
    for (const QString &key : keys)
        expected << "/hands/" + key + ".png";
    QCOMPARE(sequence.frames(), expected);
}

void ActivitiesTest::flusSequenceOnlyWithItsSwitch()
{
    const int m = m_fixture->addLetter("M");
    m_fixture->addWord("mesa", m, "M");
    QVERIFY(openWindow());
    m_fixture->startActivity(24);
    type('m');
    // Without use-flus only the hand sequence plays, and the flus sequence stays hidden.
    QVERIFY(!a().fluSequence()->isVisible());
    QVERIFY(a().handSequence()->isVisible());
    // The first sequence must stop before the second key is typed.
    QTRY_VERIFY_WITH_TIMEOUT(a().handSequence()->isStopped(), 10000);

    // With the switch on, typing m again shows four frames from the Flus folder.
    m_fixture->setSwitch("use-flus", 1);
    type('m');
    QVERIFY(a().fluSequence()->isVisible());
    QCOMPARE(a().fluSequence()->frameCount(), 4);
    QVERIFY(a().fluSequence()->frames().first().endsWith("/Flus/m.png"));
}

QTEST_MAIN(ActivitiesTest)
#include "tst_activities.moc"
