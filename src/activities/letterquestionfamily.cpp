/*
 * Runs the one-letter questions: kind() turns the engine's activity number into how the item is
 * shown and revealed, and every other method branches on it. presentItem hides the first letter
 * or, in activity 30, a random one whose answer it keeps in m_expected. answerLetter compares the
 * typed letter with hintTarget after LetterRules::answerForm and hands the result to the shared
 * correct/wrong path, which reveals the word through revealMedia.
 */
#include "letterquestionfamily.h"

#include "activities/activityengine.h"
#include "data/letter.h"
#include "data/word.h"

LetterQuestionFamily::Kind LetterQuestionFamily::kind() const
{
    // Any activity not listed keeps the defaults: no media on reveal, the first letter hidden and
    // the word picture shown.
    Kind kind;
    switch (m_engine.m_activity) {
    case 21:
        kind.reveal = Kind::Sign;
        break;
    case 23:
        kind.reveal = Kind::Lips;
        break;
    case 25:
        kind.reveal = Kind::Hands;
        kind.handAsks = true;
        break;
    case 30:
        kind.reveal = Kind::Sign;
        kind.anyLetter = true;
        break;
    default:
        break;
    }
    return kind;
}

void LetterQuestionFamily::clearForKey()
{
    const Kind k = kind();
    Stage *stage = m_engine.m_stage;
    // In activity 30 the feedback is left on screen; only the hand picture goes.
    if (k.anyLetter) {
        // Only a hint shows a hand here.
        stage->hideHandPicture();
        return;
    }
    if (k.handAsks)
        stage->hidePicture();
    else
        stage->hideHandPicture();
    stage->hideFeedback();
}

void LetterQuestionFamily::presentItem()
{
    ActivityEngine &e = m_engine;
    if (!e.m_word || !e.m_letter)
        return;
    const Word::Word &word = *e.m_word;
    const Kind k = kind();
    if (k.anyLetter) {
        e.showWord(word, Stage::Font::Cooper);
        // The returned position is the start of a unit, so a digraph is hidden whole; its answer
        // text, such as "CH", goes to m_expected for hintTarget.
        const int position = LetterRules::hiddenLetter(
            word.name, e.digraphs(), [&e](int low, int high) { return e.random(low, high); },
            m_expected);
        e.hideLetter(word, position);
        e.showPicture(word);
    } else if (k.handAsks) {
        // The hand picture is the question here, so the word picture is hidden after it.
        e.showHandPicture();
        e.m_stage->hidePicture();
        e.showWord(word, Stage::Font::Cooper);
        e.hideLetter(word, 0);
    } else {
        e.showPicture(word);
        e.showWord(word, Stage::Font::Cooper);
        e.hideLetter(word, 0);
    }
    e.m_stage->hideFeedback();
    e.m_stage->hideArrow();
}

void LetterQuestionFamily::answerLetter()
{
    ActivityEngine &e = m_engine;
    if (!e.m_typed || !e.m_word || !e.m_letter)
        return;
    QString text = hintTarget();
    QString shown;
    // answerForm reduces the target: "Á" becomes "a", "Q" becomes "q", and "CH" with ch on stays
    // "CH". Both sides are upper-cased, so typing a for Á counts as right.
    LetterRules::answerForm(text, shown, e.digraphs());
    if (e.m_typed->name.toUpper() == text.toUpper())
        correct();
    else
        wrong();
}

QString LetterQuestionFamily::hintTarget() const
{
    if (kind().anyLetter)
        return m_expected;
    return m_engine.m_letter ? m_engine.m_letter->name : QString();
}

void LetterQuestionFamily::revealMedia()
{
    ActivityEngine &e = m_engine;
    switch (kind().reveal) {
    case Kind::Sign:
        e.playVideo(e.m_word->signPath(), QStringLiteral("sign"));
        break;
    case Kind::Lips:
        e.playVideo(e.m_word->lipsPath(), QStringLiteral("lips"));
        break;
    case Kind::Hands:
        // The hand-shape picture is taken down before the hands play the word.
        e.m_stage->hideHandPicture();
        e.playHands(*e.m_word);
        break;
    case Kind::NoMedia:
        break;
    }
}

bool LetterQuestionFamily::revealsWithHands() const
{
    return kind().reveal == Kind::Hands;
}

int LetterQuestionFamily::usableHint(int hint) const
{
    // The hand is the question of activity 25.
    if (hint == Supports::HandShape && kind().handAsks)
        return Supports::Arrow;
    return QuestionFamily::usableHint(hint);
}
