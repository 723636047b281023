/*
 * Test doubles for the activity code: FakeStage turns each Stage call into one text line in
 * `calls`, so a test can compare what an activity showed as plain strings, and ScriptedSource
 * serves letters and words held in memory in place of a database. ScriptedSource's draws come in
 * pairs: drawLetter picks the next word, from `script` or else round-robin, and keeps its id as
 * pending, and the following drawWord returns that same word. Words carry a letter pointer that
 * wordById resolves into the source's own letter list.
 */
#include "fakestage.h"

// Keeps the lines in call order and matches on their start only, so with("word") finds "word
// cooper a,b" but not "hideWord".
QStringList FakeStage::with(const QString &prefix) const
{
    QStringList lines;
    for (const QString &line : calls)
        if (line.startsWith(prefix))
            lines << line;
    return lines;
}

// Cooper leaves the switch rather than returning inside it, so it and any value outside the three
// cases come out as "cooper".
QString FakeStage::fontName(Font font)
{
    switch (font) {
    case Font::Blank:
        return QStringLiteral("blank");
    case Font::Squares:
        return QStringLiteral("squares");
    case Font::Cooper:
        break;
    }
    return QStringLiteral("cooper");
}

void FakeStage::showTitle(int activity)
{
    calls << QStringLiteral("title %1").arg(activity);
}

void FakeStage::showWord(const QStringList &imageNames, Font font)
{
    calls << QStringLiteral("word %1 %2").arg(fontName(font), imageNames.join(QLatin1Char(',')));
}

void FakeStage::setLetter(int box, const QString &imageName, Font font)
{
    calls << QStringLiteral("letter %1 %2 %3").arg(box).arg(fontName(font), imageName);
}

void FakeStage::startWord()
{
    calls << QStringLiteral("startWord");
}

void FakeStage::appendLetter(int box, const QString &imageName)
{
    calls << QStringLiteral("append %1 %2").arg(box).arg(imageName);
}

void FakeStage::hideWord(bool clear)
{
    calls << (clear ? QStringLiteral("hideWord clear") : QStringLiteral("hideWord"));
}

void FakeStage::showWordAgain()
{
    calls << QStringLiteral("showWordAgain");
}

void FakeStage::showPicture(const QString &path)
{
    calls << QStringLiteral("picture ") + path;
}

void FakeStage::hidePicture()
{
    calls << QStringLiteral("hidePicture");
}

void FakeStage::playVideo(const QString &path, int speedPercent, bool mirrored)
{
    QString line = QStringLiteral("video ") + path;
    // The speed appears only when it is not 100 and mirroring only when set, so a plain play stays
    // "video <path>"; speed 50 mirrored gives "video <path> 50% mirrored".
    if (speedPercent != 100)
        line += QStringLiteral(" %1%").arg(speedPercent);
    if (mirrored)
        line += QStringLiteral(" mirrored");
    calls << line;
}

void FakeStage::stopVideo()
{
    calls << QStringLiteral("stopVideo");
}

// Besides the line, the frames and interval are kept so a test can check the latest hand sequence
// without parsing `calls`.
void FakeStage::playHands(const QStringList &frames, int intervalMs)
{
    handFrames = frames;
    handInterval = intervalMs;
    calls << QStringLiteral("hands %1 %2").arg(frames.join(QLatin1Char(','))).arg(intervalMs);
}

void FakeStage::playFlus(const QStringList &frames, int intervalMs)
{
    calls << QStringLiteral("flus %1 %2").arg(frames.join(QLatin1Char(','))).arg(intervalMs);
}

void FakeStage::stopSequences()
{
    calls << QStringLiteral("stopSequences");
}

void FakeStage::showHandPicture(const QString &path)
{
    calls << QStringLiteral("hand ") + path;
}

void FakeStage::hideHandPicture()
{
    calls << QStringLiteral("hideHand");
}

void FakeStage::showFeedback(bool good, int variant)
{
    calls << QStringLiteral("feedback %1 %2")
                 .arg(good ? QStringLiteral("good") : QStringLiteral("wrong"))
                 .arg(variant);
}

void FakeStage::hideFeedback()
{
    calls << QStringLiteral("hideFeedback");
}

void FakeStage::showArrow(Arrow arrow)
{
    // Indexed by the enum's integer value, so this order has to follow the order of Arrow's
    // values.
    static const char *names[] = {"none", "left", "right", "up", "down"};
    calls << QStringLiteral("arrow ") + QLatin1String(names[int(arrow)]);
}

void FakeStage::hideArrow()
{
    calls << QStringLiteral("hideArrow");
}

void FakeStage::showBottomLetter(const QString &imageName)
{
    calls << QStringLiteral("bottom ") + imageName;
}

void FakeStage::hideBottomLetter()
{
    calls << QStringLiteral("hideBottom");
}

