/*
 * Runs one activity session: the activity code picks one of four family objects, and keys, submits
 * and repeats are passed to it, while the engine holds the state the families share, such as the
 * current word and letter, the typed letter, the wait state and the video and hand-sequence
 * playback. Each item lies between beginItem and endItem, which fill an ItemResult and emit it
 * once as itemEnded; starting an activity, opening a story or resetting closes the open item
 * first. Three single-shot timers drive the waits: one holds an answer before the next item, a
 * watchdog ends a hand sequence that never reports its end, and one retries a draw while the
 * source is offline. All drawing goes through the stage.
 */
#include "activityengine.h"

#include "activities/activitysources.h"
#include "activities/letterquestionfamily.h"
#include "activities/presentationfamily.h"
#include "activities/random.h"
#include "activities/storyfamily.h"
#include "activities/wordwritingfamily.h"
#include "data/activitycodes.h"
#include "keyboard/keyboardmanager.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

ActivityEngine::ActivityEngine(Stage *stage, ActivitySettings *settings, ItemSource *source,
                               QObject *parent)
    : QObject(parent)
    , m_stage(stage)
    , m_settings(settings)
    , m_source(source)
    , m_keyboard(new KeyboardManager(this))
    , m_presentations(std::make_unique<PresentationFamily>(*this))
    , m_letterQuestions(std::make_unique<LetterQuestionFamily>(*this))
    , m_wordWriting(std::make_unique<WordWritingFamily>(*this))
    , m_stories(std::make_unique<StoryFamily>(*this))
{
    auto generator = std::make_shared<Random>();
    // The lambda shares ownership of the generator, so m_random stays usable for the engine's
    // whole life; random(low, high) forwards to Random::range.
    m_random = [generator](int low, int high) { return generator->range(low, high); };
    m_nextTimer.setSingleShot(true);
    // The reveal hold is a least time: a coarse timer may fire 5 % early.
    m_nextTimer.setTimerType(Qt::PreciseTimer);
    m_handsWatchdog.setSingleShot(true);
    connect(&m_nextTimer, &QTimer::timeout, this, &ActivityEngine::nextItem);
    // If the stage never reports the end of a hand sequence, this stops the sequences and carries
    // on as though they had ended.
    connect(&m_handsWatchdog, &QTimer::timeout, this, [this] {
        qWarning().noquote() << "The hand sequence of" << (m_shown ? m_shown->name : QString())
                             << "did not end; going on";
        m_stage->stopSequences();
        handsFinished();
    });
    m_offlineTimer.setSingleShot(true);
    // The offline retry only draws a new item when a question family is active; other families are
    // left alone.
    connect(&m_offlineTimer, &QTimer::timeout, this, [this] {
        if (m_question)
            m_question->pickItem(false);
    });
    // An answer the draw could not wait for has come: no need to wait out the retry.
    m_source->whenAnswered([self = QPointer<ActivityEngine>(this)] {
        if (self && self->m_offlineTimer.isActive()) {
            self->m_offlineTimer.stop();
            if (self->m_question)
                self->m_question->pickItem(false);
        }
    });
}

ActivityEngine::~ActivityEngine() = default;

LetterRules::Digraphs ActivityEngine::digraphs() const
{
    return {m_settings->languageSwitch(QStringLiteral("use-ch")),
            m_settings->languageSwitch(QStringLiteral("use-ll"))};
}

LetterRules::Lettering ActivityEngine::lettering() const
{
    LetterRules::Lettering result;
    result.digraphs = digraphs();
    // Capitals for the whole word come from a language switch, but a capital first letter is a
    // per-user switch.
    result.allCaps = m_settings->languageSwitch(QStringLiteral("use-caps"));
    result.firstCap = m_settings->userSwitch(QStringLiteral("first-caps"));
    return result;
}

int ActivityEngine::random(int low, int high)
{
    return m_random(low, high);
}

void ActivityEngine::chooseFamily(int activity)
{
    // Both are cleared first, so an activity code that matches no branch leaves no family.
    // m_question is set only for the word-writing and letter-question families, so code that needs
    // a question family tests m_question.
    m_family = nullptr;
    m_question = nullptr;
    if (ActivityCode::isPresentation(activity)) {
        m_family = m_presentations.get();
    } else if (ActivityCode::isWordWriting(activity)) {
        m_family = m_question = m_wordWriting.get();
    } else if (ActivityCode::isQuestion(activity)) {
        m_family = m_question = m_letterQuestions.get();
    } else if (activity == ActivityCode::stories) {
        m_family = m_stories.get();
    }
}

