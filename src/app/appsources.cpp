/*
 * Supplies the activities with letters, words and settings. Without a server database it reads
 * straight from the local lists and Config; with one it uses a SourceWorker that runs each query
 * away from the GUI thread. In the server case each kind of answer lives in a Prepared slot of
 * Shared, guarded by its mutex. ask marks a slot pending and posts the job; the reply fills the
 * slot only if its generation still matches, wakes waiters and queues the whenAnswered callback on
 * the GUI thread. await blocks a caller for a bounded time, once per request. Items are drawn
 * ahead, and when the server goes silent isOffline and lost start a ServerProbe that calls
 * reconnect.
 */
#include "appsources.h"

#include "data/config.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/review.h"
#include "data/serverprobe.h"
#include "data/sql.h"
#include "data/user.h"
#include "data/word.h"
#include "sourceworker.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QMutex>
#include <QWaitCondition>

#include <QRandomGenerator>
#include <QSqlQuery>
#include <map>

namespace {

// One thing the worker prepares, asked for under a key (the settings it was drawn with).
template<class T> struct Prepared
{
    // The settings this value was asked under; callers compare it with the current key to decide
    // whether to ask again.
    QString key;
    // Pending while a job is posted and unanswered; ready only when the newest answer reached the
    // server. A failed answer leaves ready false and keeps the old value.
    bool pending = false;
    bool ready = false;
    // A wait for it ran out: later calls do not wait again until it is answered.
    bool waited = false;
    // Incremented by each ask; a reply carrying an older generation leaves the slot alone, so only
    // the newest request's answer lands.
    quint64 generation = 0;
    T value {};
};

struct Item
{
    // Whether the language had any available letter, even when no word could be drawn for it.
    bool available = false;
    std::optional<Letter::Letter> letter;
    std::optional<Word::Word> word;
};

// The settings rows of a language and user, read by the worker.
struct Settings
{
    QString key;
    QList<std::tuple<QString, int, int>> rows; // key, data, user
};

// What the GUI thread and the worker share; the worker's jobs keep it alive.
struct Shared
{
    QMutex mutex;
    QWaitCondition answered;
    // GUI thread: where answers are told; null once the sources are gone.
    QObject *context = nullptr;
    std::function<void()> callback;
    // Whether the last answered job reached the server; it starts true, so the first isOffline
    // waits for its ping.
    bool reached = true;
    // The last call could not wait for its answer.
    bool notYet = false;
    Prepared<Item> item;
    // std::map keeps element addresses stable, so the slot pointer a job holds stays valid while
    // slots for other letters are added.
    std::map<int, Prepared<std::optional<Word::Word>>> words;
    Prepared<QVector<Letter::Letter>> letters;
    Prepared<bool> ping;
    Prepared<Settings> settings;
};

// Holds the lock; waits a short bound for the slot's answer, unless a wait for it already ran
// out (a silent server is not waited for at each call).
template<class T> bool await(Shared &shared, Prepared<T> &slot)
{
    // Only a pending slot not already given up on is waited for. The loop ends when a reply clears
    // pending or the deadline passes. Once a wait runs out, waited stays set until the next ask,
    // so repeated calls return at once.
    if (slot.pending && !slot.waited) {
        QDeadlineTimer deadline(AppSources::answerWaitMs, Qt::PreciseTimer);
        while (slot.pending && shared.answered.wait(&shared.mutex, deadline)) { }
        if (slot.pending)
            slot.waited = true;
    }
    // False both while the answer is still pending and when it failed; slot.value still holds the
    // previous answer.
    return slot.ready;
}

// Holds the lock; asks the worker for the slot under key. The previous answer stays readable
// until the new one comes.
template<class T>
void ask(SourceWorker &worker, const std::shared_ptr<Shared> &shared, Prepared<T> *slot,
         const QString &key, std::function<T()> work)
{
    slot->key = key;
    slot->pending = true;
    slot->ready = false;
    slot->waited = false;
    // The reply is checked against this captured number, not against the key.
    const quint64 generation = ++slot->generation;
    // The job writes the result on the worker and the reply moves it into the slot; the slot
    // pointer stays valid because the reply also holds shared, which owns the slot.
    auto result = std::make_shared<T>();
    worker.post([result, work = std::move(work)] { *result = work(); },
                [shared, slot, generation, result](bool reached) {
                    // The caller waiting in await holds this mutex, but its wait releases it, so
                    // the reply can get in.
                    QMutexLocker lock(&shared->mutex);
                    shared->reached = reached;
                    // An answer that reached the server clears notYet, so isOffline goes back to
                    // waiting for its pings.
                    if (reached)
                        shared->notYet = false;
                    if (slot->generation == generation) {
                        slot->pending = false;
                        slot->ready = reached;
                        if (reached)
                            slot->value = std::move(*result);
                    }
                    shared->answered.wakeAll();
                    // Nothing is told for a failed answer or after the destructor cleared context;
                    // the call is queued to context's thread, so the callback runs outside this
                    // lock.
                    if (reached && shared->context)
                        QMetaObject::invokeMethod(
                            shared->context,
                            [shared] {
                                // The callback is read when the queued call runs, so one cleared
                                // by the destructor in the meantime is not called.
                                if (shared->callback)
                                    shared->callback();
                            },
                            Qt::QueuedConnection);
                });
}

} // namespace

