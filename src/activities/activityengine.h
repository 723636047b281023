#pragma once

#include "activities/letterrules.h"
#include "activities/stage.h"
#include "data/itemresult.h"
#include "data/supports.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class ActivityFamily;
class ActivitySettings;
class ItemSource;
class KeyboardManager;
class LetterQuestionFamily;
class PresentationFamily;
class QuestionFamily;
class StoryFamily;
class WordWritingFamily;

namespace Letter {
class Letter;
}
namespace Word {
class Word;
}

// The activities 20 to 31 and the stories: takes the inputs, holds the one wait and the record
// of the item on stage, and drives the family of the running activity (presentations, letter
// questions, word writing, stories), which draws, judges and presents. It tells a Stage what
// to show and knows nothing of widgets.
class ActivityEngine : public QObject
{
    Q_OBJECT

public:
    // What the engine waits for; every wait has an end that always comes.
    enum class Wait {
        None, // a letter (or, in a presentation, a letter or nothing)
        Step, // the space key for the next step of a presentation
        Build, // the space key for the next letter of a word built letter by letter
        Video, // the end of the revealed word's video (and its repeats), then the next item
        Hands, // the end of the hand sequence (or its watchdog)
        Feedback, // the short pause before the next item, and the rest of the reveal hold
    };

    // The pace of the hand and "Flus" sequences, and the pause before the next item.
    static constexpr int sequenceIntervalMs = 800;
    static constexpr int nextItemDelayMs = 500;
    // Added to the length of a sequence before its wait gives up.
    static constexpr int sequenceGraceMs = 2000;
    // How often a draw that could not reach the server is tried again.
    static constexpr int offlineRetryMs = 3000;

    ActivityEngine(Stage *stage, ActivitySettings *settings, ItemSource *source,
                   QObject *parent = nullptr);
    ~ActivityEngine() override;

    // Tests use a shorter pace, and a scripted random. Without it the pace is the child's.
    void setSequenceInterval(int ms) { m_sequenceInterval = ms; }
    int sequenceInterval() const
    {
        return m_sequenceInterval > 0 ? m_sequenceInterval : m_supports.handsPace;
    }
    const Supports &supports() const { return m_supports; }
    void setRandom(std::function<int(int, int)> random) { m_random = std::move(random); }

    // Inputs.
    void start(int activity);
    // Reading: story 1 to 5 opens at its first page.
    void openStory(int story);
    // The screen is reset (a menu was chosen, the program exits): the item ends, nothing waits.
    void reset();
    // A teacher's window takes over (the user chooser, the administrator): the item on screen
    // ends now, in the record of the child who saw it, not of whoever logs in next.
    void closeItem();
    // The typed text is a letter of the language (',' is "ch" where "ch" is one letter).
    bool isLetterKey(const QString &text) const;
    void letterKey(const QString &text);
    // A key that is no letter: clears what the last answer showed.
    void otherKey();
    void space();
    void submit();
    void repeat();
    void toggleWord(bool hide);
    void nextItem();
    void mediaFinished();
    // What the window's named slots reach: single steps on the word of the item.
    void answerTypedLetter();
    void presentItem();
    void revealWord();
    void showBottomLetter();
    void showItemPicture();
    void playItemVideo(bool lips);
    void playItemHands();
    void playItemFlus();
    void showHandPicture();
    void hideItemLetter(int position);
    void showWordStep();
    void showVideoStep();
    void mediaFailed();
    void handsFrame();
    void handsFinished();

