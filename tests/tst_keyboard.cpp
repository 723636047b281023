/*
 * Tests the keyboard layer in two ways: pure checks of KeyboardManager and LetterRules driven by
 * QTest data tables, and end-to-end checks that send key events to a MainWindow held by an
 * ActivityWindow fixture and read its state through MainWindowTestAccess. Each window test builds
 * a fresh fixture, most of them through openWith, which seeds the letters Q and A and the word
 * queso before opening. cleanup deletes the fixture after every test function, so no window state
 * carries from one test to the next. The window tests send key releases and then check the typed
 * letter, the wrong-answer count, whether keys are enabled and which widgets are visible.
 */
#include "activities/letterrules.h"
#include "activitymedia.h"
#include "activitywindow.h"
#include "data/letter.h"
#include "data/word.h"
#include "dialogs/inputdialog.h"
#include "keyboard/keyboardmanager.h"
#include "widgets/imagewidget.h"
#include "widgets/sequencewidget.h"
#include "widgets/videoplayer.h"

#include <QLabel>
#include <QTest>

// Where letter keys lie on a Spanish keyboard, and how the main window takes keys.
class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void directionPointsFromPressedToTargetKey_data();
    void directionPointsFromPressedToTargetKey();
    void letterKeysDependOnDigraphSwitches_data();
    void letterKeysDependOnDigraphSwitches();
    void letterOfAKeyLeadsBackToThatKey_data();
    void letterOfAKeyLeadsBackToThatKey();

    void letterWithModifierDoesNothing();
    void capsLockLetterCountsAsTheLetter();
    void nTildeAnswersItsLetter();
    void commaIsChOnlyWithItsSwitch();
    void digitClearsTheStageAndHidesWarnings();
    void lettersWaitWhileHandsPlay();
    void presentationRefusesLettersOutsideTheStrictSelection();
    void escapeDuringOpeningVideosOpensTheUserChooser();
    void escapeWhileCreditsShowCloses();
    void spaceDoesNothingWhileWordIsHidden();
    void returnWhileAnswerIsRevealedKeepsTheWait();
    void otherKeysWhileHandsSpellKeepTheWait();

private:
    // Builds the fixture with the letters Q and A and the word queso, opens it and starts the
    // given activity. It returns false if the fixture cannot be prepared or opened, so every
    // caller wraps it in QVERIFY.
    bool openWith(int activity);
    MainWindowTestAccess a() { return m_fixture->access(); }
    MainWindow *w() { return m_fixture->window; }

    // Created anew by each window test and deleted in cleanup, which also runs when a QVERIFY
    // fails partway through.
    ActivityWindow *m_fixture = nullptr;
    // Id of letter Q from the last openWith; the word queso and the letter switch both refer to
    // it.
    int m_q = 0;
};

// Runs after every test function, including the pure ones that never build a fixture. Resetting
// the pointer to null keeps the next test's delete from touching a freed object.
void KeyboardTest::cleanup()
{
    delete m_fixture;
    m_fixture = nullptr;
}

bool KeyboardTest::openWith(int activity)
{
    m_fixture = new ActivityWindow;
    // If the fixture cannot set up its data, the test fails here, before any window exists.
    if (!m_fixture->isReady())
        return false;
    // Only Q's id is kept, because the word and the letter switch refer to it; tests that need A's
    // id look it up again.
    m_q = m_fixture->addLetter("Q");
    m_fixture->addLetter("A");
    m_fixture->addWord("queso", m_q, "Q");
    // Stores the letter switch for the fixture's user, with Q's id as its value.
    TestDatabase::setSwitch("letter", m_q, m_fixture->userId());
    // The next item as soon as the answer's video ends, without the hold.
    TestDatabase::setSwitch("reveal-hold", 0, m_fixture->userId());
    if (!m_fixture->open())
        return false;
    // Passing 20 leaves the window in whatever activity opening put it in; every other activity
    // number is started explicitly.
    if (activity != 20)
        m_fixture->startActivity(activity);
    return true;
}