struct AppSources::Server
{
    // Held apart from Server so that posted jobs, which capture it, keep it alive.
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    QObject context;
    SourceWorker worker;
};

AppSources::AppSources(Config::Config *config, Letter::LetterList *letters, Word::WordList *words,
                       Language::Language *const *language, User::User *const *user)
    : m_config(config), m_letters(letters), m_words(words), m_language(language), m_user(user)
{
    // Without a server database m_server stays null and every method takes its local path.
    if (!Database::isServer())
        return;
    m_server = std::make_shared<Server>();
    m_server->shared->context = &m_server->context;
    // At start, not on a key: the worker's connection opens and the letters come before the
    // first key (bounded, should the server be slow).
    QMutexLocker lock(&m_server->shared->mutex);
    // With no language yet nothing is asked here; serverDrawLetter and serverLetterByName ask
    // later.
    if (*m_language) {
        askLetters();
        // This start-up wait is 2000 ms, separate from answerWaitMs; it ends early once the
        // letters' reply arrives.
        QDeadlineTimer deadline(2000);
        while (m_server->shared->letters.pending
               && m_server->shared->answered.wait(&m_server->shared->mutex, deadline)) { }
    }
}

AppSources::~AppSources()
{
    if (m_server) {
        QMutexLocker lock(&m_server->shared->mutex);
        // Cleared under the lock, so a reply arriving afterwards queues nothing and calls nothing.
        m_server->shared->context = nullptr;
        m_server->shared->callback = nullptr;
    }
}

void AppSources::whenAnswered(std::function<void()> callback)
{
    if (!m_server)
        return;
    QMutexLocker lock(&m_server->shared->mutex);
    // Only one callback is held; a later call replaces it. Without a server it is dropped.
    m_server->shared->callback = std::move(callback);
}

QString AppSources::itemKey(const DrawFilter &filter) const
{
    // Language, user, the three flags, and the letter or category ids only while their flag is on.
    // Changing any of these gives a new key, so an item prepared under other settings is not used.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(*m_language ? (*m_language)->id : 0)
        .arg(filter.userId)
        .arg(filter.letters ? m_config->letterIds : QString())
        .arg(filter.categories ? m_config->categoryIds : QString())
        .arg(filter.letters)
        .arg(filter.categories)
        .arg(filter.review);
}

void AppSources::askItem(const DrawFilter &filter)
{
    // The settings are read again with each draw: a change on another PC shows an item later.
    if (!m_server->shared->settings.pending)
        askSettings();
    // Copies: the worker draws under the settings of now, never the window's live objects.
    Config::Config config = *m_config;
    Language::Language language = *m_language ? **m_language : Language::Language();
    ask<Item>(m_server->worker, m_server->shared, &m_server->shared->item, itemKey(filter),
              [config, language, filter]() mutable {
                  Item item;
                  // The copy of config points at the job's own copy of language, captured by
                  // value.
                  config.language = &language;
                  Letter::LetterList letters;
                  Word::WordList words;
                  item.available = letters.hasAvailable(&config, &language);
                  // Up to 500 tries. Each one draws a random letter and asks Review::loadWord for
                  // a word, stopping at the first word or when no letter comes. After 500 misses
                  // the item is available but has no word.
                  for (int tries = 0; item.available && tries < 500 && !item.word; ++tries) {
                      letters.loadRandom(&config, &language, filter.letters);
                      letters.reset();
                      Letter::Letter *letter = letters.next();
                      if (!letter)
                          break;
                      Review::loadWord(words, &config, filter.review ? filter.userId : 0, letter,
                                       filter.categories, *QRandomGenerator::global());
                      words.reset();
                      if (const Word::Word *word = words.next()) {
                          item.letter = *letter;
                          // Pointers into the job's local lists are cleared before the item
                          // leaves; the GUI side sets language again on the letter.
                          item.letter->language = nullptr;
                          item.word = *word;
                          item.word->letter = nullptr;
                      }
                  }
                  return item;
              });
}

