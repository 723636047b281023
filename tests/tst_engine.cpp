/*
 * Drives ActivityEngine through scripted key, video and hand events while a FakeStage records each
 * call as a text line, and FakeSettings and ScriptedSource supply the settings and the order in
 * which words are drawn. init builds a fresh engine for every test, with fast hand sequences, no
 * reveal hold and a random function that always returns its lower bound; cleanup frees it all
 * again. The send helper turns a short event string into engine calls. The checks then read back
 * the stage's lines, the engine's wait state and timers, and the ItemResult carried by each
 * itemEnded signal the spy caught. A few tests build a local engine instead, so that defaults and
 * pace settings are seen without init's overrides.
 */
#include "activities/activityengine.h"
#include "engineaccess.h"
#include "fakestage.h"

#include "data/activitycodes.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Lets QVariant hold an ItemResult, so the spy's stored signal arguments can be read back with
// value<ItemResult>().
Q_DECLARE_METATYPE(ItemResult)

// The activity engine on a recording stage, with settings and draws in memory: no window,
// database or media.
class EngineTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each row starts from an empty stage,
    // unchanged settings and a new engine.
    void init();
    // The spy goes first and the engine before the objects it was built on, so nothing the engine
    // points to is freed while the engine still exists.
    void cleanup();

    void questionItemEndsAndTheNextComes_data();
    void questionItemEndsAndTheNextComes();
    void lettersWaitWhileTheAnswerIsRevealed();
    void handsWaitEndsByItsWatchdog();
    void pacesArePinned();
    void firstCapitalOfADigraphIsTheWholeDigraph_data();
    void firstCapitalOfADigraphIsTheWholeDigraph();
    void hiddenLetterIsAWholeDigraphBox();

    void presentationStepsFollowTheShowOrder_data();
    void presentationStepsFollowTheShowOrder();
    void letterByLetterInFingerSpellingEndsTheWord_data();
    void letterByLetterInFingerSpellingEndsTheWord();
    void highlightFollowsTheHandsOnTheShownWordOnly();
    void presentedItemEndsWhenTheNextWordComesOrTheActivityChanges();
    void presentationShowsTheHintWhileWaitingForALetter();

    void triesBeforeRevealSetTheRevealingAnswer_data();
    void triesBeforeRevealSetTheRevealingAnswer();
    void eachWrongTryBringsItsHint_data();
    void eachWrongTryBringsItsHint();
    void hintsFollowTheirOrderAndAreRecorded();
    void everyEndingHasItsOutcome_data();
    void everyEndingHasItsOutcome();
    void revealedWordStaysForTheHold_data();
    void revealedWordStaysForTheHold();
    void videoSpeedMirrorAndRepeatsReachTheStage();
    void handsFollowTheChildsPace_data();
    void handsFollowTheChildsPace();

    void returnPointsOnlyFromKeysOfThisItem();
    void keysOutsideTheActivitiesAnswerNothing_data();
    void keysOutsideTheActivitiesAnswerNothing();
    void storyOpensAtItsFirstPageAndAsksNothing_data();
    void storyOpensAtItsFirstPageAndAsksNothing();
    void repeatAfterTheWordWasDeletedBringsAnItem();
    void wordWithoutPictureShowsNone();
    void lostServerIsSaidAndTheDrawTriedAgain();

private:
    // Feeds each character to the engine synchronously and in order; anything not in the event
    // table becomes a letter key, so an upper-case 'H' can never be typed as a letter, while 'Q'
    // or ',' can.
    void send(const QString &events);
    ActivityEngine::Wait wait() const { return m_engine->wait(); }

    // Records every stage call as a line; the tests match on prefixes such as "word ", "video " or
    // "hand ".
    FakeStage *m_stage = nullptr;
    FakeSettings *m_settings = nullptr;
    // Hands the engine its words in the order set in script, and can also be switched offline or
    // have words removed.
    ScriptedSource *m_source = nullptr;
    ActivityEngine *m_engine = nullptr;
    // Catches itemEnded; its first argument in each entry is the finished item's ItemResult.
    QSignalSpy *m_ended = nullptr;
    // Id that addLetter returned for the letter "Q"; both words made in init start with it.
    int m_q = 0;
    // Ids of the two words added in init; most tests script them as the first and second draw.
    int m_queso = 0;
    int m_queja = 0;
};

void EngineTest::init()
{
    // Registers the type at run time as well, which the signal spy needs for the itemEnded
    // argument.
    qRegisterMetaType<ItemResult>();
    m_stage = new FakeStage;
    m_settings = new FakeSettings;
    // The next item at once after the answer's video; the hold has tests of its own.
    m_settings->childSupports.revealHold = 0;
    m_source = new ScriptedSource;
    // Only Q's id is kept; the other letters are added so that keys such as 'a' or 'u' name known
    // letters and count as wrong or right tries rather than unknown keys.
    m_q = m_source->addLetter("Q");
    for (const char *name : {"A", "P", "S", "U", "E", "O", "C", "CH", "I", "M", "L", "LL"})
        m_source->addLetter(name);
    m_queso = m_source->addWord("queso", m_q);
    m_queja = m_source->addWord("queja", m_q);
    m_engine = new ActivityEngine(m_stage, m_settings, m_source);
    // With 10 ms frames, queso's five frames take 50 ms, which keeps the hand-waiting rows fast
    // while the watchdog stays 50 ms plus the grace.
    m_engine->setSequenceInterval(10);
    // The first of three pictures, the first letter of a word.
    m_engine->setRandom([](int low, int) { return low; });
    // Made after the engine exists, so only item ends from this test's own actions are counted.
    m_ended = new QSignalSpy(m_engine, &ActivityEngine::itemEnded);
}

void EngineTest::cleanup()
{
    delete m_ended;
    delete m_engine;
    delete m_source;
    delete m_settings;
    delete m_stage;
}