// Each row gives the key to reach, the key pressed and the expected direction code. The row names
// show that 1 means the same key, 2 the target is to the left, 3 to the right, 4 a row up and 5 a
// row down, while 0 means one of the two has no place.
void KeyboardTest::directionPointsFromPressedToTargetKey_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("direction");

    QTest::newRow("A left of S") << "A"
                                 << "S" << 2;
    QTest::newRow("P a row up from A") << "P"
                                       << "A" << 4;
    QTest::newRow("Z a row down from Q") << "Z"
                                         << "Q" << 5;
    // Ñ sits right of L on the Spanish layout, so the code is 3. The next row shows that small ñ
    // finds it too, unlike small a further down.
    QTest::newRow("Ñ right of L") << "Ñ"
                                  << "L" << 3;
    QTest::newRow("small ñ right of L") << "ñ"
                                        << "L" << 3;
    QTest::newRow("same key") << "B"
                              << "B" << 1;
    // The digraphs ride on punctuation keys: CH on the comma, right of M (3), and LL on the
    // period, a row below K (5).
    QTest::newRow("CH on the comma, right of M") << "CH"
                                                 << "M" << 3;
    QTest::newRow("LL on the period, below K") << "LL"
                                               << "K" << 5;
    // Z lies both left of P and a row below it; the expected 5 rather than 2 shows that a row
    // difference wins over a column difference.
    QTest::newRow("rows before columns") << "Z"
                                         << "P" << 5;
    // Small a gets 0 even though S is a real key, so apart from ñ only capital names are placed.
    QTest::newRow("lower case has no key") << "a"
                                           << "S" << 0;
    QTest::newRow("cedilla has no place") << "Ç"
                                          << "A" << 0;
    // The digit row counts as a row above the letters, so 1 from Q is "up" (4).
    QTest::newRow("digit row above letters") << "1"
                                             << "Q" << 4;
    QTest::newRow("nothing pressed") << "Q"
                                     << "" << 0;
}

// A fresh KeyboardManager for each row; keyDirection needs neither a window nor a database.
void KeyboardTest::directionPointsFromPressedToTargetKey()
{
    QFETCH(QString, target);
    QFETCH(QString, pressed);
    QFETCH(int, direction);
    KeyboardManager keyboard;
    QCOMPARE(keyboard.keyDirection(target, pressed), direction);
}

// Unlike keyDirection, isLetterKey takes the typed text. Small letters, ñ and ç count, while
// capitals, digits, empty text and two characters do not. The comma counts only with the CH switch
// and the period only with the LL switch.
void KeyboardTest::letterKeysDependOnDigraphSwitches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("useCh");
    QTest::addColumn<bool>("useLl");
    QTest::addColumn<bool>("letter");

    QTest::newRow("small letter") << "q" << false << false << true;
    // isLetterKey itself rejects capital text; the window still takes a capital Q typed with caps
    // lock, as capsLockLetterCountsAsTheLetter shows.
    QTest::newRow("capital") << "Q" << false << false << false;
    QTest::newRow("n with tilde") << "ñ" << false << false << true;
    QTest::newRow("c with cedilla") << "ç" << false << false << true;
    QTest::newRow("comma with ch") << "," << true << false << true;
    QTest::newRow("comma with only ll") << "," << false << true << false;
    QTest::newRow("period with only ll") << "." << false << true << true;
    QTest::newRow("digit") << "7" << true << true << false;
    QTest::newRow("empty") << "" << true << true << false;
    // Typing "ch" as two characters is not a key; the CH digraph is reachable only through the
    // comma.
    QTest::newRow("two characters") << "ch" << true << true << false;
}

void KeyboardTest::letterKeysDependOnDigraphSwitches()
{
    QFETCH(QString, text);
    QFETCH(bool, useCh);
    QFETCH(bool, useLl);
    QFETCH(bool, letter);
    KeyboardManager keyboard;
    QCOMPARE(keyboard.isLetterKey(text, useCh, useLl), letter);
}