void AppSources::askWord(int letterId, const DrawFilter &filter)
{
    Config::Config config = *m_config;
    Language::Language language = *m_language ? **m_language : Language::Language();
    // The slot key drops review and letters, so it depends on language, user and categories; the
    // job itself still takes the user id from filter.review.
    DrawFilter plain = filter;
    plain.review = false;
    plain.letters = false;
    if (!m_server->shared->settings.pending)
        askSettings();
    ask<std::optional<Word::Word>>(
        m_server->worker, m_server->shared, &m_server->shared->words[letterId], itemKey(plain),
        [config, language, letterId, filter]() mutable {
            config.language = &language;
            Letter::Letter letter;
            letter.id = letterId;
            letter.language = &language;
            Word::WordList words;
            Review::loadWord(words, &config, filter.review ? filter.userId : 0, &letter,
                             filter.categories, *QRandomGenerator::global());
            words.reset();
            std::optional<Word::Word> drawn;
            if (const Word::Word *word = words.next()) {
                drawn = *word;
                drawn->letter = nullptr;
            }
            return drawn;
        });
}

void AppSources::askLetters()
{
    Language::Language language = *m_language ? **m_language : Language::Language();
    ask<QVector<Letter::Letter>>(m_server->worker, m_server->shared, &m_server->shared->letters,
                                 QString::number(language.id), [language]() mutable {
                                     Letter::LetterList list;
                                     list.loadAll(&language);
                                     QVector<Letter::Letter> letters;
                                     list.reset();
                                     while (Letter::Letter *letter = list.next()) {
                                         letters << *letter;
                                         letters.last().language = nullptr;
                                     }
                                     return letters;
                                 });
}

static QString settingsKey(Language::Language *language, int userId)
{
    return QStringLiteral("%1|%2|%3")
        .arg(language ? language->id : 0)
        .arg(userId)
        .arg(Config::Config::generation());
}

void AppSources::askSettings() const
{
    const int language = *m_language ? (*m_language)->id : 0;
    const int user = userId();
    const QString key = settingsKey(*m_language, user);
    ask<Settings>(m_server->worker, m_server->shared, &m_server->shared->settings, key,
                  [key, language, user] {
                      Settings settings;
                      QSqlQuery query(Sql::connection());
                      // On a failed query the Settings goes back with an empty key, which never
                      // equals a current key. The rows are those of user 0 and of this user, in id
                      // order.
                      if (!Sql::exec(query,
                                     "SELECT key, data, id_user FROM config WHERE id_language = "
                                     ":id_language AND id_user IN (0, :id_user) ORDER BY id",
                                     {{":id_language", language}, {":id_user", user}}))
                          return settings;
                      settings.key = key;
                      while (query.next())
                          settings.rows.append({query.value(0).toString(), query.value(1).toInt(),
                                                query.value(2).toInt()});
                      return settings;
                  });
}

std::optional<QList<std::tuple<QString, int, int>>> AppSources::settingRows() const
{
    if (!m_server || !*m_language)
        return std::nullopt;
    const QString current = settingsKey(*m_language, userId());
    Shared &shared = *m_server->shared;
    QMutexLocker lock(&shared.mutex);
    // Read again only when the held rows were taken under another key. A new ask is posted unless
    // this same key is already on its way, and then the call waits at most once.
    if (shared.settings.value.key != current) {
        if (!shared.settings.pending || shared.settings.key != current)
            askSettings();
        await(shared, shared.settings);
    }
    // Rows of this language and child, even from before a change made here this moment,
    // beat a wait on the server.
    if (shared.settings.value.key.section(QLatin1Char('|'), 0, 1)
        != current.section(QLatin1Char('|'), 0, 1))
        return std::nullopt;
    // Example: held key 3|12|5 against a current 3|12|6 still returns these rows; against 4|12|6
    // the result is nullopt and callers fall back to Config.
    return shared.settings.value.rows;
}