// Letters are keys; '#' the video's end, '!' its failure, 'H' the hands' end, '_' space,
// '>' Return, '~' a key that is no letter.
void EngineTest::send(const QString &events)
{
    for (QChar c : events) {
        switch (c.unicode()) {
        case '#':
            m_engine->mediaFinished();
            break;
        case '!':
            m_engine->mediaFailed();
            break;
        case 'H':
            m_engine->handsFinished();
            break;
        case '_':
            m_engine->space();
            break;
        case '>':
            m_engine->submit();
            break;
        case '~':
            m_engine->otherKey();
            break;
        default:
            m_engine->letterKey(QString(c));
            break;
        }
    }
}

// Each row starts an activity on queso, sends its events and expects exactly one finished item
// with that many wrong tries, the revealed flag and the media kinds used.
void EngineTest::questionItemEndsAndTheNextComes_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<bool>("revealed");
    QTest::addColumn<QStringList>("media");

    const QStringList sign {"sign"};
    QTest::newRow("21 right, video ends") << 21 << "q#" << 0 << false << sign;
    QTest::newRow("21 right, video fails") << 21 << "q!" << 0 << false << sign;
    // Three wrong keys reach the default tries limit, so the word is revealed and the video's end
    // closes the item with revealed set.
    QTest::newRow("21 third wrong reveals") << 21 << "aps#" << 3 << true << sign;
    QTest::newRow("21 wrong then right") << 21 << "aq!" << 1 << false << sign;
    QTest::newRow("23 lips") << 23 << "q#" << 0 << false << QStringList {"lips"};
    QTest::newRow("25 hands, then the pause") << 25 << "qH" << 0 << false << QStringList {"hands"};
    QTest::newRow("25 third wrong, hands") << 25 << "aaaH" << 3 << true << QStringList {"hands"};
    QTest::newRow("30 hidden first letter") << 30 << "q!" << 0 << false << sign;
    QTest::newRow("31 whole word") << 31 << "queso#" << 0 << false << sign;
    // Return pressed after only "q" of the word counts as one wrong try; the whole word typed
    // afterwards still answers the item.
    QTest::newRow("31 Return early, then the word") << 31 << "q>queso#" << 1 << false << sign;
    QTest::newRow("31 third wrong letter") << 31 << "qaaa!" << 3 << true << sign;
}

void EngineTest::questionItemEndsAndTheNextComes()
{
    QFETCH(int, activity);
    QFETCH(QString, events);
    QFETCH(int, wrong);
    QFETCH(bool, revealed);
    QFETCH(QStringList, media);
    // Expects the playback failure warning only on rows ending with '!'; for 21 it must also name
    // the sign file, so the message shows which video failed.
    if (activity == 21 && events.endsWith('!'))
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("Video could not be played.*queso-senas\\.avi"));
    else if (events.endsWith('!'))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Video could not be played"));
    // queso is drawn first and queja next, so the word after the ended item is known.
    m_source->script = {m_queso, m_queja};
    m_engine->start(activity);
    QCOMPARE(m_engine->currentWord()->id, m_queso);

    send(events);
    // Polled with a long timeout, since some endings, such as the hands in 25, reach itemEnded
    // through the next-item timer rather than at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_ended->count(), 1, 15000);
    const ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.activity, activity);
    QCOMPARE(result.wordId, m_queso);
    QCOMPARE(result.word, QString("queso"));
    QCOMPARE(result.letterId, m_q);
    QCOMPARE(result.letter, QString("Q"));
    QVERIFY(result.answered);
    QCOMPARE(result.wrongAnswers, wrong);
    QCOMPARE(result.revealed, revealed);
    QCOMPARE(result.media, media);
    // The end stamp can equal the start stamp when the events come within the same clock tick,
    // hence the greater-or-equal check.
    QVERIFY(result.finishedAt >= result.startedAt);
    // The child sees the next item, and may answer it.
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    QCOMPARE(wait(), ActivityEngine::Wait::None);
    QVERIFY(m_engine->acceptsLetters());
}

// While the answer's video plays, letters, space, Return and other keys are ignored; the only
// stage call they cause is hiding the warnings.
void EngineTest::lettersWaitWhileTheAnswerIsRevealed()
{
    m_source->script = {m_queso, m_queja};
    m_engine->start(21);
    send("q");
    QCOMPARE(wait(), ActivityEngine::Wait::Video);
    // Marks the calls made so far, so only those caused by the ignored keys are compared.
    const int calls = int(m_stage->calls.size());
    send("a_>~");
    QCOMPARE(m_engine->wrongCount(), 0);
    QCOMPARE(m_engine->typedLetter()->name, QString("Q"));
    QCOMPARE(m_stage->with("feedback wrong").size(), 0);
    QCOMPARE(m_stage->calls.mid(calls), QStringList {"hideWarnings"});
    // The end of a video nobody waits for changes nothing.
    send("#");
    // With the hold at zero the first end moves straight to queja; this second end finds no video
    // awaited and must not close queja as well.
    send("#");
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    QCOMPARE(m_ended->count(), 1);
}

// When the hand sequence never reports its end, the watchdog ends the item, after frames times the
// interval plus the grace: 5 × 10 + sequenceGraceMs for queso.
void EngineTest::handsWaitEndsByItsWatchdog()
{
    m_source->script = {m_queso, m_queja};
    m_engine->start(25);
    // Activity 25 shows the hand shape of the word's first letter at once; queja starts with Q
    // too, so the same line is last again after the next item.
    QCOMPARE(m_stage->with("hand ").last(), QString("hand /signs/q.png"));
    send("q");
    QCOMPARE(wait(), ActivityEngine::Wait::Hands);
    // One frame for each letter of queso.
    QCOMPARE(m_stage->handFrames.size(), 5);
    QCOMPARE(m_engine->handsWatchdog()->interval(), 5 * 10 + ActivityEngine::sequenceGraceMs);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("hand sequence of.*queso.*did not end"));
    // The sequence never reports its end.
    QTRY_COMPARE_WITH_TIMEOUT(m_ended->count(), 1, 15000);
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    QCOMPARE(m_stage->with("hand ").last(), QString("hand /signs/q.png"));
}