// Pairs the text a key produces with its Qt key code, including the comma and period that stand
// for CH and LL.
void KeyboardTest::letterOfAKeyLeadsBackToThatKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");

    QTest::newRow("letter") << "q" << int(Qt::Key_Q);
    QTest::newRow("n with tilde") << "ñ" << int(Qt::Key_Ntilde);
    QTest::newRow("c with cedilla") << "ç" << int(Qt::Key_cedilla);
    QTest::newRow("comma is ch") << "," << int(Qt::Key_Comma);
    QTest::newRow("period is ll") << "." << int(Qt::Key_Period);
}

// The letter a key stands for, named as the letter list names it, is found at that key again:
// the arrow measures from the key the child really pressed.
void KeyboardTest::letterOfAKeyLeadsBackToThatKey()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    // {true, true} turns both digraph switches on, so the comma and the period map to letters.
    // toUpper brings the name to the capital form used for letters throughout these tests (Q, Ñ,
    // CH, LL).
    const QString letter = LetterRules::letterOfKey(text, {true, true}).toUpper();
    QCOMPARE(KeyboardManager().keyForLetter(letter), key);
}

void KeyboardTest::letterWithModifierDoesNothing()
{
    QVERIFY(openWith(21));
    // A letter with Shift or Control is ignored outright: no letter is recorded, no miss is
    // counted, keys stay on and the word picture stays up.
    QTest::keyRelease(w(), 'q', Qt::ShiftModifier);
    QTest::keyRelease(w(), 'a', Qt::ControlModifier);
    QVERIFY(!a().typedLetter());
    QCOMPARE(a().wrongCount(), 0);
    QVERIFY(a().keysEnabled());
    QVERIFY(a().wordImage()->isVisible());
}

void KeyboardTest::capsLockLetterCountsAsTheLetter()
{
    QVERIFY(openWith(21));
    // Sending key code Q together with the text "Q" and no modifier reproduces caps lock: the text
    // is already a capital.
    QTest::sendKeyEvent(QTest::Release, w(), Qt::Key_Q, QStringLiteral("Q"), Qt::NoModifier);
    QCOMPARE(a().typedLetter()->name, QString("Q"));
    // The right letter for queso disables the keys while the answer is shown.
    QVERIFY(!a().keysEnabled());
}

void KeyboardTest::nTildeAnswersItsLetter()
{
    // Builds its own fixture instead of using openWith, so that the only word is ñu, which starts
    // with Ñ.
    m_fixture = new ActivityWindow;
    QVERIFY(m_fixture->isReady());
    const int n = m_fixture->addLetter("Ñ");
    m_fixture->addLetter("A");
    m_fixture->addWord("ñu", n, "Ñ");
    QVERIFY(m_fixture->open());
    m_fixture->startActivity(21);
    QCOMPARE(a().currentWord()->name, QString("ñu"));
    QTest::sendKeyEvent(QTest::Release, w(), Qt::Key_A, QStringLiteral("a"), Qt::NoModifier);
    // The wrong A counts one miss. The arrow shows the rightward picture, because Ñ lies right of
    // A on the same row. Comparing centre colours is enough to tell which arrow picture was
    // loaded.
    QCOMPARE(a().wrongCount(), 1);
    QCOMPARE(ActivityMedia::centreColour(a().orientationLabel()->pixmap()),
             ActivityMedia::colourOf("system/ui/derecha.png"));
    QTest::sendKeyEvent(QTest::Release, w(), Qt::Key_Ntilde, QStringLiteral("ñ"), Qt::NoModifier);
    QCOMPARE(a().typedLetter()->name, QString("Ñ"));
    // After the right key the miss count reads 0 and keys are disabled, as with any correct
    // answer.
    QCOMPARE(a().wrongCount(), 0);
    QVERIFY(!a().keysEnabled());
}