int AppSources::setting(const QString &key, int user) const
{
    const auto rows = settingRows();
    // Without server rows Config answers; a key absent from the rows gives 0.
    if (!rows)
        return m_config->value(key, user);
    // The owner must equal user exactly, so a user's lookup does not fall back to the
    // language-wide rows of user 0.
    for (const auto &[name, data, owner] : *rows) {
        if (owner == user && name == key)
            return data;
    }
    return 0;
}

bool AppSources::languageSwitch(const QString &key) const
{
    return setting(key, 0) != 0;
}

bool AppSources::userSwitch(const QString &key) const
{
    // Without a user the switch is off and no setting is read.
    return *m_user && setting(key, (*m_user)->id) != 0;
}

QString AppSources::showOrder() const
{
    return Config::Config::showOrderCode(setting(QStringLiteral("show-order"), userId()));
}

bool AppSources::isLetterShown(int letterId) const
{
    // With no chosen letters, or with strict-filter-show off, every letter counts as shown.
    if (m_config->letterIds.isEmpty())
        return true;
    if (setting(QStringLiteral("strict-filter-show"), 0) == 0)
        return true;
    // The id must match one comma-separated entry exactly: with "4,17", id 17 is shown and id 7 is
    // not.
    return m_config->letterIds.split(',').contains(QString::number(letterId));
}

bool AppSources::letterByLetter() const
{
    // False when no button function has been set.
    return letterByLetterButton && letterByLetterButton();
}

QString AppSources::signsPath() const
{
    // Each media path is empty without a language; otherwise DataLocation resolves the language's
    // subfolder.
    return *m_language
        ? DataLocation::current().readable((*m_language)->mediaPath() + QStringLiteral("Senas/"))
        : QString();
}

QString AppSources::flusPath() const
{
    return *m_language
        ? DataLocation::current().readable((*m_language)->mediaPath() + QStringLiteral("Flus/"))
        : QString();
}

QString AppSources::storiesPath() const
{
    return *m_language
        ? DataLocation::current().readable((*m_language)->mediaPath() + QStringLiteral("Cuentos/"))
        : QString();
}

Supports AppSources::supports() const
{
    // The local Supports::load answers off the server, without a config language, or without a
    // user id above 0. It also answers when no server rows can be used.
    if (!m_server || !m_config->language || userId() <= 0)
        return Supports::load(m_config, userId());
    const auto rows = settingRows();
    if (!rows)
        return Supports::load(m_config, userId());
    Supports supports;
    const QStringList keys = Supports::keys();
    for (const auto &[name, data, owner] : *rows) {
        // Only this user's rows whose name is a Supports key are applied.
        if (owner == userId() && keys.contains(name))
            supports.set(name, data);
    }
    return supports;
}

bool AppSources::isReady() const
{
    return *m_language && *m_user;
}

bool AppSources::hasAvailable()
{
    if (m_server)
        return serverHasAvailable();
    // Off the server, nothing is available while offline or without a language.
    return !m_offline && *m_language && m_letters->hasAvailable(m_config, *m_language);
}

std::optional<Letter::Letter> AppSources::drawLetter(const DrawFilter &filter)
{
    if (m_server)
        return serverDrawLetter(filter);
    if (m_offline)
        return std::nullopt;
    // Locally the shared m_letters list is reloaded and its first letter taken as the draw.
    m_letters->loadRandom(m_config, *m_language, filter.letters);
    m_letters->reset();
    if (const Letter::Letter *letter = m_letters->next())
        return *letter;
    return std::nullopt;
}

std::optional<Word::Word> AppSources::drawWord(const Letter::Letter &letter,
                                               const DrawFilter &filter)
{
    if (m_server)
        return serverDrawWord(letter, filter);
    if (m_offline)
        return std::nullopt;
    Letter::Letter copy = letter;
    // Question items may bring a missed word back; the others draw plainly (user id 0).
    Review::loadWord(*m_words, m_config, filter.review ? filter.userId : 0, &copy,
                     filter.categories, *QRandomGenerator::global());
    m_words->reset();
    const Word::Word *word = m_words->next();
    if (!word)
        return std::nullopt;
    // The caller points the word at its own copy of the letter.
    Word::Word drawn = *word;
    drawn.letter = nullptr;
    return drawn;
}