QuestionFamily *ActivityEngine::questions() const
{
    // Falls back to the letter-question family, so nextItem, presentItem and revealWord always
    // have a target, even outside question activities.
    return m_question ? m_question : m_letterQuestions.get();
}

int ActivityEngine::stepIndex() const
{
    // Step index and count come from the presentation family whatever family is active.
    return m_presentations->stepIndex();
}

int ActivityEngine::stepCount() const
{
    return m_presentations->stepCount();
}

int ActivityEngine::wrongCount() const
{
    return m_question ? m_question->wrongCount() : 0;
}

QString ActivityEngine::expectedText() const
{
    return m_question ? m_question->expected() : QString();
}

QString ActivityEngine::typedText() const
{
    return m_wordWriting->typedText();
}

int ActivityEngine::typedIndex() const
{
    return m_wordWriting->typedIndex();
}

bool ActivityEngine::acceptsLetters() const
{
    // Letters are taken only while no hand sequence plays and the engine waits for nothing, a step
    // or a build; during a feedback hold, a video or the hands, keys are ignored.
    return !m_handsPlaying
        && (m_wait == Wait::None || m_wait == Wait::Step || m_wait == Wait::Build);
}

// Items and their results.

void ActivityEngine::beginItem(const Word::Word &word, const Letter::Letter *letter)
{
    // Closing the previous item first emits its result before the fields below overwrite it.
    endItem();
    m_itemOpen = true;
    m_result = ItemResult();
    m_result.activity = m_activity;
    m_result.wordId = word.id;
    m_result.word = word.name;
    if (letter) {
        m_result.letterId = letter->id;
        m_result.letter = letter->name;
    }
    m_result.startedAt = QDateTime::currentDateTime();
    m_clock.start();
    m_typedThisItem = false;
    // The supports are read again for each item, so a settings change applies from the next item
    // on.
    m_supports = m_settings->supports();
}

void ActivityEngine::endItem()
{
    // The flag makes a second call emit nothing, so callers may close an item that is already
    // closed.
    if (!m_itemOpen)
        return;
    m_itemOpen = false;
    m_result.finishedAt = QDateTime::currentDateTime();
    m_result.elapsedMs = m_clock.elapsed();
    emit itemEnded(m_result);
}

void ActivityEngine::noteMedia(const QString &kind)
{
    // Each kind is recorded once per item: a sign video played twice still gives a single entry.
    if (m_itemOpen && !m_result.media.contains(kind))
        m_result.media << kind;
}

// Returns false when the source is online, so the caller goes on drawing. When offline, the
// current word and letter are dropped and a retry is started after offlineRetryMs.
bool ActivityEngine::waitForServer()
{
    if (!m_source->isOffline())
        return false;
    // No item until the server answers: keys meanwhile judge nothing.
    m_letter.reset();
    m_word.reset();
    m_stage->showWarning(Stage::Warning::Offline);
    m_offlineTimer.start(offlineRetryMs);
    return true;
}

// Inputs.

void ActivityEngine::start(int activity)
{
    endItem();
    stopWaits();
    m_offlineTimer.stop();
    m_supports = m_settings->supports();
    m_activity = activity;
    // The family must be chosen before the next line, which uses the m_question it sets.
    chooseFamily(activity);
    if (m_question)
        m_question->forgetWrongAnswers();
    m_repeatAvailable = false;
    m_previousWordId = 0;
    m_previousLetterId = 0;
    m_word.reset();
    m_letter.reset();
    m_shown.reset();
    m_shownLetter.reset();
    m_wordWriting->clearTyping();
    m_presentations->reset();
    m_wordHidden = false;
    m_wordDrawn = false;

    m_stage->clear();
    m_stage->releaseButtons();
    m_stage->showTitle(activity);
    // The family starts last, after the stage is cleared and the title shown, so what it draws is
    // not wiped.
    if (m_family)
        m_family->start();
}

// Unlike start, this does not clear the stage or the word state; it switches to the story family
// and opens the given story.
void ActivityEngine::openStory(int story)
{
    endItem();
    stopWaits();
    m_offlineTimer.stop();
    m_activity = ActivityCode::stories;
    chooseFamily(m_activity);
    m_stories->open(story);
}

void ActivityEngine::reset()
{
    endItem();
    stopWaits();
    m_offlineTimer.stop();
    m_presentations->reset();
    m_wordHidden = false;
    m_wordDrawn = false;
    m_stage->releaseButtons();
    m_stage->clear();
}