// Checks the built-in paces on an engine free of init's 10 ms interval: 800 ms frames, a watchdog
// of 5 × 800 + 2000 = 6000 ms for queso, and a 500 ms pause before the next item.
void EngineTest::pacesArePinned()
{
    QCOMPARE(ActivityEngine::sequenceIntervalMs, 800);
    QCOMPARE(ActivityEngine::nextItemDelayMs, 500);
    // A local engine, so setSequenceInterval from init does not apply; the stack engine is
    // destroyed before cleanup deletes the shared stage, settings and source.
    ActivityEngine engine(m_stage, m_settings, m_source);
    QCOMPARE(engine.sequenceInterval(), 800);
    m_source->script = {m_queso, m_queja};
    engine.start(25);
    engine.letterKey("q");
    QCOMPARE(m_stage->handInterval, 800);
    QCOMPARE(engine.handsWatchdog()->interval(), 5 * 800 + 2000);
    // The hands' end starts the next-item timer and leaves the engine waiting in Feedback, which
    // refuses letters.
    engine.handsFinished();
    QCOMPARE(engine.wait(), ActivityEngine::Wait::Feedback);
    QVERIFY(engine.nextItemTimer()->isActive());
    QCOMPARE(engine.nextItemTimer()->interval(), 500);
    // A second end schedules nothing more.
    engine.handsFinished();
    QVERIFY(engine.nextItemTimer()->isActive());
    QVERIFY(!engine.acceptsLetters());
}

// With the digraph and first-capital switches on, a word starting with CH or LL shows the whole
// digraph as one capital box, and the hands spell it with one frame, so each word gives four
// frames.
void EngineTest::firstCapitalOfADigraphIsTheWholeDigraph_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("firstFrame");
    QTest::newRow("Chico") << "Chico"
                           << "CH"
                           << "word cooper may/CH,min/i,min/c,min/o"
                           << "/signs/ch.png";
    QTest::newRow("Llama") << "Llama"
                           << "LL"
                           << "word cooper may/LL,min/a,min/m,min/a"
                           << "/signs/ll.png";
}

void EngineTest::firstCapitalOfADigraphIsTheWholeDigraph()
{
    QFETCH(QString, word);
    QFETCH(QString, letter);
    QFETCH(QString, shown);
    QFETCH(QString, firstFrame);
    m_settings->switches = {{"use-ch", true}, {"use-ll", true}, {"first-caps", true}};
    // Adds the word under the digraph letter, so typing that digraph's key draws this word as the
    // only one for it.
    const int id = m_source->letterByName(letter)->id;
    m_source->addWord(word, id);
    m_engine->start(24);
    // The test types ',' for CH and '.' for LL, the keys the engine takes for these digraphs.
    m_engine->letterKey(letter == "CH" ? "," : ".");
    QCOMPARE(m_stage->with("word ").last(), shown);
    QCOMPARE(m_stage->handFrames.first(), firstFrame);
    QCOMPARE(m_stage->handFrames.size(), 4);
}

// When the random position falls on the second character of a digraph, the whole digraph stays the
// hidden box and is the expected answer.
void EngineTest::hiddenLetterIsAWholeDigraphBox()
{
    m_settings->switches = {{"use-ch", true}};
    const int chico = m_source->addWord("chico", m_source->letterByName("CH")->id);
    m_source->script = {chico};
    // The second character of the digraph is drawn.
    m_engine->setRandom([](int low, int high) { return high == 4 ? 1 : low; });
    m_engine->start(30);
    QCOMPARE(m_engine->expectedText(), QString("CH"));
    QCOMPARE(m_stage->with("letter ").last(), QString("letter 0 blank min/ch"));
    // Typing the CH key answers the whole box at once and moves on to the answer's video.
    m_engine->letterKey(",");
    QCOMPARE(m_stage->with("feedback ").last(), QString("feedback good 1"));
    QCOMPARE(wait(), ActivityEngine::Wait::Video);
}

// Each row sets the show order and stop-motion switch, types "q" and spaces or the hands' end, and
// lists the presentation steps the stage received, in order.
void EngineTest::presentationStepsFollowTheShowOrder_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("stopMotion");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QStringList>("shown");

    const QString word = "word cooper min/q,min/u,min/e,min/s,min/o";
    const QString picture = "picture " + QCoreApplication::applicationDirPath()
        + "/media/languages/Test/Letras/Q/queso/queso.png";
    const QString sign = "video " + QCoreApplication::applicationDirPath()
        + "/media/languages/Test/Letras/Q/queso/queso-senas.avi";
    const QString hands = "hands /signs/q.png,/signs/u.png,/signs/e.png,/signs/s.png,"
                          "/signs/o.png 10";
    // Without stop motion every step comes right after the letter, in the order the order string
    // gives.
    QTest::newRow("20 all at once")
        << 20 << "wiv" << false << "q" << QStringList {"bottom q", word, picture, sign};
    // With stop motion the letter brings only the bottom letter, and the steps wait for spaces.
    QTest::newRow("20 waits for space") << 20 << "ivw" << true << "q" << QStringList {"bottom q"};
    QTest::newRow("20 two spaces")
        << 20 << "ivw" << true << "q__" << QStringList {"bottom q", picture, sign};
    QTest::newRow("22 lips") << 22 << "vwi" << false << "q"
                             << QStringList {"bottom q",
                                             "video " + QCoreApplication::applicationDirPath()
                                                 + "/media/languages/Test/Letras/Q/queso/"
                                                   "queso-labios.avi",
                                             word, picture};
    // Activity 24 shows no bottom letter, and its hands line lists one frame per letter and the 10
    // ms interval from init.
    QTest::newRow("24 no bottom letter")
        << 24 << "wiv" << false << "q" << QStringList {word, picture, hands};
    // A space while the hands still spell brings nothing; only after their end does the next space
    // show the picture.
    QTest::newRow("24 space waits for the hands")
        << 24 << "viw" << true << "q_" << QStringList {hands};
    QTest::newRow("24 after the hands")
        << 24 << "viw" << true << "qH_" << QStringList {hands, picture};
}

