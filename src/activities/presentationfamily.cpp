/*
 * Runs the presentations: a typed letter draws one of its words, presentWord builds a list of
 * steps (the bottom letter, then up to three show-order steps), and runSteps plays them through
 * perform. Progress is held in m_stepIndex, m_buildUnit and the engine's m_wait. With the
 * stop-motion switch, each step waits for space() or for the hands to end, and a letter-by-letter
 * word waits for space() after each letter. handsEnded and buildNextLetter pick the list up again
 * through continueSteps.
 */
#include "presentationfamily.h"

#include "activities/activityengine.h"
#include "activities/activitysources.h"

void PresentationFamily::start()
{
    m_engine.m_stage->showHint();
}

bool PresentationFamily::acceptsLetter(int letterId) const
{
    return m_engine.m_settings->isLetterShown(letterId);
}

void PresentationFamily::answerLetter()
{
    presentWord(false);
}

void PresentationFamily::repeat()
{
    // The engine clears first, then the same shown word is presented again without a new draw.
    m_engine.clearForKey();
    presentWord(true);
}

void PresentationFamily::clearForKey()
{
    m_engine.clearShown();
    m_engine.m_stage->showHint();
}

void PresentationFamily::handsEnded()
{
    m_engine.m_wait = ActivityEngine::Wait::None;
    if (m_stepsAfterHands) {
        m_stepsAfterHands = false;
        continueSteps();
    }
}

void PresentationFamily::reset()
{
    m_steps.clear();
    m_stepIndex = 0;
}

void PresentationFamily::space()
{
    if (m_engine.m_wait == ActivityEngine::Wait::Build) {
        buildNextLetter();
    } else if (m_engine.m_wait == ActivityEngine::Wait::Step) {
        m_engine.m_wait = ActivityEngine::Wait::None;
        runSteps();
    }
}

void PresentationFamily::presentWord(bool repeat)
{
    ActivityEngine &e = m_engine;
    e.m_highlightUnit = -1;
    m_stepIndex = 0;
    e.m_wordHidden = false;
    e.m_wordDrawn = false;
    e.m_stage->releaseButtons();
    // A repeat keeps m_shown and its letter. A new word is drawn only for a fresh letter, and with
    // no typed letter m_shown stays empty.
    if (!repeat) {
        e.m_shown.reset();
        e.m_shownLetter.reset();
        DrawFilter filter;
        filter.letters = false;
        filter.userId = e.m_source->userId();
        if (e.m_typed) {
            if (std::optional<Word::Word> word = e.m_source->drawWord(*e.m_typed, filter)) {
                e.m_shownLetter = e.m_typed;
                e.m_shown = std::make_shared<Word::Word>(*word);
                // The copy's letter pointer refers to the object held by m_shownLetter, so the two
                // are set together.
                e.m_shown->letter = e.m_shownLetter.get();
            }
        }
    }
    // With no word for the letter, the item ends with an offline or no-words warning.
    if (!e.m_shown) {
        e.endItem();
        e.m_stage->showWarning(e.m_source->isOffline() ? Stage::Warning::Offline
                                                       : Stage::Warning::NoWords);
        return;
    }
    e.m_stage->hideHint();
    e.beginItem(*e.m_shown, e.m_shownLetter.get());

    m_steps.clear();
    // Finger-spelling shows no letter below: the hands are the letters.
    if (e.m_activity != 24)
        m_steps << Step::BottomLetter;
    // Only the first three codes of the show order count, and unknown codes add no step. For "wiv"
    // outside activity 24, the list is BottomLetter, Word, Picture, Video.
    for (QChar code : e.m_settings->showOrder().left(3)) {
        if (code == QLatin1Char('w'))
            m_steps << Step::Word;
        else if (code == QLatin1Char('i'))
            m_steps << Step::Picture;
        else if (code == QLatin1Char('v'))
            m_steps << Step::Video;
    }
    e.m_repeatAvailable = true;
    runSteps();
}

