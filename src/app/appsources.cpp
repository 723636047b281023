#include "appsources.h"

#include "data/config.h"
#include "data/database.h"
#include "data/datalocation.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/review.h"
#include "data/serverprobe.h"
#include "data/user.h"
#include "data/word.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QSqlQuery>

AppSources::AppSources(Config::Config *config, Letter::LetterList *letters, Word::WordList *words,
                       Language::Language *const *language, User::User *const *user)
    : m_config(config), m_letters(letters), m_words(words), m_language(language), m_user(user)
{ }

AppSources::~AppSources() = default;

bool AppSources::languageSwitch(const QString &key) const
{
    return m_config->value(key, 0) != 0;
}

bool AppSources::userSwitch(const QString &key) const
{
    return *m_user && m_config->value(key, (*m_user)->id) != 0;
}

QString AppSources::showOrder() const
{
    return m_config->showOrder(userId());
}

bool AppSources::isLetterShown(int letterId) const
{
    return m_config->isLetterShown(letterId);
}

bool AppSources::letterByLetter() const
{
    return letterByLetterButton && letterByLetterButton();
}

QString AppSources::signsPath() const
{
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
    return *m_language ? DataLocation::current().readable((*m_language)->mediaPath()
                                                          + QStringLiteral("Cuentos/"))
                       : QString();
}

Supports AppSources::supports() const
{
    return Supports::load(m_config, userId());
}

bool AppSources::isReady() const
{
    return *m_language && *m_user;
}

bool AppSources::hasAvailable()
{
    return !m_offline && *m_language && m_letters->hasAvailable(m_config, *m_language);
}

std::optional<Letter::Letter> AppSources::drawLetter(const DrawFilter &filter)
{
    if (m_offline)
        return std::nullopt;
    m_letters->loadRandom(m_config, *m_language, filter.letters);
    m_letters->reset();
    if (const Letter::Letter *letter = m_letters->next())
        return *letter;
    return std::nullopt;
}

std::optional<Word::Word> AppSources::drawWord(const Letter::Letter &letter,
                                               const DrawFilter &filter)
{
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
    Letter::Letter letter;
    if (id == 0 || m_offline || !letter.loadById(id))
        return std::nullopt;
    return letter;
}

std::optional<Word::Word> AppSources::wordById(int id)
{
    Word::Word word;
    if (id == 0 || m_offline || !word.loadById(id))
        return std::nullopt;
    return word;
}

std::optional<Letter::Letter> AppSources::letterByName(const QString &name)
{
    if (!*m_language)
        return std::nullopt;
    const QString key = QString::number((*m_language)->id) + QLatin1Char(':') + name.toUpper();
    Letter::Letter letter;
    if (!m_offline && letter.findByName(name, *m_language)) {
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
    if (!m_offline) {
        // A connection the server dropped fails at once; a live one answers in a round trip.
        QSqlQuery query;
        if (query.exec(QStringLiteral("SELECT 1")))
            return false;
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
    return true;
}

void AppSources::reconnect()
{
    const Database::State state = Database::openServer(Database::serverService());
    if (state == Database::State::Ready || state == Database::State::ReadOnly) {
        m_offline = false;
        qWarning() << "Quelvanto: the server answers again";
        return;
    }
    m_probe->start();
}