void ActivityEngine::closeItem()
{
    endItem();
}

void ActivityEngine::stopWaits()
{
    m_nextTimer.stop();
    m_handsWatchdog.stop();
    m_videoPlaying = false;
    // Sequences are stopped only when hands were playing; m_wait always ends at None.
    if (m_handsPlaying)
        m_stage->stopSequences();
    m_handsPlaying = false;
    m_presentations->stopWaits();
    m_wait = Wait::None;
}

void ActivityEngine::clearForKey()
{
    stopWaits();
    m_presentations->rewind();
    m_wordHidden = false;
    m_stage->releaseButtons();
    m_stage->hideWarnings();
    m_stage->hideBottomLetter();
    m_stage->stopVideo();
    m_stage->stopSequences();
    // A family clears what it has shown itself; without one, the engine's own clearShown is used.
    if (m_family)
        m_family->clearForKey();
    else
        clearShown();
}

void ActivityEngine::clearShown()
{
    m_stage->hidePicture();
    m_stage->hideHandPicture();
    m_stage->hideArrow();
    m_stage->hideWord(true);
    m_wordDrawn = false;
}

bool ActivityEngine::isLetterKey(const QString &text) const
{
    return LetterRules::isLetterKey(text, digraphs());
}

void ActivityEngine::letterKey(const QString &text)
{
    if (!m_source->isReady() || !acceptsLetters())
        return;
    const QString name = LetterRules::letterOfKey(text, digraphs());
    // The screen is cleared before the lookup, so even a rejected letter removes what was shown
    // before its warning appears.
    clearForKey();
    const std::optional<Letter::Letter> letter = m_source->letterByName(name);
    if (!letter || (m_family && !m_family->acceptsLetter(letter->id))) {
        // Offline is shown only when the letter is not found and the source is offline; a letter
        // the family refuses gives NoWords.
        m_stage->showWarning(!letter && m_source->isOffline() ? Stage::Warning::Offline
                                                              : Stage::Warning::NoWords);
        return;
    }
    // A copy of the letter is kept, because showBottomLetter falls back to the typed letter when
    // no letter is shown.
    m_typed = std::make_shared<Letter::Letter>(*letter);
    m_typedThisItem = true;
    answerTypedLetter();
}

void ActivityEngine::answerTypedLetter()
{
    if (m_family)
        m_family->answerLetter();
}

void ActivityEngine::otherKey()
{
    // Clearing would stop a build or the hands, and the next item of activity 25 waits for
    // their end.
    if (acceptsLetters() && m_wait != Wait::Build)
        clearForKey();
    // Warnings are hidden for any other key, even when clearing was skipped.
    m_stage->hideWarnings();
}

void ActivityEngine::space()
{
    // Space does nothing while the word is hidden by toggleWord.
    if (m_wordHidden)
        return;
    m_presentations->space();
}

void ActivityEngine::submit()
{
    if (m_family)
        m_family->submit();
}

void ActivityEngine::repeat()
{
    // Wrong answers are forgotten even when no repeat is available and only the warning follows.
    if (m_question)
        m_question->forgetWrongAnswers();
    if (!m_repeatAvailable) {
        m_stage->showWarning(Stage::Warning::NoRepeat);
        return;
    }
    if (m_family)
        m_family->repeat();
}

void ActivityEngine::toggleWord(bool hide)
{
    // Outside a presentation the hidden flag is simply reset. While the hands play, the request is
    // ignored and the flag stays as it was.
    if (!m_family || !m_family->isPresentation()) {
        m_wordHidden = false;
        return;
    }
    if (m_handsPlaying)
        return;
    if (hide)
        m_stage->hideWord(false);
    else
        m_stage->showWordAgain();
    m_wordHidden = hide;
}

void ActivityEngine::nextItem()
{
    // Also the slot of the hold timer, so a hold ending draws the next item of the question
    // family.
    questions()->pickItem(false);
}

void ActivityEngine::mediaFinished()
{
    // m_videoPlaying tells the end of the engine's own video from the end of other media. A video
    // with 3 repeats starts with m_videoPlays 1, replays at 2 and at 3, and the next end falls
    // through.
    const bool ours = m_videoPlaying;
    m_videoPlaying = false;
    if (ours && m_videoPlays < m_videoRepeats) {
        ++m_videoPlays;
        m_videoPlaying = true;
        m_stage->playVideo(m_videoPath, m_videoSpeed, m_videoMirrored);
        return;
    }
    // Only a wait for the video moves on; otherwise the end only stops the repeats.
    if (m_wait != Wait::Video)
        return;
    nextAfterHold(0);
}