void KeyboardTest::commaIsChOnlyWithItsSwitch()
{
    QVERIFY(openWith(20));
    // CH is added after the window opened, yet the later comma finds it, so letters are looked up
    // when the key arrives.
    m_fixture->addLetter("CH");
    QTest::keyRelease(w(), 'q');
    QVERIFY(a().wordImage()->isVisible());
    // Without the CH switch the comma is not a letter. It still hides the word picture, but Q
    // stays the typed letter and no warning appears.
    QTest::keyRelease(w(), ',');
    QVERIFY(!a().wordImage()->isVisible());
    QCOMPARE(a().typedLetter()->name, QString("Q"));
    QVERIFY(!a().noWordsWarning()->isVisible());

    // Turning use-ch on while the window runs makes the very next comma count as CH.
    m_fixture->setSwitch("use-ch", 1);
    QTest::keyRelease(w(), ',');
    QCOMPARE(a().typedLetter()->name, QString("CH"));
    // CH has no word: the presentation says so.
    QVERIFY(a().noWordsWarning()->isVisible());
}

void KeyboardTest::digitClearsTheStageAndHidesWarnings()
{
    QVERIFY(openWith(21));
    // The warning is shown by hand, so the digit's effect on it can be checked without causing the
    // warning for real.
    a().noRepeatWarning()->show();
    QVERIFY(a().feedbackLabel()->isHidden());
    QTest::keyRelease(w(), 'a');
    QVERIFY(a().feedbackLabel()->isVisible());
    // The wrong a above put up feedback; the digit takes the feedback and the warning away.
    QTest::keyRelease(w(), '7');
    QVERIFY(!a().feedbackLabel()->isVisible());
    QVERIFY(!a().noRepeatWarning()->isVisible());
    // The item stays: only what the answer showed is cleared.
    QVERIFY(a().wordImage()->isVisible());
    // The miss from the wrong a stays counted: the digit clears the display, not the attempt.
    QCOMPARE(a().wrongCount(), 1);
}

void KeyboardTest::lettersWaitWhileHandsPlay()
{
    // Activity 24: the hands spell the presented word; a letter meanwhile brings no word.
    QVERIFY(openWith(24));
    QTest::keyRelease(w(), 'q');
    // q starts the hands spelling queso. Until they stop, a later letter brings no new word and no
    // warning, and Q stays the typed letter.
    QVERIFY(!a().handSequence()->isStopped());
    const Word::Word *shown = a().shownWord();
    QTest::keyRelease(w(), 'a');
    QCOMPARE(a().shownWord(), shown);
    QCOMPARE(a().typedLetter()->name, QString("Q"));
    QVERIFY(!a().noWordsWarning()->isVisible());
    // QTRY spins the event loop until the sequence stops on its own; after that, a is taken
    // normally.
    QTRY_VERIFY(a().handSequence()->isStopped());
    QTest::keyRelease(w(), 'a');
    QCOMPARE(a().typedLetter()->name, QString("A"));
}

void KeyboardTest::presentationRefusesLettersOutsideTheStrictSelection()
{
    QVERIFY(openWith(20));
    // Looks A's id up in the database, because openWith kept only Q's.
    const int a_ = TestDatabase::scalar("SELECT id FROM letter WHERE name = 'A'").toInt();
    m_fixture->addWord("agua", a_, "A");
    QTest::keyRelease(w(), 'a');
    QCOMPARE(a().shownWord()->name, QString("agua"));

    // With strict-filter-show on, A falls outside the selection (the letter switch from openWith
    // names only Q). So a brings the no-words warning and hides the picture, while q still brings
    // queso.
    m_fixture->setSwitch("strict-filter-show", 1);
    QTest::keyRelease(w(), 'a');
    QVERIFY(a().noWordsWarning()->isVisible());
    QVERIFY(!a().wordImage()->isVisible());
    QTest::keyRelease(w(), 'q');
    QCOMPARE(a().shownWord()->name, QString("queso"));
}

