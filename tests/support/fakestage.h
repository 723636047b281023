/*
 * Declares the test doubles for the activity engine: a stage that records calls, settings held in
 * public fields, and an in-memory item source. Tests set the public fields directly (switches,
 * order, script, offline, ready) before or between engine steps, and read back `calls`,
 * `handFrames` and `drawn` to check what happened.
 */
#pragma once

#include "activities/activitysources.h"
#include "activities/stage.h"
#include "data/language.h"

#include <QMap>
#include <QStringList>

// A stage that writes down every call as a line ("word cooper min/q,min/u", "video <path>").
class FakeStage : public Stage
{
public:
    // One line per stage call, oldest first; tests may clear it between steps to look only at new
    // calls.
    QStringList calls;
    // Lines starting with a prefix, in order.
    QStringList with(const QString &prefix) const;
    // Counts with the same prefix rule as with(), so count("hide") counts every hide call of any
    // kind.
    int count(const QString &prefix) const { return int(with(prefix).size()); }
    // The last frames given to the hands.
    QStringList handFrames;
    // Interval in milliseconds of the last playHands call, 0 until one is made.
    int handInterval = 0;

    void showTitle(int activity) override;
    void showWord(const QStringList &imageNames, Font font) override;
    void setLetter(int box, const QString &imageName, Font font) override;
    void startWord() override;
    void appendLetter(int box, const QString &imageName) override;
    void hideWord(bool clear) override;
    void showWordAgain() override;
    void showPicture(const QString &path) override;
    void hidePicture() override;
    void playVideo(const QString &path, int speedPercent, bool mirrored) override;
    void stopVideo() override;
    void playHands(const QStringList &frames, int intervalMs) override;
    void playFlus(const QStringList &frames, int intervalMs) override;
    void stopSequences() override;
    void showHandPicture(const QString &path) override;
    void hideHandPicture() override;
    void showFeedback(bool good, int variant) override;
    void hideFeedback() override;
    void showArrow(Arrow arrow) override;
    void hideArrow() override;
    void showBottomLetter(const QString &imageName) override;
    void hideBottomLetter() override;
    void showWarning(Warning warning) override;
    void hideWarnings() override;
    void reportNoWords() override;
    void showHint() override;
    void hideHint() override;
    void showStory(const QString &folder, int story, int pages) override;
    void releaseButtons() override;
    void clear() override;

    static QString fontName(Font font);
};

// Settings held in fields.
class FakeSettings : public ActivitySettings
{
public:
    // One map serves both language and user switches; a key that was never set reads as false.
    QMap<QString, bool> switches;
    QString order = QStringLiteral("wiv");
    bool byLetter = false;
    // Every letter is shown except those whose ids are listed here.
    QList<int> hiddenLetters;
    Supports childSupports;

    bool languageSwitch(const QString &key) const override { return switches.value(key); }
    bool userSwitch(const QString &key) const override { return switches.value(key); }
    QString showOrder() const override { return order; }
    bool isLetterShown(int letterId) const override { return !hiddenLetters.contains(letterId); }
    bool letterByLetter() const override { return byLetter; }
    // Fixed folders, so recorded paths in `calls` can be matched against known prefixes.
    QString signsPath() const override { return QStringLiteral("/signs/"); }
    QString flusPath() const override { return QStringLiteral("/flus/"); }
    QString storiesPath() const override { return QStringLiteral("/stories/"); }
    Supports supports() const override { return childSupports; }
};

// Letters and words in memory; the question draws follow a script of word ids, then go
// round all words.
class ScriptedSource : public ItemSource
{
public:
    ScriptedSource();

    int addLetter(const QString &name);
    // A word with picture, sign and lips files named after it ("queso.png", ...), unless
    // withPicture is false.
    int addWord(const QString &name, int letterId, bool withPicture = true);
    void removeWord(int id);

    // Word ids handed out before the round-robin starts; each draw removes one from the front.
    QList<int> script;
    bool ready = true;
    // Number of drawWord calls that returned a word.
    int drawn = 0;
    // A server that cannot be reached: nothing is drawn.
    bool offline = false;

    bool isReady() const override { return ready; }
    // False when offline or when every word has been removed, matching the cases where drawLetter
    // returns nothing.
    bool hasAvailable() override { return !offline && !m_words.isEmpty(); }
    bool isOffline() override { return offline; }
    std::optional<Letter::Letter> drawLetter(const DrawFilter &filter) override;
    std::optional<Word::Word> drawWord(const Letter::Letter &letter,
                                       const DrawFilter &filter) override;
    std::optional<Letter::Letter> letterById(int id) override;
    std::optional<Word::Word> wordById(int id) override;
    std::optional<Letter::Letter> letterByName(const QString &name) override;
    // Every test runs as the same user.
    int userId() const override { return 1; }

private:
    int nextWordId();

    Language::Language m_language;
    QList<Letter::Letter> m_letters;
    QList<Word::Word> m_words;
    // Word id to letter id; wordById uses it to fill each copy's letter pointer.
    QMap<int, int> m_letterOf;
    int m_round = 0;
    // Id of the word drawLetter chose and drawWord has not yet returned; 0 means none.
    int m_pending = 0;
};