std::optional<Letter::Letter> AppSources::letterById(int id)
{
    if (m_server) {
        QMutexLocker lock(&m_server->shared->mutex);
        // Looked up among the letters the worker prepared, without waiting; before they arrive, or
        // for id 0, the result is nullopt. The worker cleared language, so it is set to the
        // current one.
        for (Letter::Letter letter : std::as_const(m_server->shared->letters.value)) {
            if (letter.id == id && id != 0) {
                letter.language = *m_language;
                return letter;
            }
        }
        return std::nullopt;
    }
    Letter::Letter letter;
    if (id == 0 || m_offline || !letter.loadById(id))
        return std::nullopt;
    return letter;
}

std::optional<Word::Word> AppSources::wordById(int id)
{
    if (m_server) {
        // On the server only words already handed out by serverDrawWord are found.
        const auto handed = m_handedWords.constFind(id);
        if (handed == m_handedWords.constEnd())
            return std::nullopt;
        return *handed;
    }
    Word::Word word;
    if (id == 0 || m_offline || !word.loadById(id))
        return std::nullopt;
    return word;
}

std::optional<Letter::Letter> AppSources::letterByName(const QString &name)
{
    if (!*m_language)
        return std::nullopt;
    if (m_server)
        return serverLetterByName(name);
    // The cache key is the language id and the upper-case name: language 3 and "a" give "3:A".
    const QString key = QString::number((*m_language)->id) + QLatin1Char(':') + name.toUpper();
    Letter::Letter letter;
    if (!m_offline && letter.findByName(name, *m_language)) {
        // Found letters are remembered only on a server database, so they can still be returned
        // while it cannot be reached.
        if (Database::isServer())
            m_knownLetters.insert(key, letter);
        return letter;
    }
    if (Database::isServer() && isOffline()) {
        const auto known = m_knownLetters.constFind(key);
        if (known != m_knownLetters.constEnd())
            return *known;
    }
    return std::nullopt;
}

int AppSources::userId() const
{
    return *m_user ? (*m_user)->id : 0;
}

bool AppSources::isOffline()
{
    if (!Database::isServer())
        return false;
    if (m_server) {
        Shared &shared = *m_server->shared;
        QMutexLocker lock(&shared.mutex);
        const auto ping = [&] {
            ask<bool>(m_server->worker, m_server->shared, &shared.ping, QString(), [] {
                QSqlQuery query(Sql::connection());
                return Sql::exec(query, QStringLiteral("SELECT 1"), {});
            });
        };
        // When the last reply reached the server and no call gave up, a ping is posted unless one
        // runs, and is waited for once; a good ping means online. Otherwise a fresh ping is posted
        // without any wait.
        if (shared.reached && !shared.notYet) {
            if (!shared.ping.pending)
                ping();
            if (await(shared, shared.ping))
                return false;
        } else if (!shared.ping.pending) {
            // Asked again at each call, one at a time: the answer says when it is back.
            ping();
            shared.ping.waited = true;
        }
        // Only a reply that actually failed starts the probe; a mere timeout reports offline
        // without it.
        if (!shared.reached)
            lost();
        return true;
    }
    if (!m_offline) {
        // A connection the server dropped fails at once; a live one answers in a round trip.
        QSqlQuery query;
        // Locally the check runs SELECT 1 on the default connection, on the calling thread.
        if (query.exec(QStringLiteral("SELECT 1")))
            return false;
        m_offline = true;
        qWarning() << "Quelvanto: the server cannot be reached; trying again every"
                   << ServerProbe::retryMs / 1000 << "s";
    }
    if (!m_probe) {
        m_probe = std::make_unique<ServerProbe>();
        // The probe is the connection's context, so the connection ends with the probe.
        QObject::connect(m_probe.get(), &ServerProbe::reachable, m_probe.get(),
                         [this] { reconnect(); });
    }
    m_probe->start();
    return true;
}

void AppSources::lost()
{
    // The program's own connection (settings, records' reads) is opened anew once it is back.
    if (!m_offline) {
        // Warns only on the change to offline, not at each call.
        m_offline = true;
        qWarning() << "Quelvanto: the server cannot be reached; trying again every"
                   << ServerProbe::retryMs / 1000 << "s";
    }
    if (!m_probe) {
        m_probe = std::make_unique<ServerProbe>();
        QObject::connect(m_probe.get(), &ServerProbe::reachable, m_probe.get(),
                         [this] { reconnect(); });
    }
    m_probe->start();
}