void EngineTest::presentationStepsFollowTheShowOrder()
{
    QFETCH(int, activity);
    QFETCH(QString, order);
    QFETCH(bool, stopMotion);
    QFETCH(QString, events);
    QFETCH(QStringList, shown);
    m_settings->order = order;
    m_settings->switches["stop-motion"] = stopMotion;
    m_engine->start(activity);
    send(events);
    // Keeps only the step lines, dropping hints, warnings and other calls from the comparison.
    QStringList steps;
    for (const QString &line : m_stage->calls)
        for (const char *prefix : {"bottom ", "word ", "picture ", "video ", "hands "})
            if (line.startsWith(prefix))
                steps << line;
    QCOMPARE(steps, shown);
    // The word shown stays queso however many steps have been shown.
    QCOMPARE(m_engine->shownWord()->name, QString("queso"));
}

void EngineTest::letterByLetterInFingerSpellingEndsTheWord_data()
{
    QTest::addColumn<QString>("order");
    QTest::newRow("ivw") << "ivw";
    QTest::newRow("viw") << "viw";
    QTest::newRow("wvi") << "wvi";
}

// With stop motion and letter-by-letter, stepping through every step appends queso's five letters
// one by one, and the word's last letter (box 4) closes the sequence.
void EngineTest::letterByLetterInFingerSpellingEndsTheWord()
{
    QFETCH(QString, order);
    m_settings->order = order;
    m_settings->switches["stop-motion"] = true;
    m_settings->byLetter = true;
    m_engine->start(24);
    send("q");
    // Sends the hands' end when the engine waits for them and a space otherwise; 30 events is a
    // bound so a stuck wait ends the loop instead of hanging.
    for (int i = 0; i < 30 && wait() != ActivityEngine::Wait::None; ++i)
        send(wait() == ActivityEngine::Wait::Hands ? "H" : "_");
    QCOMPARE(wait(), ActivityEngine::Wait::None);
    QCOMPARE(m_stage->count("append "), 5);
    QCOMPARE(m_stage->with("append ").last(), QString("append 4 min/o"));
    // Each step once; more spaces start nothing again.
    send("____");
    QCOMPARE(m_stage->count("picture "), 1);
    QCOMPARE(m_stage->count("hands "), 1);
    QCOMPARE(m_stage->count("append "), 5);
    QCOMPARE(m_engine->stepIndex(), 0);
}

// Hand frames light letters only on the row that is already drawn; a row not yet shown gets no
// letter calls.
void EngineTest::highlightFollowsTheHandsOnTheShownWordOnly()
{
    m_settings->switches = {{"use-ch", true}, {"stop-motion", true}};
    m_source->addWord("chico", m_source->letterByName("CH")->id);
    m_settings->order = "wvi";
    m_engine->start(24);
    // Word, hands, picture.
    send("q_H_");
    QCOMPARE(wait(), ActivityEngine::Wait::None);
    // A new word with the hands first: its row is not drawn while they spell.
    m_settings->order = "vwi";
    m_stage->calls.clear();
    // ',' draws chico, the only CH word, with the hands as its first step.
    send(",");
    QCOMPARE(wait(), ActivityEngine::Wait::Hands);
    m_engine->handsFrame();
    m_engine->handsFrame();
    QCOMPARE(m_stage->count("letter "), 0);
    send("H");
    // The space after the hands' end shows the word row, still with no letter calls for the frames
    // that came before it.
    send("_");
    QCOMPARE(m_stage->with("word ").last(), QString("word cooper min/ch,min/i,min/c,min/o"));

    // The word first, then the hands: each frame lights its letter, the last one stays lit.
    m_settings->order = "wvi";
    m_settings->switches["stop-motion"] = false;
    m_stage->calls.clear();
    send(",");
    // Four frames give seven letter calls: frame 1 marks box 0, and each later frame restores the
    // previous box and marks the next, 1 + 3 × 2 = 7.
    for (int i = 0; i < 4; ++i)
        m_engine->handsFrame();
    QCOMPARE(
        m_stage->with("letter "),
        (QStringList {"letter 0 squares min/ch", "letter 0 cooper min/ch", "letter 1 squares min/i",
                      "letter 1 cooper min/i", "letter 2 squares min/c", "letter 2 cooper min/c",
                      "letter 3 squares min/o"}));
    send("H");
    // A frame after the hands' end adds no letter call, so box 3 stays marked.
    m_engine->handsFrame();
    QCOMPARE(m_stage->count("letter "), 7);
}

// A presentation item stays open after its letter and ends, unanswered, when the next letter or a
// new activity starts; starting again with no item open ends nothing.
void EngineTest::presentedItemEndsWhenTheNextWordComesOrTheActivityChanges()
{
    m_engine->start(20);
    send("q");
    QCOMPARE(m_ended->count(), 0);
    send("q");
    QCOMPARE(m_ended->count(), 1);
    ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.activity, 20);
    QVERIFY(!result.answered);
    QCOMPARE(result.media, QStringList {"sign"});
    QCOMPARE(result.letter, QString("Q"));
    // Starting 24 closes the open item from 20, giving the second result.
    m_engine->start(24);
    QCOMPARE(m_ended->count(), 2);
    m_engine->start(24);
    QCOMPARE(m_ended->count(), 2);
}

