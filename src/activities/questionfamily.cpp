/*
 * Runs the shared life of a question item. pickItem draws or recalls a letter and word, resets the
 * tries and hands over to presentItem, and the subclasses' answers end in correct or wrong. A
 * wrong answer counts against the child's triesBeforeReveal and brings the next hint from
 * giveHint. The last allowed wrong answer, like a correct one, reveals the word and sets a wait
 * through waitForReveal. The engine holds the item, results and waits; this class keeps only the
 * per-item wrong count.
 */
#include "questionfamily.h"

#include "activities/activityengine.h"
#include "activities/activitysources.h"
#include "keyboard/keyboardmanager.h"

#include <QDebug>

namespace {

// Letters without any word would make the draw endless; after this many tries the
// selection counts as empty.
constexpr int maxDrawTries = 500;

// Values other than 2 to 5 from the keyboard give no arrow.
Stage::Arrow arrowOf(int direction)
{
    switch (direction) {
    case 2:
        return Stage::Arrow::Left;
    case 3:
        return Stage::Arrow::Right;
    case 4:
        return Stage::Arrow::Up;
    case 5:
        return Stage::Arrow::Down;
    default:
        return Stage::Arrow::None;
    }
}

} // namespace

void QuestionFamily::start()
{
    pickItem(false);
}

void QuestionFamily::repeat()
{
    if (m_engine.m_previousWordId != 0)
        pickItem(true);
}

void QuestionFamily::handsEnded()
{
    m_engine.nextAfterHold(ActivityEngine::nextItemDelayMs);
}

bool QuestionFamily::drawItem()
{
    ActivityEngine &e = m_engine;
    DrawFilter filter;
    filter.userId = e.m_source->userId();
    filter.review = true;
    std::optional<Letter::Letter> letter;
    std::optional<Word::Word> word;
    // A failed letter draw also uses up a try, so the loop stops after 500 rounds even when no
    // letter is ever drawn.
    for (int tries = 0; tries < maxDrawTries && !word; ++tries) {
        letter = e.m_source->drawLetter(filter);
        if (letter)
            word = e.m_source->drawWord(*letter, filter);
    }
    if (!word)
        return false;
    e.m_letter = std::make_shared<Letter::Letter>(*letter);
    e.m_word = std::make_shared<Word::Word>(*word);
    // The word's letter pointer refers to the object owned by m_letter, so both are replaced
    // together.
    e.m_word->letter = e.m_letter.get();
    return true;
}

void QuestionFamily::pickItem(bool repeat)
{
    ActivityEngine &e = m_engine;
    e.m_stage->hideWord(true);
    e.stopWaits();
    // Before a new pick, the current item becomes the previous one, which repeat() later recalls.
    if (!repeat && e.m_word && e.m_letter) {
        e.m_previousWordId = e.m_word->id;
        e.m_previousLetterId = e.m_letter->id;
    }
    // Until the source is ready, the call only hides the word and stops the waits; the current
    // item stays.
    if (!e.m_source->isReady())
        return;
    e.endItem();
    e.m_offlineTimer.stop();
    if (!e.m_source->hasAvailable()) {
        if (!e.waitForServer())
            e.m_stage->reportNoWords();
        return;
    }

    bool drawn = false;
    if (repeat) {
        std::optional<Word::Word> word = e.m_source->wordById(e.m_previousWordId);
        std::optional<Letter::Letter> letter = e.m_source->letterById(e.m_previousLetterId);
        if (word && letter) {
            e.m_letter = std::make_shared<Letter::Letter>(*letter);
            e.m_word = std::make_shared<Word::Word>(*word);
            e.m_word->letter = e.m_letter.get();
            drawn = true;
        } else {
            // Deleted meanwhile in the administration window: a new item instead of none.
            qWarning() << "The word to repeat is gone; drawing another one";
        }
    }
    if (!drawn) {
        if (!drawItem()) {
            e.m_letter.reset();
            e.m_word.reset();
            if (!e.waitForServer())
                e.m_stage->reportNoWords();
            return;
        }
        // On the first item, or when a repeat fell back to a draw, the new item is itself what
        // repeat recalls.
        if (e.m_previousWordId == 0 || repeat) {
            e.m_previousWordId = e.m_word->id;
            e.m_previousLetterId = e.m_letter->id;
        }
    }

    e.m_repeatAvailable = true;
    // The tries restart with each item. The order follows: the hook, clearing, beginItem, and only
    // then the subclass's presentItem.
    m_wrongCount = 0;
    itemDrawn();
    e.clearForKey();
    e.m_stage->hideWord(true);
    e.beginItem(*e.m_word, e.m_letter.get());
    e.m_result.answered = false;
    presentItem();
}