void ActivityEngine::nextAfterHold(int atLeastMs)
{
    const qint64 held = m_revealClock.isValid() ? m_revealClock.elapsed() : 0;
    // The rest of the hold is the larger of atLeastMs and what is left of revealHold since the
    // reveal: with revealHold 2000, 1500 ms held and atLeastMs 0, the timer runs 500 ms; after
    // 2500 ms the rest is negative and the next item comes at once. Without a valid reveal clock
    // the whole hold is waited.
    const int rest = int(qMax<qint64>(atLeastMs, m_supports.revealHold - held));
    if (rest <= 0) {
        m_wait = Wait::None;
        nextItem();
        return;
    }
    m_wait = Wait::Feedback;
    m_nextTimer.start(rest);
}

void ActivityEngine::mediaFailed()
{
    if (m_wait != Wait::Video)
        return;
    // Only a failure while waiting for the video moves on.
    qWarning().noquote() << "Video could not be played, going on to the next item:" << m_videoPath;
    // Its repeats would fail too; the answer still stays for the whole hold.
    m_videoPlaying = false;
    nextAfterHold(0);
}

void ActivityEngine::handsFrame()
{
    // Each frame moves the highlight on by one unit. m_highlightUnit starts at -1 in playHands, so
    // the first frame restores nothing and lights unit 0. setLetter takes a unit index, while
    // imageName takes the unit's character position.
    if (!m_handsPlaying || !m_shown)
        return;
    const QString name = m_shown->name;
    const QVector<LetterRules::Unit> units = LetterRules::units(name, digraphs());
    const LetterRules::Lettering letters = lettering();
    if (m_wordDrawn && m_highlightUnit >= 0 && m_highlightUnit < units.size()) {
        int index = units.at(m_highlightUnit).position;
        // The unit just left goes back to the Cooper font; the next one is drawn in Squares.
        m_stage->setLetter(m_highlightUnit, LetterRules::imageName(name, index, true, letters),
                           Stage::Font::Cooper);
    }
    ++m_highlightUnit;
    if (m_wordDrawn && m_highlightUnit < units.size()) {
        int index = units.at(m_highlightUnit).position;
        m_stage->setLetter(m_highlightUnit, LetterRules::imageName(name, index, true, letters),
                           Stage::Font::Squares);
    }
}

void ActivityEngine::handsFinished()
{
    // The guard keeps the watchdog and the stage's end report from both running this.
    if (!m_handsPlaying)
        return;
    m_handsPlaying = false;
    m_handsWatchdog.stop();
    // The family is told only when it waits for the hands; otherwise only the playback state is
    // reset.
    if (m_wait != Wait::Hands)
        return;
    // Outside the activities the hands end as in a presentation.
    (m_family ? m_family : m_presentations.get())->handsEnded();
}

// The window's named slots: single steps on the word of the item.

void ActivityEngine::presentItem()
{
    questions()->presentItem();
}

void ActivityEngine::revealWord()
{
    questions()->revealWord();
}

void ActivityEngine::showWordStep()
{
    m_presentations->showWordStep();
}

void ActivityEngine::showVideoStep()
{
    m_presentations->showVideoStep();
}

const Word::Word *ActivityEngine::itemWord() const
{
    // Question families keep the drawn item in m_word; the others use the shown word.
    return m_question ? m_word.get() : m_shown.get();
}

void ActivityEngine::showBottomLetter()
{
    // A shown letter wins over the letter the child typed.
    const Letter::Letter *letter = m_shownLetter ? m_shownLetter.get() : m_typed.get();
    if (!letter)
        return;
    int index = -1;
    m_stage->showBottomLetter(LetterRules::imageName(letter->name, index, false, lettering()));
}

void ActivityEngine::showItemPicture()
{
    if (const Word::Word *word = itemWord())
        showPicture(*word);
}

void ActivityEngine::playItemVideo(bool lips)
{
    if (const Word::Word *word = itemWord())
        playVideo(lips ? word->lipsPath() : word->signPath(),
                  lips ? QStringLiteral("lips") : QStringLiteral("sign"));
}

void ActivityEngine::playItemHands()
{
    if (m_shown)
        playHands(*m_shown);
}

void ActivityEngine::playItemFlus()
{
    if (m_shown)
        playFlus(*m_shown);
}