// A presentation shows the hint while no word is on screen, hides it once a letter draws one, and
// shows it again when a letter has no words.
void EngineTest::presentationShowsTheHintWhileWaitingForALetter()
{
    m_engine->start(20);
    QCOMPARE(m_stage->calls.last(), QString("hint"));
    send("q");
    QVERIFY(m_stage->calls.lastIndexOf("hideHint") > m_stage->calls.lastIndexOf("hint"));
    // A letter without words: the warning, and the hint again.
    send("x");
    QVERIFY(m_stage->calls.lastIndexOf("hint") > m_stage->calls.lastIndexOf("hideHint"));
    m_stage->calls.clear();
    // A question activity draws its item at once, so no hint is shown.
    m_engine->start(21);
    QCOMPARE(m_stage->count("hint"), 0);
}

// Rows for 21 and 31 with a tries limit from 1 to 5.
void EngineTest::triesBeforeRevealSetTheRevealingAnswer_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("tries");
    for (int activity : {21, 31}) {
        for (int tries = 1; tries <= 5; ++tries)
            QTest::addRow("%d, %d tries", activity, tries) << activity << tries;
    }
}

// tries − 1 wrong keys keep the item open for answers; the tries-th wrong key reveals the word and
// plays the sign video. For tries 3: two wrong keys leave the wait at None, the third starts the
// video.
void EngineTest::triesBeforeRevealSetTheRevealingAnswer()
{
    QFETCH(int, activity);
    QFETCH(int, tries);
    m_settings->childSupports.triesBeforeReveal = tries;
    m_source->script = {m_queso, m_queja};
    m_engine->start(activity);
    // In 31 the first letter is typed right, then the wrong ones come.
    if (activity == 31)
        send("q");
    for (int wrong = 1; wrong < tries; ++wrong) {
        send("a");
        QCOMPARE(wait(), ActivityEngine::Wait::None);
        QVERIFY(m_engine->acceptsLetters());
    }
    QCOMPARE(m_stage->count("video "), 0);
    m_stage->calls.clear();
    send("a");
    QCOMPARE(wait(), ActivityEngine::Wait::Video);
    QVERIFY(m_stage->calls.contains("word cooper min/q,min/u,min/e,min/s,min/o"));
    QCOMPARE(m_stage->count("video "), 1);
    QVERIFY(m_stage->with("video ").last().endsWith("/queso-senas.avi"));
    // With no hold, the video's end closes the item at once, with wrongAnswers equal to the limit.
    send("#");
    QCOMPARE(m_ended->count(), 1);
    const ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.wrongAnswers, tries);
    QVERIFY(result.revealed);
    QCOMPARE(result.outcome(false), QString("revealed"));
}

// Each row fills every hint slot with one kind of hint and checks what the first wrong key shows
// and which hint number is recorded; -1 means none is recorded.
void EngineTest::eachWrongTryBringsItsHint_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<int>("hint");
    // The events before the wrong key, and a pattern of what the stage shows after it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("recorded");

    QTest::newRow("21 arrow") << 21 << int(Supports::Arrow) << ""
                              << "^arrow up$" << 1;
    QTest::newRow("21 hand shape") << 21 << int(Supports::HandShape) << ""
                                   << "^hand /signs/q.png$" << 2;
    QTest::newRow("21 slow sign") << 21 << int(Supports::SlowSign) << ""
                                  << "^video .*/queso-senas.avi 50%$" << 3;
    QTest::newRow("21 no hint") << 21 << int(Supports::NoHint) << ""
                                << "" << -1;
    // The first-letter hint in 21 shows the arrow and records it as the arrow's number 1.
    QTest::newRow("21 first letter is the arrow") << 21 << int(Supports::FirstLetter) << ""
                                                  << "^arrow up$" << 1;
    QTest::newRow("23 hand shape") << 23 << int(Supports::HandShape) << ""
                                   << "^hand /signs/q.png$" << 2;
    // In 25 the hand-shape hint is given as the arrow, recorded as 1.
    QTest::newRow("25 hand shape is the arrow") << 25 << int(Supports::HandShape) << ""
                                                << "^arrow up$" << 1;
    QTest::newRow("30 hand shape of the hidden letter") << 30 << int(Supports::HandShape) << ""
                                                        << "^hand /signs/q.png$" << 2;
    QTest::newRow("31 first letter") << 31 << int(Supports::FirstLetter) << ""
                                     << "^letter 0 cooper min/q$" << 4;
    // In 31, once the first letter is typed, the first-letter hint turns into the arrow.
    QTest::newRow("31 first letter once typed is the arrow")
        << 31 << int(Supports::FirstLetter) << "q"
        << "^arrow up$" << 1;
    // After "q" in queso, the hand shape shows U, the letter expected next.
    QTest::newRow("31 hand shape of the next letter") << 31 << int(Supports::HandShape) << "q"
                                                      << "^hand /signs/u.png$" << 2;
    QTest::newRow("31 slow sign") << 31 << int(Supports::SlowSign) << "q"
                                  << "^video .*/queso-senas.avi 50%$" << 3;
}

void EngineTest::eachWrongTryBringsItsHint()
{
    QFETCH(int, activity);
    QFETCH(int, hint);
    QFETCH(QString, before);
    QFETCH(QString, shown);
    QFETCH(int, recorded);
    // Every hint slot gets the same kind, so the first wrong try uses it whatever slot comes
    // first.
    m_settings->childSupports.hints.fill(hint);
    m_source->script = {m_queso, m_queja};
    m_engine->start(activity);
    send(before);
    m_stage->calls.clear();
    send("a");
    QCOMPARE(m_stage->with("feedback wrong").size(), 1);
    if (shown.isEmpty()) {
        QCOMPARE(m_stage->count("arrow "), 0);
        QCOMPARE(m_stage->count("hand "), 0);
        QCOMPARE(m_stage->count("video "), 0);
    } else {
        // On failure prints all stage calls so the missing hint can be seen.
        QVERIFY2(m_stage->calls.indexOf(QRegularExpression(shown)) >= 0,
                 qPrintable(m_stage->calls.join(" | ")));
    }
    // Only the arrow shows an arrow.
    if (!shown.startsWith("^arrow"))
        QCOMPARE(m_stage->count("arrow "), 0);
    // The hint's video plays while the child goes on answering.
    QCOMPARE(wait(), ActivityEngine::Wait::None);
    // reset ends the open item so its recorded hints can be read from the spy.
    m_engine->reset();
    const ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.hints, recorded < 0 ? QList<int> {} : QList<int> {recorded});
}

