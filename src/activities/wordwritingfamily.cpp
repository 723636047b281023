#include "wordwritingfamily.h"

#include "activities/activityengine.h"
#include "data/letter.h"
#include "data/word.h"

void WordWritingFamily::clearTyping()
{
    m_typedText.clear();
    m_typedIndex = 0;
}

void WordWritingFamily::itemDrawn()
{
    // A word left unfinished (Return, then a reveal) must not carry its position over.
    clearTyping();
    m_firstLetterShown = false;
}

void WordWritingFamily::clearForKey()
{
    // Only a hint shows a hand here.
    m_engine.m_stage->hideHandPicture();
}

void WordWritingFamily::presentItem()
{
    ActivityEngine &e = m_engine;
    if (!e.m_word || !e.m_letter)
        return;
    e.showWord(*e.m_word, Stage::Font::Blank);
    e.showPicture(*e.m_word);
    e.m_stage->hideFeedback();
    e.m_stage->hideArrow();
}

void WordWritingFamily::revealMedia()
{
    m_engine.playVideo(m_engine.m_word->signPath(), QStringLiteral("sign"));
}

int WordWritingFamily::usableHint(int hint) const
{
    // The first letter helps only before any letter of the word is typed.
    return hint == Supports::FirstLetter && m_typedIndex > 0 ? int(Supports::Arrow) : hint;
}

void WordWritingFamily::showFirstLetter()
{
    ActivityEngine &e = m_engine;
    if (!e.m_word)
        return;
    m_firstLetterShown = true;
    const QString name = e.m_word->name;
    int index = 0;
    while (index < name.size() && name.at(index) == QLatin1Char(' '))
        ++index;
    if (index < name.size())
        e.m_stage->setLetter(0, LetterRules::imageName(name, index, true, e.lettering()),
                             Stage::Font::Cooper);
}

QString WordWritingFamily::nextPiece() const
{
    const ActivityEngine &e = m_engine;
    if (!e.m_word)
        return QString();
    const QString name = e.m_word->name;
    int index = m_typedIndex;
    while (index < name.size() && name.at(index) == QLatin1Char(' '))
        ++index;
    if (index >= name.size())
        return QString();
    QString piece = name.mid(index, 2).toLower();
    QString shown;
    LetterRules::answerForm(piece, shown, e.digraphs());
    return piece.toUpper();
}

void WordWritingFamily::submit()
{
    // While the answer is revealed the word waits for its video; a check now would drop the
    // wait.
    if (!m_engine.acceptsLetters())
        return;
    m_engine.clearForKey();
    // The arrow points at the letter that should come next in this word.
    m_expected = nextPiece();
    checkTypedWord();
}

void WordWritingFamily::answerLetter()
{
    ActivityEngine &e = m_engine;
    if (!e.m_word || !e.m_typed)
        return;
    const QString name = e.m_word->name;
    const int length = name.size();
    const auto skipSpaces = [&] {
        while (m_typedIndex < length && name.at(m_typedIndex) == QLatin1Char(' ')) {
            m_typedText += QLatin1Char(' ');
            ++m_typedIndex;
        }
    };
    skipSpaces();
    // Only spaces were left: the word is complete.
    if (m_typedIndex >= length) {
        checkTypedWord();
        return;
    }

    QString piece = name.mid(m_typedIndex, 2).toLower();
    QString shown;
    LetterRules::answerForm(piece, shown, e.digraphs());

    bool revealing = false;
    if (e.m_typed->name.toUpper() != piece.toUpper()) {
        m_expected = piece.toUpper();
        revealing = countWrongAnswer();
        giveHint(m_expected, revealing);
        e.m_stage->showFeedback(false, e.random(1, 3));
    } else {
        const int box
            = m_typedIndex - LetterRules::digraphsBefore(name, m_typedIndex, e.digraphs());
        m_typedText += shown;
        forgetWrongAnswers();
        // imageName moves the index onto the second character of a digraph.
        e.m_stage->setLetter(box, LetterRules::imageName(name, m_typedIndex, true, e.lettering()),
                             Stage::Font::Cooper);
        ++m_typedIndex;
        e.m_stage->hideArrow();
        e.m_stage->showFeedback(true, e.random(1, 3));
        // Trailing spaces need no key: a word ending in spaces is complete after its last
        // letter.
        skipSpaces();
        if (m_typedIndex >= length)
            checkTypedWord();
    }

    if (revealing) {
        clearTyping();
        markRevealed();
        e.showWord(*e.m_word, Stage::Font::Cooper);
        e.m_stage->hideArrow();
        e.m_stage->hideFeedback();
        e.playVideo(e.m_word->signPath(), QStringLiteral("sign"));
        waitForReveal();
    }
}

void WordWritingFamily::checkTypedWord()
{
    ActivityEngine &e = m_engine;
    if (e.m_word && e.m_word->name.toUpper() == m_typedText.toUpper()) {
        forgetWrongAnswers();
        m_typedIndex = 0;
        correct();
    } else {
        wrong();
        // Typing goes on from the first box again, so the text and the boxes stay in step.
        if (e.acceptsLetters() && e.m_word) {
            m_typedIndex = 0;
            e.showWord(*e.m_word, Stage::Font::Blank);
            if (m_firstLetterShown)
                showFirstLetter();
        }
    }
    m_typedText.clear();
}