bool AppSources::serverHasAvailable()
{
    if (!*m_language)
        return false;
    DrawFilter filter;
    filter.userId = userId();
    filter.review = true;
    Shared &shared = *m_server->shared;
    QMutexLocker lock(&shared.mutex);
    // Asked again when the key changed, or when the slot is idle without a good answer after a
    // failed reply.
    if (shared.item.key != itemKey(filter) || (!shared.item.pending && !shared.item.ready))
        askItem(filter);
    if (!await(shared, shared.item)) {
        // notYet makes the next isOffline post a ping without waiting for it.
        shared.notYet = true;
        return false;
    }
    return shared.item.value.available;
}

std::optional<Letter::Letter> AppSources::serverDrawLetter(const DrawFilter &filter)
{
    if (!*m_language)
        return std::nullopt;
    Shared &shared = *m_server->shared;
    QMutexLocker lock(&shared.mutex);
    // Letters of another language are replaced, so letterById and serverLetterByName can find the
    // drawn letter.
    if (shared.letters.key != QString::number((*m_language)->id) && !shared.letters.pending)
        askLetters();
    if (shared.item.key != itemKey(filter) || (!shared.item.pending && !shared.item.ready))
        askItem(filter);
    if (!await(shared, shared.item)) {
        shared.notYet = true;
        return std::nullopt;
    }
    // Moved out before askItem posts the next draw, which resets the slot.
    const Item item = std::move(shared.item.value);
    // The next one is drawn now, while the child looks at this one.
    askItem(filter);
    if (!item.letter || !item.word) {
        // Nothing to draw: the caller's further tries do not wait for the next answer.
        shared.item.waited = true;
        return std::nullopt;
    }
    Letter::Letter letter = *item.letter;
    letter.language = *m_language;
    // The word is kept with the letter id and key, so serverDrawWord hands out exactly this word
    // for the same letter under the same filter.
    m_drawnWord = item.word;
    m_drawnLetterId = letter.id;
    m_drawnKey = itemKey(filter);
    return letter;
}

std::optional<Word::Word> AppSources::serverDrawWord(const Letter::Letter &letter,
                                                     const DrawFilter &filter)
{
    std::optional<Word::Word> word;
    // The drawn word goes out once; afterwards the per-letter words slot is used.
    if (m_drawnWord && m_drawnLetterId == letter.id && m_drawnKey == itemKey(filter)) {
        word = std::move(m_drawnWord);
        m_drawnWord.reset();
    } else {
        DrawFilter plain = filter;
        plain.review = false;
        plain.letters = false;
        Shared &shared = *m_server->shared;
        QMutexLocker lock(&shared.mutex);
        Prepared<std::optional<Word::Word>> &slot = shared.words[letter.id];
        // Asked again when the plain key changed, or when the slot is idle after a failed reply.
        if (slot.key != itemKey(plain) || (!slot.pending && !slot.ready))
            askWord(letter.id, filter);
        if (!await(shared, slot)) {
            shared.notYet = true;
            return std::nullopt;
        }
        word = std::move(slot.value);
        // The next word of this letter waits for its next key.
        askWord(letter.id, filter);
    }
    if (word)
        m_handedWords.insert(word->id, *word);
    return word;
}

std::optional<Letter::Letter> AppSources::serverLetterByName(const QString &name)
{
    const QString upper = name.toUpper();
    const QString language = QString::number((*m_language)->id);
    Shared &shared = *m_server->shared;
    QMutexLocker lock(&shared.mutex);
    const auto find = [&]() -> std::optional<Letter::Letter> {
        if (shared.letters.key != language)
            return std::nullopt;
        for (Letter::Letter letter : std::as_const(shared.letters.value)) {
            // Names are compared with the upper-case form of name.
            if (letter.name == upper) {
                letter.language = *m_language;
                return letter;
            }
        }
        return std::nullopt;
    };
    if (std::optional<Letter::Letter> letter = find())
        return letter;
    // Not known yet, or added since: the letters are read again.
    if (!shared.letters.pending || shared.letters.key != language)
        askLetters();
    if (!await(shared, shared.letters)) {
        shared.notYet = true;
        return std::nullopt;
    }
    return find();
}

void AppSources::reconnect()
{
    // Any state other than Ready or ReadOnly means the server is still out, and the probe is
    // started again.
    const Database::State state = Database::openServer(Database::serverService());
    if (state == Database::State::Ready || state == Database::State::ReadOnly) {
        m_offline = false;
        qWarning() << "Quelvanto: the server answers again";
        return;
    }
    m_probe->start();
}