// With a limit of four tries, three wrong keys bring the hints in list order (arrow, hand shape,
// slow sign) without revealing, and the result records 1, 2, 3.
void EngineTest::hintsFollowTheirOrderAndAreRecorded()
{
    m_settings->childSupports.triesBeforeReveal = 4;
    m_settings->childSupports.hints = {Supports::Arrow, Supports::HandShape, Supports::SlowSign,
                                       Supports::Arrow, Supports::Arrow};
    m_source->script = {m_queso, m_queja};
    m_engine->start(21);
    send("a");
    QCOMPARE(m_stage->calls.last(), QString("arrow up"));
    send("a");
    QCOMPARE(m_stage->with("hand ").last(), QString("hand /signs/q.png"));
    send("a");
    QVERIFY(m_stage->with("video ").last().endsWith("/queso-senas.avi 50%"));
    // The end of the hint's video is no end of the item.
    send("#");
    QCOMPARE(m_ended->count(), 0);
    QCOMPARE(m_engine->currentWord()->id, m_queso);
    // "q" answers right after hints, and its video's end closes the item as right-after-help.
    send("q#");
    QCOMPARE(m_ended->count(), 1);
    const ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.hints, (QList<int> {1, 2, 3}));
    QCOMPARE(result.outcome(false), QString("right-after-help"));
    // The hint played slowly; the answer's video at the child's speed.
    QCOMPARE(result.signSpeed, 50);
}

// Rows either end by their own events or are left open and ended by the named action; the outcome
// comes from ItemResult::outcome, given whether the activity is a presentation.
void EngineTest::everyEndingHasItsOutcome_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("events");
    // How the item ends when the events leave it open: "menu" (reset), "child" (closeItem),
    // "activity" (another one starts), "exit" (reset, as the window does on leaving).
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("right") << 21 << "q#"
                           << ""
                           << "right";
    QTest::newRow("right after help") << 21 << "aq#"
                                      << ""
                                      << "right-after-help";
    // In 31 one wrong letter among the right ones is enough for right-after-help.
    QTest::newRow("31 right after help") << 31 << "qaueso#"
                                         << ""
                                         << "right-after-help";
    QTest::newRow("revealed") << 21 << "aaa#"
                              << ""
                              << "revealed";
    QTest::newRow("25 revealed") << 25 << "aaaH"
                                 << ""
                                 << "revealed";
    QTest::newRow("left by menu") << 21 << ""
                                  << "menu"
                                  << "left";
    QTest::newRow("left by child") << 21 << "a"
                                   << "child"
                                   << "left";
    QTest::newRow("left by activity") << 23 << "aa"
                                      << "activity"
                                      << "left";
    QTest::newRow("left by exit") << 31 << "que"
                                  << "exit"
                                  << "left";
    // A presentation item left by reset counts as seen rather than left.
    QTest::newRow("seen") << 20 << "q"
                          << "menu"
                          << "seen";
}

void EngineTest::everyEndingHasItsOutcome()
{
    QFETCH(int, activity);
    QFETCH(QString, events);
    QFETCH(QString, ending);
    QFETCH(QString, outcome);
    m_source->script = {m_queso, m_queja};
    m_engine->start(activity);
    send(events);
    // Both "menu" and "exit" call reset, because the window uses reset in both cases.
    if (ending == "menu" || ending == "exit")
        m_engine->reset();
    else if (ending == "child")
        m_engine->closeItem();
    else if (ending == "activity")
        m_engine->start(20);
    // Polled because some endings, such as 25's hands, come through the next-item timer.
    QTRY_VERIFY(m_ended->count() >= 1);
    const ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.outcome(ActivityCode::isPresentation(result.activity)), outcome);
}

// Each row sets a hold and the events that end the item; the next item must wait for the hold, and
// in 25 for at least the 500 ms pause as well.
void EngineTest::revealedWordStaysForTheHold_data()
{
    QTest::addColumn<int>("activity");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("holdMs");

    QTest::newRow("video fails at once") << 21 << "aaa!" << 400;
    QTest::newRow("short video") << 21 << "aaa#" << 400;
    QTest::newRow("right answer, short video") << 23 << "q#" << 400;
    QTest::newRow("31 revealed, video fails") << 31 << "qaaa!" << 400;
    QTest::newRow("25 hands end at once") << 25 << "aaaH" << 900;
    // A 100 ms hold in 25 still waits the full 500 ms pause: max(100, 500) = 500.
    QTest::newRow("hold shorter than the pause") << 25 << "qH" << 100;
}