void QuestionFamily::revealWord()
{
    ActivityEngine &e = m_engine;
    if (!e.m_word)
        return;
    e.m_shown = e.m_word;
    e.m_shownLetter = e.m_letter;
    e.showPicture(*e.m_word);
    e.m_stage->hideWord(true);
    e.showWord(*e.m_word, Stage::Font::Cooper);
    revealMedia();
}

bool QuestionFamily::countWrongAnswer()
{
    ++m_wrongCount;
    ++m_engine.m_result.wrongAnswers;
    // With triesBeforeReveal 3, the third wrong answer returns true; markRevealed resets only
    // m_wrongCount, not m_result.wrongAnswers.
    return m_wrongCount >= m_engine.m_supports.triesBeforeReveal;
}

void QuestionFamily::markRevealed()
{
    m_wrongCount = 0;
    m_engine.m_result.answered = true;
    m_engine.m_result.revealed = true;
}

void QuestionFamily::correct()
{
    ActivityEngine &e = m_engine;
    m_wrongCount = 0;
    e.m_result.answered = true;
    revealWord();
    e.m_stage->showFeedback(true, e.random(1, 3));
    e.m_stage->hideArrow();
    waitForReveal();
}

void QuestionFamily::wrong()
{
    ActivityEngine &e = m_engine;
    const bool revealing = countWrongAnswer();
    e.m_stage->showFeedback(false, e.random(1, 3));
    if (revealing) {
        markRevealed();
        e.m_stage->hideArrow();
        revealWord();
        waitForReveal();
    }
    // A hint is still asked for while revealing, and then giveHint keeps only the arrow.
    giveHint(hintTarget(), revealing);
}

void QuestionFamily::waitForReveal()
{
    ActivityEngine &e = m_engine;
    e.m_revealClock.start();
    e.m_wait = revealsWithHands() ? ActivityEngine::Wait::Hands : ActivityEngine::Wait::Video;
    // With no hands playing there is nothing to wait for, so the next item is scheduled at once.
    if (e.m_wait == ActivityEngine::Wait::Hands && !e.m_handsPlaying)
        e.nextAfterHold(ActivityEngine::nextItemDelayMs);
}

int QuestionFamily::usableHint(int hint) const
{
    // A first letter only helps a word being typed.
    return hint == Supports::FirstLetter ? int(Supports::Arrow) : hint;
}

void QuestionFamily::giveHint(const QString &target, bool revealing)
{
    ActivityEngine &e = m_engine;
    // The hint follows the item's total wrong answers, after the family swaps out hints it cannot
    // use.
    const int hint = usableHint(e.m_supports.hintAfter(e.m_result.wrongAnswers));
    // The revealed word is help enough; only the arrow stays beside it, as it always did.
    if (revealing) {
        if (hint == Supports::Arrow)
            showArrow(target);
        return;
    }
    // Only hints given outside a reveal are recorded in the result.
    if (hint != Supports::NoHint)
        e.m_result.hints << hint;
    if (hint != Supports::Arrow)
        e.m_stage->hideArrow();
    switch (hint) {
    case Supports::Arrow:
        showArrow(target);
        break;
    case Supports::HandShape:
        if (!target.isEmpty()) {
            // index -1 reads as the first character; without caseFolder, no "min/" folder is added
            // to the file name.
            int index = -1;
            e.m_stage->showHandPicture(e.m_settings->signsPath()
                                       + LetterRules::imageName(target, index, false, e.lettering())
                                       + QStringLiteral(".png"));
        }
        break;
    case Supports::SlowSign:
        if (e.m_word)
            e.playVideo(e.m_word->signPath(), QStringLiteral("sign"), true);
        break;
    case Supports::FirstLetter:
        showFirstLetter();
        break;
    default:
        break;
    }
}

void QuestionFamily::showArrow(const QString &target)
{
    ActivityEngine &e = m_engine;
    // Only a key typed for this item says where the wanted one lies.
    if (target.isEmpty() || !e.m_typed || !e.m_typedThisItem) {
        e.m_stage->hideArrow();
        return;
    }
    // keyDirection compares the wanted letter with the key just typed.
    e.m_stage->showArrow(arrowOf(e.m_keyboard->keyDirection(target, e.m_typed->name)));
}