// Each case writes its own fixed line; a value outside these three writes nothing.
void FakeStage::showWarning(Warning warning)
{
    switch (warning) {
    case Warning::NoWords:
        calls << QStringLiteral("warning no words");
        break;
    case Warning::NoRepeat:
        calls << QStringLiteral("warning no repeat");
        break;
    case Warning::Offline:
        calls << QStringLiteral("warning offline");
        break;
    }
}

void FakeStage::hideWarnings()
{
    calls << QStringLiteral("hideWarnings");
}

void FakeStage::reportNoWords()
{
    calls << QStringLiteral("report no words");
}

void FakeStage::showHint()
{
    calls << QStringLiteral("hint");
}

void FakeStage::hideHint()
{
    calls << QStringLiteral("hideHint");
}

void FakeStage::showStory(const QString &folder, int story, int pages)
{
    calls << QStringLiteral("story %1 %2 %3").arg(folder).arg(story).arg(pages);
}

void FakeStage::releaseButtons()
{
    calls << QStringLiteral("releaseButtons");
}

void FakeStage::clear()
{
    calls << QStringLiteral("clear");
}

// Every letter made by addLetter points at this one language, so it lives as long as the source.
ScriptedSource::ScriptedSource()
{
    m_language.id = 1;
    m_language.name = QStringLiteral("Test");
}

int ScriptedSource::addLetter(const QString &name)
{
    Letter::Letter letter;
    // Ids run 1, 2, 3 in the order letters are added.
    letter.id = int(m_letters.size()) + 1;
    letter.name = name;
    letter.language = &m_language;
    m_letters << letter;
    return letter.id;
}

int ScriptedSource::addWord(const QString &name, int letterId, bool withPicture)
{
    Word::Word word;
    // Word ids start at 101 (100 + size + 1 for the first word), so they never equal a letter id
    // or the 0 that m_pending uses for "none".
    word.id = 100 + int(m_words.size()) + 1;
    word.name = name;
    word.fullName = name;
    if (withPicture)
        word.image = name + QStringLiteral(".png");
    word.sign = name + QStringLiteral("-senas.avi");
    word.lips = name + QStringLiteral("-labios.avi");
    // The letter is resolved when the word is handed out.
    m_letterOf.insert(word.id, letterId);
    m_words << word;
    return word.id;
}

void ScriptedSource::removeWord(int id)
{
    // Stepping i back after removeAt re-checks the slot the next word has moved into, so every
    // word with this id is removed.
    for (int i = 0; i < m_words.size(); ++i)
        if (m_words.at(i).id == id)
            m_words.removeAt(i--);
}

// Scripted ids are used up from the front; after that m_round walks the word list in order and
// wraps, so with three words it gives the first, second, third, first again.
int ScriptedSource::nextWordId()
{
    if (!script.isEmpty())
        return script.takeFirst();
    // m_round counts only the draws made here, so the cycle continues where it stopped once the
    // script is empty.
    return m_words.at(m_round++ % m_words.size()).id;
}

std::optional<Letter::Letter> ScriptedSource::drawLetter(const DrawFilter &)
{
    if (offline || m_words.isEmpty())
        return std::nullopt;
    // The chosen id is kept so the drawWord that follows returns this same word.
    m_pending = nextWordId();
    std::optional<Word::Word> word = wordById(m_pending);
    if (!word)
        return std::nullopt;
    return *word->letter;
}

std::optional<Word::Word> ScriptedSource::drawWord(const Letter::Letter &letter, const DrawFilter &)
{
    if (offline)
        return std::nullopt;
    // A pending word from drawLetter wins whatever letter is passed, and it is cleared so it is
    // handed out only once.
    if (m_pending) {
        const int id = m_pending;
        m_pending = 0;
        ++drawn;
        return wordById(id);
    }
    // With no pending word, the first word in list order that belongs to the letter is returned;
    // `drawn` counts only the draws that return a word.
    for (const Word::Word &word : m_words) {
        if (m_letterOf.value(word.id) == letter.id) {
            ++drawn;
            return wordById(word.id);
        }
    }
    return std::nullopt;
}

std::optional<Letter::Letter> ScriptedSource::letterById(int id)
{
    for (const Letter::Letter &letter : m_letters)
        if (letter.id == id)
            return letter;
    return std::nullopt;
}

// Returns a copy, so changes a caller makes never reach m_words.
std::optional<Word::Word> ScriptedSource::wordById(int id)
{
    for (const Word::Word &word : m_words) {
        if (word.id != id)
            continue;
        Word::Word copy = word;
        // Points into the list, which outlives every engine of a test.
        copy.letter = nullptr;
        for (Letter::Letter &letter : m_letters)
            if (letter.id == m_letterOf.value(word.id))
                copy.letter = &letter;
        return copy;
    }
    return std::nullopt;
}

// Compares without regard to case, so "a" finds a letter named "A"; the first match in list order
// wins.
std::optional<Letter::Letter> ScriptedSource::letterByName(const QString &name)
{
    for (const Letter::Letter &letter : m_letters)
        if (letter.name.compare(name, Qt::CaseInsensitive) == 0)
            return letter;
    return std::nullopt;
}