void EngineTest::revealedWordStaysForTheHold()
{
    QFETCH(int, activity);
    QFETCH(QString, events);
    QFETCH(int, holdMs);
    m_settings->childSupports.revealHold = holdMs;
    if (events.endsWith('!'))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Video could not be played"));
    m_source->script = {m_queso, m_queja};
    m_engine->start(activity);
    // Started just before the events, so the elapsed time covers the whole wait from the item's
    // end.
    QElapsedTimer clock;
    clock.start();
    send(events);
    // The answer is still there, and no key takes it away.
    QCOMPARE(m_engine->currentWord()->id, m_queso);
    QCOMPARE(wait(), ActivityEngine::Wait::Feedback);
    QVERIFY(!m_engine->acceptsLetters());
    QVERIFY(m_engine->nextItemTimer()->isActive());
    // The hands add their short pause; a video's end only waits out the hold.
    const int expected
        = activity == 25 ? qMax(holdMs, int(ActivityEngine::nextItemDelayMs)) : holdMs;
    QVERIFY(m_engine->nextItemTimer()->interval() <= expected);
    // Allows up to 100 ms less than expected, since part of the hold may already have passed while
    // the video played.
    QVERIFY(m_engine->nextItemTimer()->interval() >= expected - 100);
    // A key during the hold keeps the revealed word on screen.
    send("q");
    QCOMPARE(m_engine->currentWord()->id, m_queso);
    QTRY_COMPARE(m_engine->currentWord()->id, m_queja);
    // 20 ms of slack for timer precision.
    QVERIFY(clock.elapsed() >= expected - 20);
    QCOMPARE(m_ended->count(), 1);
}

// The child's sign and lips speeds, mirroring and repeat count reach the stage, and the result
// records the speed of the video actually used.
void EngineTest::videoSpeedMirrorAndRepeatsReachTheStage()
{
    m_settings->childSupports.signSpeed = 50;
    m_settings->childSupports.lipsSpeed = 75;
    m_settings->childSupports.mirrorSign = true;
    m_settings->childSupports.videoRepeats = 2;
    m_source->script = {m_queso, m_queja, m_queso};
    m_engine->start(21);
    send("q");
    // The first video line, the sign at 50% and mirrored; later counts look for this exact line.
    const QString sign = m_stage->with("video ").value(0);
    QVERIFY2(sign.endsWith("/queso-senas.avi 50% mirrored"), qPrintable(sign));
    QCOMPARE(m_stage->count("video "), 1);
    // The first end plays it again; the second brings the next item.
    send("#");
    QCOMPARE(m_stage->count(sign), 2);
    QCOMPARE(wait(), ActivityEngine::Wait::Video);
    QCOMPARE(m_engine->currentWord()->id, m_queso);
    send("#");
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    ItemResult result = m_ended->at(0).at(0).value<ItemResult>();
    QCOMPARE(result.signSpeed, 50);
    // This item played no lips video, so lipsSpeed stays 0.
    QCOMPARE(result.lipsSpeed, 0);

    // Lips are never mirrored; a failed play is not repeated.
    m_stage->calls.clear();
    // Starting 23 ends the open item and draws the next scripted word, queso again.
    m_engine->start(23);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Video could not be played"));
    send("q!");
    QCOMPARE(m_stage->count("video "), 1);
    QVERIFY(m_stage->with("video ").last().endsWith("/queso-labios.avi 75%"));
    // The last entry is the lips item just ended by the failure.
    result = m_ended->last().at(0).value<ItemResult>();
    QCOMPARE(result.lipsSpeed, 75);

    // A presentation repeats its video too.
    m_stage->calls.clear();
    // With order vwi the presentation plays the sign first.
    m_settings->order = "vwi";
    m_engine->start(20);
    send("q#");
    QCOMPARE(m_stage->count(sign), 2);
    // After the second play, a further end starts no third play.
    send("#");
    QCOMPARE(m_stage->count("video "), 2);
}

void EngineTest::handsFollowTheChildsPace_data()
{
    QTest::addColumn<int>("pace");
    QTest::newRow("400 ms") << 400;
    QTest::newRow("2000 ms") << 2000;
}

// Uses a local engine without init's 10 ms interval, so the child's handsPace sets the frame
// interval, the flus line's pace and the watchdog: for 400 ms and five frames, 5 × 400 +
// sequenceGraceMs.
void EngineTest::handsFollowTheChildsPace()
{
    QFETCH(int, pace);
    m_settings->childSupports.handsPace = pace;
    m_settings->switches["use-flus"] = true;
    ActivityEngine engine(m_stage, m_settings, m_source);
    m_source->script = {m_queso, m_queja};
    engine.start(24);
    // Made after start, so only the item closed by reset below is counted.
    QSignalSpy ended(&engine, &ActivityEngine::itemEnded);
    engine.letterKey("q");
    QCOMPARE(m_stage->handInterval, pace);
    QVERIFY(m_stage->with("flus ").last().endsWith(QString(" %1").arg(pace)));
    QCOMPARE(engine.handsWatchdog()->interval(),
             int(m_stage->handFrames.size()) * pace + ActivityEngine::sequenceGraceMs);
    engine.reset();
    QCOMPARE(ended.count(), 1);
    QCOMPARE(ended.at(0).at(0).value<ItemResult>().handsPace, pace);
}

// Return shows the arrow only from letters typed in the current item; on a fresh item it hides the
// arrow and shows none.
void EngineTest::returnPointsOnlyFromKeysOfThisItem()
{
    m_source->script = {m_queso, m_queja, m_queso};
    m_engine->start(31);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Video could not be played"));
    // A wrong letter points at "U"; three of them reveal the word.
    send("qaaa!");
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    m_stage->calls.clear();
    // The "q" typed for queso must not make Return point from queja's first letter.
    send(">");
    QCOMPARE(m_stage->count("arrow "), 0);
    QVERIFY(m_stage->calls.contains("hideArrow"));
    // After a right "q" the arrow points from Q to the U that comes next.
    send("q>");
    QCOMPARE(m_stage->with("arrow ").last(), QString("arrow right"));
    QCOMPARE(m_engine->expectedText(), QString("U"));
}

// -1 skips start; 14 and 26 are started but, as rows, fall outside the activities that answer
// keys.
void EngineTest::keysOutsideTheActivitiesAnswerNothing_data()
{
    QTest::addColumn<int>("activity");

    QTest::newRow("none started yet") << -1;
    QTest::newRow("the stories' menu") << 14;
    QTest::newRow("no such activity") << 26;
}