void KeyboardTest::escapeDuringOpeningVideosOpensTheUserChooser()
{
    m_fixture = new ActivityWindow;
    QVERIFY(m_fixture->isReady());
    // The fixture prepares only the data here. The window is built directly, so that its opening
    // videos are still running when Escape arrives.
    MainWindow::databaseFailureHandler = nullptr;
    m_fixture->window = new MainWindow;
    QVERIFY(a().splashActive());
    // Escape ends the opening videos at once and hands over to the user chooser.
    QTest::keyRelease(w(), Qt::Key_Escape);
    QVERIFY(!a().splashActive());
    QVERIFY(a().inputDialog()->isVisible());
    QVERIFY(!a().splashPlayer()->isVisible());
    a().inputDialog()->hide();
}

void KeyboardTest::escapeWhileCreditsShowCloses()
{
    QVERIFY(openWith(21));
    // The first Escape leaves the window open. Once exiting is set, as it is while the credits
    // show (see closeShowsCreditsThenCloses in the main window tests), Escape closes it.
    QTest::keyRelease(w(), Qt::Key_Escape);
    QVERIFY(w()->isVisible());
    a().exiting() = true;
    QTest::keyRelease(w(), Qt::Key_Escape);
    QVERIFY(!w()->isVisible());
}

void KeyboardTest::spaceDoesNothingWhileWordIsHidden()
{
    QVERIFY(openWith(20));
    // stop-motion turns the presentation into steps; after q a step is pending and each Space
    // moves on by one.
    m_fixture->setUserSetting("stop-motion", 1);
    QTest::keyRelease(w(), 'q');
    QVERIFY(a().stepPending());
    // While the word is hidden, Space is ignored and the index stays at 1. Once the word is shown
    // again, the same key moves it to 2.
    a().engineState().wordHidden() = true;
    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(a().stepIndex(), 1);
    a().engineState().wordHidden() = false;
    QTest::keyRelease(w(), Qt::Key_Space);
    QCOMPARE(a().stepIndex(), 2);
}

void KeyboardTest::returnWhileAnswerIsRevealedKeepsTheWait()
{
    QVERIFY(openWith(31));
    // U, E, S and O are added so that every letter of queso is known to activity 31, which the
    // menu tests show is writing a word.
    for (const char *name : {"U", "E", "S", "O"})
        m_fixture->addLetter(name);
    // Iterating a QByteArray stops at its size (5 here), so the terminating zero is never sent.
    for (char c : QByteArray("queso"))
        QTest::keyRelease(w(), c);
    QVERIFY(!a().keysEnabled());
    // Return during the reveal neither counts a miss nor turns the keys back on.
    QTest::keyRelease(w(), Qt::Key_Return);
    QCOMPARE(a().wrongCount(), 0);
    QVERIFY(!a().keysEnabled());
    const Word::Word *revealed = a().currentWord();
    // Emitting finished by hand ends the answer's video. With reveal-hold set to 0 in openWith,
    // the next word follows at once and keys come back.
    emit a().videoPlayer()->finished();
    QVERIFY(a().currentWord() != revealed);
    QVERIFY(a().keysEnabled());
}

void KeyboardTest::otherKeysWhileHandsSpellKeepTheWait()
{
    // In activity 25 the right letter q sets the hands spelling. A digit and Shift must not stop
    // them, and the next word arrives only after they end, within 15 s.
    QVERIFY(openWith(25));
    const Word::Word *first = a().currentWord();
    QTest::keyRelease(w(), 'q');
    QVERIFY(!a().handSequence()->isStopped());
    QTest::keyRelease(w(), '7');
    QTest::keyRelease(w(), Qt::Key_Shift);
    QVERIFY(!a().handSequence()->isStopped());
    QVERIFY(a().handSequence()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(a().currentWord() != first, 15000);
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