    // State, for the window and tests.
    int activity() const { return m_activity; }
    Wait wait() const { return m_wait; }
    bool acceptsLetters() const;
    // The word the item is about: the presented one, or the question's.
    const Word::Word *itemWord() const;
    const Letter::Letter *currentLetter() const { return m_letter.get(); }
    const Word::Word *currentWord() const { return m_word.get(); }
    const Word::Word *shownWord() const { return m_shown.get(); }
    const Letter::Letter *typedLetter() const { return m_typed.get(); }
    int previousWordId() const { return m_previousWordId; }
    bool repeatAvailable() const { return m_repeatAvailable; }
    bool wordHidden() const { return m_wordHidden; }
    int stepIndex() const;
    int stepCount() const;
    int wrongCount() const;
    QString expectedText() const;
    QString typedText() const;
    int typedIndex() const;
    const QTimer *nextItemTimer() const { return &m_nextTimer; }
    const QTimer *handsWatchdog() const { return &m_handsWatchdog; }
    const QTimer *offlineTimer() const { return &m_offlineTimer; }

signals:
    void itemEnded(const ItemResult &result);

private:
    // Tests set up situations directly.
    friend class ActivityEngineTestAccess;
    // The families work on the item the engine holds, through the helpers below.
    friend class PresentationFamily;
    friend class QuestionFamily;
    friend class LetterQuestionFamily;
    friend class WordWritingFamily;
    friend class StoryFamily;

    LetterRules::Digraphs digraphs() const;
    LetterRules::Lettering lettering() const;
    int random(int low, int high);
    // The family of the activity; questions also draw and reveal where no question runs, as
    // the window's named slots may ask.
    void chooseFamily(int activity);
    QuestionFamily *questions() const;

    // Items.
    void beginItem(const Word::Word &word, const Letter::Letter *letter);
    void endItem();
    void noteMedia(const QString &kind);
    // A draw found nothing because the server cannot be reached: says so and tries again.
    bool waitForServer();
    // After the reveal's video or hands: the next item once the answer has stayed long enough.
    void nextAfterHold(int atLeastMs);

    // What a new key clears before it is judged.
    void clearForKey();
    // Everything an answer showed goes: the picture, hand, arrow and word.
    void clearShown();
    void stopWaits();

    // Shown things.
    void showWord(const Word::Word &word, Stage::Font font);
    void hideLetter(const Word::Word &word, int position);
    void showPicture(const Word::Word &word);
    void playVideo(const QString &path, const QString &kind, bool hint = false);
    void playHands(const Word::Word &word);
    void playFlus(const Word::Word &word);

    Stage *m_stage;
    ActivitySettings *m_settings;
    ItemSource *m_source;
    KeyboardManager *m_keyboard;
    std::function<int(int, int)> m_random;
    int m_sequenceInterval = 0;
    // Read when an item begins: the teacher may change them between two items.
    Supports m_supports;
    QTimer m_nextTimer;
    QTimer m_handsWatchdog;
    QTimer m_offlineTimer;

    int m_activity = -1;
    Wait m_wait = Wait::None;
    std::unique_ptr<PresentationFamily> m_presentations;
    std::unique_ptr<LetterQuestionFamily> m_letterQuestions;
    std::unique_ptr<WordWritingFamily> m_wordWriting;
    std::unique_ptr<StoryFamily> m_stories;
    // The running activity's family, none outside the activities; the question one, if it is.
    ActivityFamily *m_family = nullptr;
    QuestionFamily *m_question = nullptr;

    // The question item, the presented (or revealed) word and the last letter typed. Held by
    // value: the lists they are drawn from are shared with the administration window.
    std::shared_ptr<Letter::Letter> m_letter;
    std::shared_ptr<Word::Word> m_word;
    std::shared_ptr<Word::Word> m_shown;
    std::shared_ptr<Letter::Letter> m_shownLetter;
    std::shared_ptr<Letter::Letter> m_typed;
    // Typed during the current item; the arrow never points from a key of an earlier one.
    bool m_typedThisItem = false;
    int m_previousLetterId = 0;
    int m_previousWordId = 0;
    bool m_repeatAvailable = false;
    bool m_wordHidden = false;

    bool m_handsPlaying = false;
    // Letter boxes of the shown word are drawn: the highlight has somewhere to go.
    bool m_wordDrawn = false;
    int m_highlightUnit = -1;

    // The item on stage, for its result.
    bool m_itemOpen = false;
    ItemResult m_result;
    QElapsedTimer m_clock;
    QElapsedTimer m_revealClock;
    QString m_videoPath;
    int m_videoSpeed = 100;
    bool m_videoMirrored = false;
    // A video of ours is on screen and its end is awaited: repeats, then the reveal's wait.
    bool m_videoPlaying = false;
    int m_videoPlays = 0;
    int m_videoRepeats = 1;
};
