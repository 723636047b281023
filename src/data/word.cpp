/*
 * Reads and writes word rows and their category links through the Sql helpers, finds where each
 * word's media files are read from, and draws random words for a letter. A Word is filled from a
 * query row whose column order is fixed by selectWord. loadById and findByFullName then attach the
 * letter through resolveLetter. save looks the word up by full name and letter and either updates
 * that row or inserts and reloads it to learn the new id. WordList holds loaded words and a cursor
 * that next() walks; every load clears both. randomId first tries the position tables through
 * slotDraw and falls back to an ORDER BY RANDOM() statement built by candidateIdsQuery.
 */
#include "word.h"

#include "category.h"
#include "config.h"
#include "datalocation.h"
#include "dialect.h"
#include "letter.h"
#include "mediacache.h"
#include "randomdraw.h"
#include "sql.h"
#include "wordsave.h"

#include <QRandomGenerator>
#include <QSet>

namespace Word {

namespace {

// Columns 0–5 are read by fillFrom and column 6 (id_letter) by the callers. The trailing space
// lets a WHERE clause be appended directly.
const QString selectWord
    = QStringLiteral("SELECT id, name, fullName, image, sign, lips, id_letter FROM word ");
const QString byFullName = QStringLiteral("WHERE fullName = :fullName AND id_letter = :id_letter");

// An empty result means "no category filter", and callers then take every word of the letter. The
// IN list is rebuilt from the parsed ids rather than copied from the config text.
QString categoryFilter(Config::Config *config, bool useCategoryFilter)
{
    if (!config || !useCategoryFilter)
        return QString();
    return Config::Config::joinIds(Config::Config::parseIds(config->categoryIds));
}

} // namespace

// Column 6 is not read here, so words filled only by this method (loadByCategory) keep a null
// letter.
void Word::fillFrom(const QSqlQuery &query)
{
    id = query.value(0).toInt();
    name = query.value(1).toString();
    fullName = query.value(2).toString();
    image = query.value(3).toString();
    sign = query.value(4).toString();
    lips = query.value(5).toString();
}

// When the current letter already has this id it is kept, so the letter passed to findByFullName
// is not reloaded. Otherwise a fresh Letter is owned through m_ownLetter, which keeps the raw
// letter pointer valid for this Word and its copies. If the load fails, letter becomes null, and
// then mediaPath is empty and insert and save return false.
void Word::resolveLetter(int letterId)
{
    if (letter && letter->id == letterId)
        return;
    auto loaded = std::make_shared<Letter::Letter>();
    if (loaded->loadById(letterId)) {
        m_ownLetter = loaded;
        letter = loaded.get();
    } else {
        m_ownLetter.reset();
        letter = nullptr;
    }
}

bool Word::loadById(int wordId)
{
    QSqlQuery query(Sql::connection());
    Sql::exec(query, selectWord + "WHERE id = :id", {{":id", wordId}});
    if (!Sql::first(query))
        return false;
    fillFrom(query);
    resolveLetter(query.value(6).toInt());
    return true;
}

bool Word::findByFullName(const QString &wordFullName, Letter::Letter *inLetter)
{
    if (!inLetter)
        return false;
    // This is set before the query, so a word that is not found still points at inLetter.
    letter = inLetter;
    QSqlQuery query(Sql::connection());
    Sql::exec(query, selectWord + byFullName,
              {{":fullName", wordFullName}, {":id_letter", inLetter->id}});
    if (!Sql::first(query))
        return false;
    fillFrom(query);
    resolveLetter(query.value(6).toInt());
    return true;
}

// The new row's id is not read back here; save does that through findByFullName.
bool Word::insert()
{
    if (!letter)
        return false;
    return Sql::write("INSERT INTO word (name, fullName, image, sign, lips, id_letter) "
                      "VALUES (:name, :fullName, :image, :sign, :lips, :id_letter)",
                      {{":name", Sql::text(name)},
                       {":fullName", Sql::text(fullName)},
                       {":image", Sql::text(image)},
                       {":sign", Sql::text(sign)},
                       {":lips", Sql::text(lips)},
                       {":id_letter", letter->id}});
}

// id_letter is not written, so moving a word to another letter is not stored by this method.
bool Word::update()
{
    return Sql::write("UPDATE word SET name = :name, fullName = :fullName, image = :image, "
                      "sign = :sign, lips = :lips WHERE id = :id",
                      {{":name", Sql::text(name)},
                       {":fullName", Sql::text(fullName)},
                       {":image", Sql::text(image)},
                       {":sign", Sql::text(sign)},
                       {":lips", Sql::text(lips)},
                       {":id", id}});
}

// This is an upsert keyed by full name and letter. If "casa" already exists in letter 3 with id
// 12, this object takes id 12 and updates that row, whatever id it held before. A failed lookup
// returns false, while an empty lookup leads to an insert.
bool Word::save()
{
    if (!letter)
        return false;
    QSqlQuery query(Sql::connection());
    if (!Sql::exec(query, selectWord + byFullName,
                   {{":fullName", Sql::text(fullName)}, {":id_letter", letter->id}}))
        return false;
    if (Sql::first(query)) {
        id = query.value(0).toInt();
        return update();
    }
    if (!insert())
        return false;
    // Reloads the new row to fill in its id.
    return findByFullName(fullName, letter);
}

bool Word::remove()
{
    return Sql::write("DELETE FROM word WHERE id = :id", {{":id", id}});
}

bool Word::removeWithLinks()
{
    // The links are deleted before the word row, and either both deletions commit or neither does.
    Sql::Transaction transaction;
    if (!transaction.isActive())
        return false;
    const bool removed
        = Sql::write("DELETE FROM word_x_category WHERE id_word = :id", {{":id", id}})
        && Sql::write("DELETE FROM word WHERE id = :id", {{":id", id}});
    if (!removed || !transaction.commit())
        return false;
    // Runs only after the commit. Its result is ignored, so a failed media cleanup still reports
    // success.
    WordSave::removeUnusedMedia();
    return true;
}

bool Word::addCategory(Category::Category *category)
{
    if (!category)
        return false;
    // Adding a pair that is already there is absorbed by ON CONFLICT DO NOTHING instead of
    // failing.
    return Sql::write("INSERT INTO word_x_category (id_word, id_category) "
                      "VALUES (:id_word, :id_category) ON CONFLICT DO NOTHING",
                      {{":id_word", id}, {":id_category", category->id}});
}

bool Word::removeCategory(Category::Category *category)
{
    if (!category)
        return false;
    return Sql::write("DELETE FROM word_x_category WHERE id_word = :id_word AND "
                      "id_category = :id_category",
                      {{":id_word", id}, {":id_category", category->id}});
}

bool Word::hasCategory(Category::Category *category)
{
    if (!category)
        return false;
    QSqlQuery query(Sql::connection());
    Sql::exec(query,
              "SELECT id FROM word_x_category WHERE id_word = :id_word AND "
              "id_category = :id_category",
              {{":id_word", id}, {":id_category", category->id}});
    // True when at least one link row exists.
    return Sql::first(query);
}

QString Word::mediaPath() const
{
    if (!letter)
        return QString();
    // letter->mediaPath() ends with a slash, so "L/" and fullName "casa" give "L/casa/".
    return letter->mediaPath() + fullName + "/";
}

QString Word::mediaFile(const QString &kind, const QString &fileName) const
{
    // The local path is always worked out. The cache is asked only for a stored word (id > 0) with
    // a named file. An empty fileName yields the folder itself.
    const QString local = DataLocation::current().readable(mediaPath() + fileName);
    MediaCache *cache = MediaCache::current();
    return cache && id > 0 && !fileName.isEmpty() ? cache->path(id, kind, local) : local;
}

QString Word::imagePath() const
{
    return mediaFile(QStringLiteral("image"), image);
}

QString Word::signPath() const
{
    return mediaFile(QStringLiteral("sign"), sign);
}

QString Word::lipsPath() const
{
    return mediaFile(QStringLiteral("lips"), lips);
}

// id_letter is selected but fillFrom does not read it, so these words have a null letter. A failed
// statement leaves the list empty.
void WordList::loadByCategory(Category::Category *category)
{
    m_words.clear();
    m_cursor = 0;
    if (!category)
        return;
    QSqlQuery query(Sql::connection());
    if (!Sql::exec(query,
                   "SELECT w.id, w.name, w.fullName, w.image, w.sign, w.lips, w.id_letter "
                   "FROM word w JOIN word_x_category wc ON wc.id_word = w.id "
                   "WHERE wc.id_category = :id_category ORDER BY w.name ASC",
                   {{":id_category", category->id}})
        || !query.isSelect())
        return;
    while (query.next()) {
        Word word;
        word.fillFrom(query);
        m_words.append(word);
    }
}

QList<QPair<int, QString>> WordList::namesByCategory(Category::Category *category)
{
    QList<QPair<int, QString>> names;
    QSqlQuery query(Sql::connection());
    // The rows are read once in order, so no backward navigation is needed.
    query.setForwardOnly(true);
    if (!category
        || !Sql::exec(query,
                      "SELECT w.id, w.name FROM word_x_category wc JOIN word w ON w.id = "
                      "wc.id_word WHERE wc.id_category = :id_category ORDER BY w.name ASC",
                      {{":id_category", category->id}})
        || !query.isSelect())
        return names;
    while (query.next())
        names.append({query.value(0).toInt(), query.value(1).toString()});
    return names;
}

QList<QPair<int, QString>> WordList::fullNamesByLetter(int letterId)
{
    QList<QPair<int, QString>> names;
    QSqlQuery query(Sql::connection());
    query.setForwardOnly(true);
    if (!Sql::exec(query, "SELECT id, fullName FROM word WHERE id_letter = :id_letter",
                   {{":id_letter", letterId}})
        || !query.isSelect())
        return names;
    while (query.next())
        names.append({query.value(0).toInt(), query.value(1).toString()});
    return names;
}

// The returned fragment still needs :id_letter bound by whoever runs it.
QString WordList::candidateIdsQuery(Config::Config *config, bool useCategoryFilter)
{
    // With categories, only the letter's links to them are read (letter_x_category, kept by
    // the schema's triggers); GROUP BY makes a word linked to several of them one candidate.
    const QString categoryIds = categoryFilter(config, useCategoryFilter);
    // The filter is off or no ids were parsed: every word of the letter is a candidate.
    if (categoryIds.isEmpty())
        return "SELECT w.id FROM word w WHERE w.id_letter = :id_letter";
    if (Sql::hasTable(QStringLiteral("letter_x_category")))
        return "SELECT lc.id_word FROM letter_x_category lc WHERE lc.id_letter = :id_letter AND "
               "lc.id_category IN ("
            + categoryIds + ") GROUP BY lc.id_word";
    // A database made before that table: each word of the letter tested once.
    return "SELECT w.id FROM word w WHERE w.id_letter = :id_letter AND EXISTS (SELECT 1 FROM "
           "word_x_category wc WHERE wc.id_word = w.id AND wc.id_category IN ("
        + categoryIds + "))";
}

QString WordList::candidatesQuery(Config::Config *config, bool useCategoryFilter)
{
    return selectWord + "WHERE id IN (" + candidateIdsQuery(config, useCategoryFilter) + ")";
}

QString WordList::joinedCandidatesQuery(Config::Config *config, bool useCategoryFilter)
{
    const QString categoryIds = categoryFilter(config, useCategoryFilter);
    if (categoryIds.isEmpty())
        return "SELECT id, name, fullName, image, sign, lips, id_letter FROM word "
               "WHERE id_letter = :id_letter";
    // DISTINCT collapses the join rows of a word linked to several chosen categories into one.
    return "SELECT DISTINCT w.id, w.name, w.fullName, w.image, w.sign, w.lips, w.id_letter "
           "FROM word w JOIN word_x_category wc ON wc.id_word = w.id "
           "WHERE w.id_letter = :id_letter AND wc.id_category IN ("
        + categoryIds + ")";
}

// The subquery yields at most one id; when the letter has no candidate, the statement returns no
// row.
QString WordList::randomQuery(Config::Config *config, bool useCategoryFilter)
{
    // The draw shuffles ids only, straight from an index; just the chosen row is read.
    return selectWord + "WHERE id = (" + candidateIdsQuery(config, useCategoryFilter)
        + " ORDER BY RANDOM() LIMIT 1)";
}

namespace {

// The draw by positions (word_slot, link_slot): without categories one statement picks a
// random position of the letter. With categories a position is drawn among the letter's
// links to them, and a word linked to m of them is kept with probability 1/m, so each word
// is as likely as any other. Returns -1 when the file has no positions.
int slotDraw(const QList<int> &categories, int letterId, QRandomGenerator &random)
{
    // The return values are the drawn id, 0 when there is surely no candidate, and -1 when the
    // position tables cannot answer and the caller should fall back.
    QSqlQuery query(Sql::connection());
    if (categories.isEmpty()) {
        if (!Sql::exec(query,
                       "SELECT id_word FROM word_slot WHERE id_letter = :id_letter AND slot = "
                       "(SELECT "
                           + Dialect::randomBelow(QStringLiteral("max(slot) + 1"))
                           + " FROM word_slot WHERE id_letter = :id_letter)",
                       {{":id_letter", letterId}}))
            return -1;
        // No row at the drawn slot gives 0. This includes a letter with no positions, where
        // max(slot) is null.
        return query.next() ? query.value(0).toInt() : 0;
    }
    // Builds one VALUES row per category from integer ids. Each row is paired with the number of
    // that category's positions for the letter, or null when it has none.
    QStringList values;
    for (int id : categories)
        values << "(" + QString::number(id) + ")";
    if (!Sql::exec(query,
                   "SELECT column1, (SELECT max(slot) + 1 FROM link_slot WHERE id_letter = "
                   ":id_letter AND id_category = column1) FROM (VALUES "
                       + values.join(',') + ") AS chosen",
                   {{":id_letter", letterId}}))
        return -1;
    // Pairs of (category, positions). For example, category 4 with 3 positions and category 7 with
    // 5 give total 8.
    QList<QPair<int, qint64>> counts;
    qint64 total = 0;
    while (query.next()) {
        const qint64 count = query.value(1).toLongLong();
        if (count > 0) {
            counts.append({query.value(0).toInt(), count});
            total += count;
        }
    }
    if (total == 0)
        return 0;
    const QString statement = "SELECT ls.id_word, (SELECT count(*) FROM letter_x_category lc "
                              "WHERE lc.id_letter = :id_letter AND lc.id_word = ls.id_word AND "
                              "lc.id_category IN ("
        + Config::Config::joinIds(categories)
        + ")) FROM link_slot ls WHERE ls.id_letter = :id_letter AND ls.id_category = "
          ":id_category AND ls.slot = :slot";
    // A word is kept at least one time in (number of categories), so this rarely ends empty.
    for (int tries = 0; tries < 64 * categories.size(); ++tries) {
        // Maps one position below total to a category and a slot in it. With the numbers above, 5
        // is not below 3, so it becomes 2, which is below 5: category 7, slot 2. Because the
        // position is below total, the loop always breaks.
        qint64 position = RandomDraw::position(random, total);
        int category = counts.first().first;
        for (const auto &entry : counts) {
            if (position < entry.second) {
                category = entry.first;
                break;
            }
            position -= entry.second;
        }
        // A failed statement or an empty slot gives -1, which sends randomId to the plain
        // statement.
        if (!Sql::exec(query, statement,
                       {{":id_letter", letterId}, {":id_category", category}, {":slot", position}})
            || !query.next())
            return -1;
        // links counts the chosen categories this word is linked to. A word with 2 such links
        // fills 2 positions and is kept half the time, which evens out its chance.
        const int links = query.value(1).toInt();
        if (RandomDraw::position(random, links) == 0)
            return query.value(0).toInt();
    }
    // After 64 rejections per category, the draw falls back to the plain statement.
    return -1;
}

} // namespace

int WordList::randomId(Config::Config *config, int letterId, bool useCategoryFilter,
                       QRandomGenerator &random)
{
    // Duplicates are dropped while the first order is kept.
    QList<int> categories;
    if (config && useCategoryFilter) {
        // A category selected twice is one category: it must not count a link twice.
        const QList<int> parsed = Config::Config::parseIds(config->categoryIds);
        QSet<int> seen;
        for (int id : parsed) {
            if (!seen.contains(id)) {
                seen.insert(id);
                categories << id;
            }
        }
    }
    // Only -1 falls back. A 0 from slotDraw already means there is no candidate.
    const int drawn = slotDraw(categories, letterId, random);
    if (drawn >= 0)
        return drawn;
    // A file without positions (read-only, not migrated): the plain statement.
    QSqlQuery query(Sql::connection());
    if (!Sql::exec(query,
                   candidateIdsQuery(config, useCategoryFilter) + " ORDER BY RANDOM() LIMIT 1",
                   {{":id_letter", letterId}})
        || !query.next())
        return 0;
    return query.value(0).toInt();
}

void WordList::loadId(int wordId, Letter::Letter *letter)
{
    m_words.clear();
    m_cursor = 0;
    // Ids of zero or below are never looked up and leave the list empty.
    if (wordId <= 0)
        return;
    QSqlQuery query(Sql::connection());
    if (!Sql::exec(query, selectWord + "WHERE id = :id", {{":id", wordId}}) || !query.next())
        return;
    Word word;
    word.fillFrom(query);
    // The pointer is stored as given: it is not owned and not checked against the row's id_letter.
    word.letter = letter;
    m_words.append(word);
}

void WordList::loadRandom(Config::Config *config, Letter::Letter *letter, bool useCategoryFilter)
{
    m_words.clear();
    m_cursor = 0;
    if (!letter)
        return;
    // A draw of 0 leaves the list empty through loadId.
    loadId(randomId(config, letter->id, useCategoryFilter, *QRandomGenerator::global()), letter);
}

Word *WordList::next()
{
    if (m_cursor >= m_words.size())
        return nullptr;
    // The returned pointer points into m_words and is no longer valid after the next load clears
    // the vector.
    return &m_words[m_cursor++];
}

} // namespace Word