void ActivityEngine::showHandPicture()
{
    if (!m_letter)
        return;
    int index = -1;
    m_stage->showHandPicture(m_settings->signsPath()
                             + LetterRules::imageName(m_letter->name, index, false, lettering())
                             + QStringLiteral(".png"));
}

void ActivityEngine::hideItemLetter(int position)
{
    if (const Word::Word *word = itemWord())
        hideLetter(*word, position);
}

// Shown things.

void ActivityEngine::showWord(const Word::Word &word, Stage::Font font)
{
    m_stage->showWord(LetterRules::imageNames(word.name, lettering()), font);
    // The word is always drawn, but the drawn state and the highlight are tracked only for the
    // shown word object itself, compared by address, not by name.
    if (&word != m_shown.get())
        return;
    m_wordDrawn = true;
    // Drawn while the hands already spell: the letter they are at lights up at once.
    if (m_handsPlaying && m_highlightUnit >= 0) {
        const QVector<LetterRules::Unit> units = LetterRules::units(word.name, digraphs());
        if (m_highlightUnit < units.size()) {
            int index = units.at(m_highlightUnit).position;
            m_stage->setLetter(m_highlightUnit,
                               LetterRules::imageName(word.name, index, true, lettering()),
                               Stage::Font::Squares);
        }
    }
}

void ActivityEngine::hideLetter(const Word::Word &word, int position)
{
    const QString &name = word.name;
    if (position < 0 || position >= name.size())
        return;
    const LetterRules::Digraphs pairs = digraphs();
    const int before = LetterRules::digraphsBefore(name, position, pairs);
    // On the second character of a digraph the whole digraph becomes one blank box.
    int index = position > 0 && LetterRules::digraphsBefore(name, position - 1, pairs) < before
        ? position - 1
        : position;
    // Subtracting the digraphs before the position turns a character position into a box index,
    // since a digraph takes one box for two characters.
    m_stage->setLetter(position - before, LetterRules::imageName(name, index, true, lettering()),
                       Stage::Font::Blank);
}

void ActivityEngine::showPicture(const Word::Word &word)
{
    // A word without a picture shows none, never the picture of the word before.
    if (word.image.isEmpty())
        m_stage->hidePicture();
    else
        m_stage->showPicture(word.imagePath());
}

void ActivityEngine::playVideo(const QString &path, const QString &kind, bool hint)
{
    const bool lips = kind == QLatin1String("lips");
    m_videoPath = path;
    // A hint always plays at the slow speed; otherwise lips and sign have their own speeds, and
    // only sign videos may be mirrored.
    m_videoSpeed
        = hint ? Supports::slowSpeed : (lips ? m_supports.lipsSpeed : m_supports.signSpeed);
    m_videoMirrored = !lips && m_supports.mirrorSign;
    // A hint plays once; the child goes on typing meanwhile.
    m_videoRepeats = hint ? 1 : m_supports.videoRepeats;
    m_videoPlays = 1;
    m_videoPlaying = true;
    noteMedia(kind);
    if (m_itemOpen) {
        int &speed = lips ? m_result.lipsSpeed : m_result.signSpeed;
        // The result keeps the slowest speed used in the item: 0 means none yet, so 100 and then
        // 75 record 75.
        speed = speed > 0 ? qMin(speed, m_videoSpeed) : m_videoSpeed;
    }
    m_stage->playVideo(path, m_videoSpeed, m_videoMirrored);
}

void ActivityEngine::playHands(const Word::Word &word)
{
    const QStringList frames
        = LetterRules::sequenceFrames(word.name, m_settings->signsPath(), digraphs());
    m_highlightUnit = -1;
    m_handsPlaying = true;
    noteMedia(QStringLiteral("hands"));
    const int pace = sequenceInterval();
    if (m_itemOpen)
        m_result.handsPace = pace;
    // The watchdog allows the whole sequence plus sequenceGraceMs: 5 frames at a pace of 400 ms
    // give 2000 ms plus the grace.
    m_handsWatchdog.start(int(frames.size()) * pace + sequenceGraceMs);
    m_stage->playHands(frames, pace);
}

void ActivityEngine::playFlus(const Word::Word &word)
{
    // Without the use-flus language switch nothing plays and nothing is recorded in the result.
    if (!m_settings->languageSwitch(QStringLiteral("use-flus")))
        return;
    noteMedia(QStringLiteral("flus"));
    m_stage->playFlus(LetterRules::sequenceFrames(word.name, m_settings->flusPath(), digraphs()),
                      sequenceInterval());
}