void PresentationFamily::runSteps()
{
    ActivityEngine &e = m_engine;
    while (m_stepIndex < m_steps.size()) {
        perform(m_steps.at(m_stepIndex++));
        // The letter-by-letter build goes on with the space key and then calls back.
        if (e.m_wait == ActivityEngine::Wait::Build)
            return;
        // No wait is set after the last step, so stop-motion never leaves the child waiting at the
        // end.
        if (m_stepIndex >= m_steps.size())
            break;
        if (e.m_settings->userSwitch(QStringLiteral("stop-motion"))) {
            // While the hands still play, the next step waits for handsEnded instead of space.
            if (e.m_handsPlaying) {
                e.m_wait = ActivityEngine::Wait::Hands;
                m_stepsAfterHands = true;
            } else {
                e.m_wait = ActivityEngine::Wait::Step;
            }
            return;
        }
    }
    finishSteps();
}

void PresentationFamily::continueSteps()
{
    if (m_stepIndex >= m_steps.size()) {
        finishSteps();
        return;
    }
    // In stop-motion, the end of a build or of the hands still needs a space before the next step.
    if (m_engine.m_settings->userSwitch(QStringLiteral("stop-motion")))
        m_engine.m_wait = ActivityEngine::Wait::Step;
    else
        runSteps();
}

void PresentationFamily::finishSteps()
{
    m_stepIndex = 0;
    // A presentation that ends while the hands play leaves the engine waiting for them.
    m_engine.m_wait
        = m_engine.m_handsPlaying ? ActivityEngine::Wait::Hands : ActivityEngine::Wait::None;
}

void PresentationFamily::perform(Step step)
{
    ActivityEngine &e = m_engine;
    if (!e.m_shown)
        return;
    switch (step) {
    case Step::BottomLetter:
        e.showBottomLetter();
        break;
    case Step::Word:
        // An empty name is shown at once, since a build with no letters would append nothing.
        if (e.m_settings->letterByLetter() && !e.m_shown->name.isEmpty()) {
            m_buildUnit = 0;
            e.m_stage->startWord();
            e.m_wordDrawn = true;
            e.m_wait = ActivityEngine::Wait::Build;
            buildNextLetter();
        } else {
            e.showWord(*e.m_shown, Stage::Font::Cooper);
        }
        break;
    case Step::Picture:
        e.showPicture(*e.m_shown);
        break;
    case Step::Video:
        showVideoStep();
        break;
    }
}

void PresentationFamily::showVideoStep()
{
    ActivityEngine &e = m_engine;
    if (!e.m_shown)
        return;
    if (e.m_activity == 20) {
        e.playVideo(e.m_shown->signPath(), QStringLiteral("sign"));
    } else if (e.m_activity == 22) {
        e.playVideo(e.m_shown->lipsPath(), QStringLiteral("lips"));
    } else if (e.m_activity == 24) {
        e.playHands(*e.m_shown);
        e.playFlus(*e.m_shown);
    }
}

void PresentationFamily::showWordStep()
{
    if (m_engine.m_shown)
        perform(Step::Word);
}

void PresentationFamily::buildNextLetter()
{
    ActivityEngine &e = m_engine;
    if (!e.m_shown)
        return;
    const QString name = e.m_shown->name;
    const QVector<LetterRules::Unit> units = LetterRules::units(name, e.digraphs());
    if (m_buildUnit >= units.size()) {
        // The space after the last letter: the presentation goes on.
        e.m_wait = ActivityEngine::Wait::None;
        continueSteps();
        return;
    }
    int index = units.at(m_buildUnit).position;
    // The unit's first position is passed, so a digraph gets one picture and one box.
    e.m_stage->appendLetter(m_buildUnit, LetterRules::imageName(name, index, true, e.lettering()));
    ++m_buildUnit;
    // In stop-motion the last letter moves on at once; otherwise one more space, handled above, is
    // needed.
    if (m_buildUnit >= units.size() && e.m_settings->userSwitch(QStringLiteral("stop-motion"))) {
        e.m_wait = ActivityEngine::Wait::None;
        continueSteps();
    }
}
