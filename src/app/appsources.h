#pragma once

#include "activities/activitysources.h"

#include <QHash>
#include <QList>

#include <optional>
#include <tuple>

#include <functional>
#include <memory>

class ServerProbe;
class SourceWorker;

namespace Config {
class Config;
}
namespace Language {
class Language;
}
namespace Letter {
class LetterList;
}
namespace User {
class User;
}
namespace Word {
class WordList;
}

// The engine's settings and draws over the program's configuration store and lists; the
// language and user are read through pointers to the window's, so a change is seen at once.
class AppSources : public ActivitySettings, public ItemSource
{
public:
    AppSources(Config::Config *config, Letter::LetterList *letters, Word::WordList *words,
               Language::Language *const *language, User::User *const *user);
    ~AppSources() override;

    // The stop-motion button of the window.
    std::function<bool()> letterByLetterButton;

    bool languageSwitch(const QString &key) const override;
    bool userSwitch(const QString &key) const override;
    QString showOrder() const override;
    bool isLetterShown(int letterId) const override;
    bool letterByLetter() const override;
    QString signsPath() const override;
    QString flusPath() const override;
    QString storiesPath() const override;
    Supports supports() const override;

    bool isReady() const override;
    bool hasAvailable() override;
    std::optional<Letter::Letter> drawLetter(const DrawFilter &filter) override;
    std::optional<Word::Word> drawWord(const Letter::Letter &letter,
                                       const DrawFilter &filter) override;
    std::optional<Letter::Letter> letterById(int id) override;
    std::optional<Word::Word> wordById(int id) override;
    std::optional<Letter::Letter> letterByName(const QString &name) override;
    int userId() const override;
    bool isOffline() override;
    void whenAnswered(std::function<void()> callback) override;

    // On a server, how long a draw waits for the worker's answer before it says "not yet".
    static constexpr int answerWaitMs = 15;

private:
    struct Server;

    // The server came back: the dead default connection is opened anew.
    void reconnect();
    void lost();
    // On a server: the draws, prepared ahead by the worker.
    bool serverHasAvailable();
    std::optional<Letter::Letter> serverDrawLetter(const DrawFilter &filter);
    std::optional<Word::Word> serverDrawWord(const Letter::Letter &letter,
                                             const DrawFilter &filter);
    std::optional<Letter::Letter> serverLetterByName(const QString &name);
    QString itemKey(const DrawFilter &filter) const;
    void askItem(const DrawFilter &filter);
    void askWord(int letterId, const DrawFilter &filter);
    void askLetters();
    // On a server: a setting from the worker's copy of the rows; read here when it has none.
    int setting(const QString &key, int userId) const;
    std::optional<QList<std::tuple<QString, int, int>>> settingRows() const;
    void askSettings() const;

    Config::Config *m_config;
    Letter::LetterList *m_letters;
    Word::WordList *m_words;
    Language::Language *const *m_language;
    User::User *const *m_user;

    // The server was lost: draws give nothing at once (no call waits on a dead network)
    // until the probe finds it again.
    bool m_offline = false;
    std::unique_ptr<ServerProbe> m_probe;
    // Letters found while the server answered, so the item on screen goes on without it.
    QHash<QString, Letter::Letter> m_knownLetters;
    std::shared_ptr<Server> m_server;
    std::function<void()> m_answered;
    // The word drawn with the question letter just handed out.
    std::optional<Word::Word> m_drawnWord;
    int m_drawnLetterId = 0;
    QString m_drawnKey;
    // Words handed out, for the repeat key.
    QHash<int, Word::Word> m_handedWords;
};