// Only the activities 20 to 31 have a family to answer a key; elsewhere a key shows nothing,
// draws nothing and records nothing.
void EngineTest::keysOutsideTheActivitiesAnswerNothing()
{
    QFETCH(int, activity);
    if (activity >= 0)
        m_engine->start(activity);
    send("q>_~#H");
    // repeat with nothing to repeat gives exactly one warning and draws nothing.
    m_engine->repeat();
    for (const char *shown : {"word ", "letter ", "append ", "bottom ", "picture ", "video ",
                              "hands ", "feedback ", "arrow ", "hint"})
        QCOMPARE(m_stage->count(shown), 0);
    QCOMPARE(m_stage->count("warning no repeat"), 1);
    QVERIFY(!m_engine->currentWord());
    QVERIFY(!m_engine->shownWord());
    QCOMPARE(wait(), ActivityEngine::Wait::None);
    QCOMPARE(m_ended->count(), 0);
}

// Stories 1 and 5 open at page 1 with their page counts 8 and 10; story 6 shows nothing.
void EngineTest::storyOpensAtItsFirstPageAndAsksNothing_data()
{
    QTest::addColumn<int>("story");
    QTest::addColumn<QString>("shown");

    QTest::newRow("first story") << 1 << "story /stories/ 1 8";
    QTest::newRow("last fable") << 5 << "story /stories/ 5 10";
    QTest::newRow("no such story") << 6 << "";
}

// A story opened over a question ends its item, and then nothing is drawn or judged.
void EngineTest::storyOpensAtItsFirstPageAndAsksNothing()
{
    QFETCH(int, story);
    QFETCH(QString, shown);
    // An open question item, so opening the story has an item to end.
    m_engine->start(21);
    m_engine->openStory(story);
    QCOMPARE(m_ended->count(), 1);
    QCOMPARE(m_stage->with("story "), shown.isEmpty() ? QStringList() : QStringList {shown});
    // Only calls after the story's opening are checked for drawing or judging.
    const int calls = int(m_stage->calls.size());
    send("qa>_");
    for (const char *line : {"word ", "video ", "feedback ", "arrow ", "report "})
        QCOMPARE(m_stage->calls.mid(calls).filter(QRegularExpression(QString("^") + line)),
                 QStringList());
    QCOMPARE(m_ended->count(), 1);
    QCOMPARE(wait(), ActivityEngine::Wait::None);
}

// repeat after the previous word was removed warns and draws a new item instead, which still
// accepts answers.
void EngineTest::repeatAfterTheWordWasDeletedBringsAnItem()
{
    m_source->script = {m_queso, m_queja};
    m_engine->start(21);
    // Moves to queja, leaving queso as the word to repeat.
    m_engine->nextItem();
    QCOMPARE(m_engine->previousWordId(), m_queso);
    m_source->removeWord(m_queso);
    m_stage->calls.clear();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("word to repeat is gone"));
    m_engine->repeat();
    QVERIFY(m_engine->currentWord());
    QCOMPARE(m_engine->currentWord()->id, m_queja);
    QCOMPARE(m_stage->with("word ").last(), QString("word cooper min/q,min/u,min/e,min/j,min/a"));
    send("q");
    QCOMPARE(wait(), ActivityEngine::Wait::Video);
}

void EngineTest::wordWithoutPictureShowsNone()
{
    // The false argument adds quita without a picture.
    const int bare = m_source->addWord("quita", m_q, false);
    m_source->script = {m_queso, bare};
    m_engine->start(21);
    // queso's picture, shown before the answer.
    QVERIFY(m_stage->with("picture ").last().endsWith("queso.png"));
    send("q");
    m_stage->calls.clear();
    send("#");
    QCOMPARE(m_engine->currentWord()->id, bare);
    QCOMPARE(m_stage->count("picture "), 0);
    // The next item hides the old picture rather than leaving queso's on screen.
    QVERIFY(m_stage->calls.contains("hidePicture"));
}

QTEST_GUILESS_MAIN(EngineTest)
void EngineTest::lostServerIsSaidAndTheDrawTriedAgain()
{
    // The server is gone when the next item is drawn: no message box about empty selections,
    // the stage says why, and the draw comes again by itself once the server answers.
    m_source->script = {m_queso, m_queja};
    // A question activity draws queso at once, before the source goes offline.
    m_engine->start(21);
    QVERIFY(m_engine->currentWord());
    // Upper-case "Q" answers like "q", and the video's end moves on to queja while still online.
    send("Q#");
    m_source->offline = true;
    m_stage->calls.clear();
    // The draw fails while offline: the stage shows the offline warning, no report about empty
    // selections, and the retry timer starts.
    m_engine->nextItem();
    QVERIFY(m_stage->calls.contains("warning offline"));
    QVERIFY(!m_stage->calls.contains("report no words"));
    QVERIFY(!m_engine->currentWord());
    QVERIFY(m_engine->offlineTimer()->isActive());
    // Keys meanwhile do not stop the retries.
    send("Q");
    QVERIFY(m_engine->offlineTimer()->isActive());
    m_source->offline = false;
    // The wait allows one retry interval plus 2000 ms for the draw to come back.
    QTRY_VERIFY_WITH_TIMEOUT(m_engine->currentWord(), ActivityEngine::offlineRetryMs + 2000);
    QVERIFY(m_stage->calls.contains("hideWarnings"));
    QVERIFY(!m_engine->offlineTimer()->isActive());
    // A presentation says the same when the typed letter's word cannot be drawn.
    m_engine->start(20);
    // Going offline after the presentation started, so the typed letter's draw is the one that
    // fails.
    m_source->offline = true;
    m_stage->calls.clear();
    send("Q");
    QVERIFY(m_stage->calls.contains("warning offline"));
    // A presentation shows the warning but starts no retry timer.
    QVERIFY(!m_engine->offlineTimer()->isActive());
}

#include "tst_engine.moc"
