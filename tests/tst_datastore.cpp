/*
 * Qt Test suite that checks the data layer: drawing random letters and words, saving and deleting
 * records, reading user configuration, Spanish sort order and media paths. init creates a new
 * TestDatabase and fills it with a fixed set of rows, and cleanup deletes it, so every test
 * function and data row starts from the same rows. Draw tests run two ways: they compare the fast
 * candidate statements with plain-join statements and with the slot tables, and they sample many
 * draws to see that only candidates come out. The helpers in the anonymous namespace turn
 * statements into id sets. A few rows are skipped or expect different outcomes when
 * TestDatabase::onServer() is true.
 */
#include "testdatabase.h"

#include "data/category.h"
#include "data/config.h"
#include "data/database.h"
#include "data/language.h"
#include "data/letter.h"
#include "data/spanishorder.h"
#include "data/sql.h"
#include "data/user.h"
#include "data/word.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every row a candidates statement returns, as a set of ids.
QSet<int> candidateIds(const QString &statement, const QString &placeholder, int value)
{
    // Ids go into a set, so duplicate rows collapse; wordLinkedTwiceIsOneCandidate reads into a
    // list when duplicates matter.
    QSet<int> ids;
    QSqlQuery query;
    query.prepare(statement);
    query.bindValue(placeholder, value);
    // A statement that fails to run gives an empty set, not a test failure, so it only shows up
    // where the comparison expects ids.
    if (query.exec()) {
        while (query.next())
            ids << query.value(0).toInt();
    }
    return ids;
}

// The words a draw by positions can give: the letter's positions, or those of its links to
// the categories. Also checks that the positions are dense (0..n-1, each once).
QSet<int> slotCandidates(int letter, const QList<int> &categories)
{
    // Union of the word ids read from every slot statement run below.
    QSet<int> ids;
    // Column 0 is the slot position and column 1 the word id. A failing QVERIFY inside this lambda
    // returns only from the lambda; the failure is still recorded and the loop over categories
    // goes on.
    auto collect = [&](const QString &statement) {
        QSqlQuery query;
        QVERIFY2(query.exec(statement), qPrintable(statement));
        QSet<int> positions;
        while (query.next()) {
            positions << query.value(0).toInt();
            ids << query.value(1).toInt();
        }
        // positions is a set, so the check is that 0..size-1 are all present: {0,1,2} passes,
        // while {0,2} has size 2 and fails because 1 is missing.
        for (int slot = 0; slot < positions.size(); ++slot)
            QVERIFY2(positions.contains(slot), qPrintable(statement));
    };
    // With no category the letter's own positions in word_slot are read. Otherwise each category's
    // positions in link_slot are read and their words merged. For A with food and animals, food
    // gives árbol, animals gives casa, cama and árbol, and the union is those three.
    if (categories.isEmpty())
        collect(QString("SELECT slot, id_word FROM word_slot WHERE id_letter = %1").arg(letter));
    for (int category : categories)
        collect(QString("SELECT slot, id_word FROM link_slot WHERE id_letter = %1 AND "
                        "id_category = %2")
                    .arg(letter)
                    .arg(category));
    return ids;
}

} // namespace

class TestDataStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each test function, once for every data row.
    void init();
    void cleanup();

    // Each _data function fills a table of named rows; the test of the same name runs once per
    // row, and QFETCH reads that row's columns.
    void boundValuesArriveUnchanged_data();
    void boundValuesArriveUnchanged();

    void randomLetterDrawsOnlyCandidates_data();
    void randomLetterDrawsOnlyCandidates();
    void randomWordDrawsOnlyCandidates_data();
    void randomWordDrawsOnlyCandidates();
    void wordLinkedTwiceIsOneCandidate();
    void wordDrawIsUniform_data();
    void wordDrawIsUniform();
    void drawsFollowEveryEditOfWordsAndLinks_data();
    void drawsFollowEveryEditOfWordsAndLinks();
    void wordSaveInsertsOrUpdatesByFullName();
    void userSaveInsertsWithEqualTimestamps();
    void userSaveUpdatesExistingName();
    void categoryLinksAreUnique();
    void listsUpperCaseNamesButRecordsKeepThem();
    void lettersAreListedInSpanishOrder();
    void textsSortAsInASpanishDictionary_data();
    void textsSortAsInASpanishDictionary();
    void findLetterByLowerCaseName();
    void recordKeepsLanguageObjectOfSameId();
    void deleteLeavesOtherRows();
    void letterDeleteTakesItsWordsLinksPositionsAndReviews();
    void configLoadsSelectionsInRowOrder();
    void configClearKeepsLanguageSwitches();
    void configValueWithoutLanguageIsZero();
    void showOrderMapsIndex_data();
    void showOrderMapsIndex();
    void isLetterShownComparesWholeParts_data();
    void isLetterShownComparesWholeParts();
    void idListsNeverCarryText_data();
    void idListsNeverCarryText();
    void mediaPathsFollowLayout();

private:
    // Owned here: created in init and deleted in cleanup.
    TestDatabase *m_db = nullptr;
    // Language with id 1, loaded in init; tests compare records' language pointers with its
    // address to check that this object is reused.
    Language::Language m_language;
    // Fixture: letters A, B, C, D; A has casa, cama (animals), arbol (food, animals);
    // B has barco (transport); C has none; D has dado (no category).
    int m_a = 0, m_b = 0, m_c = 0, m_d = 0;
    // m_empty is a category with no word linked to it.
    int m_animals = 0, m_food = 0, m_transport = 0, m_empty = 0;
    // Word ids of the fixture; arbol's stored name has an accent (árbol).
    int m_casa = 0, m_cama = 0, m_arbol = 0, m_barco = 0, m_dado = 0;
};

void TestDataStore::init()
{
    m_db = new TestDatabase();
    // Skips only when TestDatabase gives a reason; a database that is closed with no reason fails
    // the test instead.
    if (!m_db->isOpen() && !TestDatabase::skipReason().isEmpty())
        QSKIP(qPrintable(TestDatabase::skipReason()));
    QVERIFY(m_db->isOpen());
    // Later statements bind :id_language to 1, so the first language must get id 1.
    QCOMPARE(TestDatabase::addLanguage("Test"), 1);
    m_a = TestDatabase::addLetter("A");
    m_b = TestDatabase::addLetter("B");
    m_c = TestDatabase::addLetter("C");
    m_d = TestDatabase::addLetter("D");
    // A second language with its own letter "A": a statement that ignored the language would
    // return that letter too, and the no-filter row expecting A,B,C,D would fail.
    TestDatabase::addLanguage("Other");
    TestDatabase::addLetter("A", 2);
    // Mixed case on purpose: the category list test depends on how these names sort and are
    // upper-cased.
    m_animals = TestDatabase::addCategory("Animales");
    m_food = TestDatabase::addCategory("comida");
    m_transport = TestDatabase::addCategory("TRANSPORTE");
    m_empty = TestDatabase::addCategory("VACIA");
    m_casa = TestDatabase::addWord("casa", m_a);
    m_cama = TestDatabase::addWord("cama", m_a);
    m_arbol = TestDatabase::addWord("árbol", m_a);
    m_barco = TestDatabase::addWord("barco", m_b);
    m_dado = TestDatabase::addWord("dado", m_d);
    // árbol is linked to two categories; the draw tests use it to check that a word is counted
    // once.
    TestDatabase::link(m_casa, m_animals);
    TestDatabase::link(m_cama, m_animals);
    TestDatabase::link(m_arbol, m_food);
    TestDatabase::link(m_arbol, m_animals);
    TestDatabase::link(m_barco, m_transport);
    QVERIFY(m_language.loadById(1));
}

void TestDataStore::cleanup()
{
    // Deleting the TestDatabase ends this test's data before the next init builds it again.
    delete m_db;
    m_db = nullptr;
}

void TestDataStore::boundValuesArriveUnchanged_data()
{
    // Each row is a text that must be stored and read back exactly, whatever quotes, colons,
    // backslashes or SQL it holds.
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "casa";
    QTest::newRow("quote") << "it's";
    QTest::newRow("backslash") << "a\\b\\'";
    QTest::newRow("placeholder and cast") << ":name::text";
    QTest::newRow("statement") << "x'); DELETE FROM word; --";
    QTest::newRow("accents") << "ñandú";
    // The empty text must also arrive as an empty name, not be dropped.
    QTest::newRow("empty") << "";
}

// Values reach the store as they were bound, whatever they hold, and only placeholders are
// replaced: not a colon in a quoted text, nor a cast.
void TestDataStore::boundValuesArriveUnchanged()
{
    QFETCH(QString, name);
    // Word count before the insert; a text that ran as SQL would change it by more than one.
    const int words = TestDatabase::scalar("SELECT count(*) FROM word").toInt();
    int id = 0;
    // :name appears twice in one statement, so each occurrence must get the bound value. The new
    // row's id is written into id.
    QVERIFY(Sql::insert("INSERT INTO word (name, fullName, image, sign, lips, id_letter) VALUES "
                        "(:name, :name, '', '', '', :letter)",
                        {{":name", name}, {":letter", m_b}}, &id));
    QVERIFY(id > 0);
    QSqlQuery query;
    // Only :letter, :nothing, :id and the two :name outside quotes are placeholders. The quoted
    // 'at :name' must come back as written, and CAST(:letter AS text) must keep its "::"-free
    // syntax intact.
    QVERIFY(Sql::exec(query,
                      "SELECT fullName, CAST(:letter AS text), 'at :name', coalesce(:nothing, "
                      "'none'), \"id_letter\" FROM word WHERE id = :id AND name = :name",
                      {{":name", name},
                       {":letter", m_b},
                       {":nothing", QVariant(QMetaType(QMetaType::QString))},
                       {":id", id}}));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), name);
    QCOMPARE(query.value(1).toString(), QString::number(m_b));
    QCOMPARE(query.value(2).toString(), QString("at :name"));
    QCOMPARE(query.value(3).toString(), QString("none"));
    QCOMPARE(query.value(4).toInt(), m_b);
    QVERIFY(!query.next());
    // Exactly one new row: the DELETE in the "statement" row was stored as text and never ran.
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM word").toInt(), words + 1);
}

void TestDataStore::randomLetterDrawsOnlyCandidates_data()
{
    // Letter specs carry a "letters:" prefix that idsOf strips; category specs are plain names.
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("expected"); // letter names

    QTest::newRow("no filter: every letter of the language") << ""
                                                             << ""
                                                             << "A,B,C,D";
    QTest::newRow("letters only: selected, with or without words") << "letters:A,C"
                                                                   << ""
                                                                   << "A,C";
    QTest::newRow("categories only: letters with a linked word") << ""
                                                                 << "animals,transport"
                                                                 << "A,B";
    // Only barco is linked to transport, and it lies under B, so of A, B and C only B qualifies.
    QTest::newRow("both: selected letters with a linked word") << "letters:A,B,C"
                                                               << "transport"
                                                               << "B";
    // C has no words and dado under D has no category, so nothing is linked to animals under these
    // letters.
    QTest::newRow("both, nothing in common") << "letters:C,D"
                                             << "animals"
                                             << "";
    QTest::newRow("category without words") << ""
                                            << "empty"
                                            << "";
}

// Turns "letters:A,C" / "animals,transport" into the id lists a configuration holds.
static QString idsOf(const QString &spec, const QHash<QString, int> &ids)
{
    // Unknown names map to 0 through QHash::value. For example, with A = 1 and C = 3,
    // "letters:A,C" becomes "A,C" and then "1,3"; an empty spec gives an empty string.
    QStringList parts;
    QString names = spec;
    // Removes the prefix wherever it appears, so category specs pass through unchanged.
    names.remove("letters:");
    for (const QString &name : names.split(',', Qt::SkipEmptyParts))
        parts << QString::number(ids.value(name));
    return parts.join(',');
}

void TestDataStore::randomLetterDrawsOnlyCandidates()
{
    QFETCH(QString, letters);
    QFETCH(QString, categories);
    QFETCH(QString, expected);
    const QHash<QString, int> ids = {{"A", m_a},
                                     {"B", m_b},
                                     {"C", m_c},
                                     {"D", m_d},
                                     {"animals", m_animals},
                                     {"food", m_food},
                                     {"transport", m_transport},
                                     {"empty", m_empty}};
    Config::Config config;
    config.language = &m_language;
    // The configuration holds comma-joined id text, as loaded from the config table.
    config.letterIds = idsOf(letters, ids);
    config.categoryIds = idsOf(categories, ids);

    QSet<int> expectedIds;
    for (const QString &name : expected.split(',', Qt::SkipEmptyParts))
        expectedIds << ids.value(name);

    // The faster statement finds exactly the candidates of the plain join.
    QCOMPARE(candidateIds(Letter::LetterList::candidatesQuery(&config, true), ":id_language", 1),
             expectedIds);
    QCOMPARE(
        candidateIds(Letter::LetterList::joinedCandidatesQuery(&config, true), ":id_language", 1),
        expectedIds);

    Letter::LetterList list;
    // hasAvailable must agree with the statements: true exactly when some letter qualifies.
    QCOMPARE(list.hasAvailable(&config, &m_language), !expectedIds.isEmpty());
    QSet<int> drawn;
    // Each loadRandom loads a single letter; reset and next read it, and a second next must be
    // null.
    for (int i = 0; i < 200; ++i) {
        list.loadRandom(&config, &m_language, true);
        list.reset();
        Letter::Letter *letter = list.next();
        // With no candidates the first draw must already be empty; the loop stops there.
        if (expectedIds.isEmpty()) {
            QVERIFY(!letter);
            break;
        }
        QVERIFY(letter);
        QVERIFY(!list.next());
        QVERIFY(expectedIds.contains(letter->id));
        QCOMPARE(letter->language, &m_language);
        drawn << letter->id;
    }
    // Over 200 draws every candidate must come out at least once, so a draw stuck on one letter
    // fails.
    QCOMPARE(drawn, expectedIds);

    // Without filters the whole alphabet of the language is drawn from.
    list.loadRandom(&config, &m_language, false);
    list.reset();
    QVERIFY(list.next());
}

void TestDataStore::randomWordDrawsOnlyCandidates_data()
{
    QTest::addColumn<QString>("categories");
    QTest::addColumn<bool>("useFilter");
    QTest::addColumn<QStringList>("expected");

    // With no category selected, every word of A can be drawn.
    QTest::newRow("no category") << "" << true << QStringList {"casa", "cama", "árbol"};
    QTest::newRow("one category") << "food" << true << QStringList {"árbol"};
    QTest::newRow("two categories")
        << "food,animals" << true << QStringList {"casa", "cama", "árbol"};
    // The filter is off, so the transport selection is ignored and all of A's words stay
    // candidates.
    QTest::newRow("filter off") << "transport" << false << QStringList {"casa", "cama", "árbol"};
    // transport links only barco, which lies under B, so no word of A passes.
    QTest::newRow("no word passes") << "transport" << true << QStringList {};
}

void TestDataStore::randomWordDrawsOnlyCandidates()
{
    QFETCH(QString, categories);
    QFETCH(bool, useFilter);
    QFETCH(QStringList, expected);
    const QHash<QString, int> ids
        = {{"animals", m_animals}, {"food", m_food}, {"transport", m_transport}};
    Config::Config config;
    config.language = &m_language;
    config.categoryIds = idsOf(categories, ids);

    Letter::Letter letterA;
    // All draws in this test are from letter A.
    QVERIFY(letterA.loadById(m_a));

    // The fast statement must give the same ids as the plain join for letter A, whatever the
    // filter.
    QCOMPARE(
        candidateIds(Word::WordList::candidatesQuery(&config, useFilter), ":id_letter", m_a),
        candidateIds(Word::WordList::joinedCandidatesQuery(&config, useFilter), ":id_letter", m_a));

    Word::WordList list;
    QSet<QString> drawn;
    for (int i = 0; i < 200; ++i) {
        // Every drawn word must point back to letterA, the object passed in, not a copy.
        list.loadRandom(&config, &letterA, useFilter);
        list.reset();
        Word::Word *word = list.next();
        if (expected.isEmpty()) {
            QVERIFY(!word);
            break;
        }
        QVERIFY(word);
        QCOMPARE(word->letter, &letterA);
        QVERIFY(expected.contains(word->name));
        drawn << word->name;
    }
    // Over 200 draws, every expected word must appear.
    QCOMPARE(drawn, QSet<QString>(expected.begin(), expected.end()));
}

void TestDataStore::drawsFollowEveryEditOfWordsAndLinks_data()
{
    // %casa% and friends stand for the fixture's ids.
    QTest::addColumn<QStringList>("edits");
    // Each row lists statements run in order before the checks; the slot tables must follow each
    // of them.
    QTest::newRow("nothing changed") << QStringList {};
    QTest::newRow("link removed") << QStringList {
        "DELETE FROM word_x_category WHERE id_word = %casa%"};
    QTest::newRow("link moved to another category")
        << QStringList {"UPDATE word_x_category SET id_category = %transport% "
                        "WHERE id_word = %casa%"};
    // The link moves from barco under B to dado under D, which changes the transport candidates of
    // both letters.
    QTest::newRow("link moved to another word")
        << QStringList {"UPDATE word_x_category SET id_word = %dado% WHERE id_word = %barco%"};
    QTest::newRow("word moved to another letter")
        << QStringList {"UPDATE word SET id_letter = %C% WHERE id = %arbol%"};
    // cama's link row stays, and it must no longer make cama a candidate.
    QTest::newRow("word deleted, its links left behind")
        << QStringList {"DELETE FROM word WHERE id = %cama%"};
    QTest::newRow("link added") << QStringList {
        "INSERT INTO word_x_category (id_word, id_category) VALUES (%dado%, %food%)"};
    // The link to word 999 exists before the word does; once the word is inserted under C, C must
    // have a food candidate.
    QTest::newRow("link written before its word")
        << QStringList {"INSERT INTO word_x_category (id_word, id_category) VALUES (999, %food%)",
                        "INSERT INTO word (id, name, fullName, id_letter) "
                        "VALUES (999, 'coco', 'coco', %C%)"};
    // Simulates a database without that table: the statements must still work, and the slot check
    // below is skipped.
    QTest::newRow("database made before the link letters table")
        << QStringList {"DROP TABLE letter_x_category"};
    // The same id comes back under D with another name, so B loses barco and D gains it.
    QTest::newRow("word deleted and written again") << QStringList {
        "DELETE FROM word WHERE id = %barco%",
        "INSERT INTO word (id, name, fullName, id_letter) VALUES (%barco%, 'bote', 'bote', %D%)"};
}

void TestDataStore::drawsFollowEveryEditOfWordsAndLinks()
{
    QFETCH(QStringList, edits);
    // The program builds every server database itself, from empty, with all its tables.
    if (TestDatabase::onServer() && edits.join(' ').contains("DROP TABLE"))
        QSKIP("a server database always has every table of its version");
    const QHash<QString, int> ids = {{"A", m_a},
                                     {"B", m_b},
                                     {"C", m_c},
                                     {"D", m_d},
                                     {"animals", m_animals},
                                     {"food", m_food},
                                     {"transport", m_transport},
                                     {"casa", m_casa},
                                     {"cama", m_cama},
                                     {"arbol", m_arbol},
                                     {"barco", m_barco},
                                     {"dado", m_dado}};
    // edit is a copy, so the replacements do not touch the data row. Tokens are wrapped in %, so
    // %A% never matches inside %arbol%.
    for (QString edit : edits) {
        for (auto it = ids.begin(); it != ids.end(); ++it)
            edit.replace("%" + it.key() + "%", QString::number(it.value()));
        QVERIFY2(TestDatabase::exec(edit), qPrintable(edit));
    }

    // Each single category, then all three together.
    const QStringList selections = {"animals", "food", "transport", "animals,food,transport"};
    for (const QString &selection : selections) {
        Config::Config config;
        config.language = &m_language;
        config.categoryIds = idsOf(selection, ids);
        // Letter candidates for language 1 must match between the fast and joined statements after
        // every edit.
        QCOMPARE(
            candidateIds(Letter::LetterList::candidatesQuery(&config, true), ":id_language", 1),
            candidateIds(Letter::LetterList::joinedCandidatesQuery(&config, true), ":id_language",
                         1));
        for (int letter : {m_a, m_b, m_c, m_d}) {
            const QSet<int> joined = candidateIds(
                Word::WordList::joinedCandidatesQuery(&config, true), ":id_letter", letter);
            QCOMPARE(
                candidateIds(Word::WordList::candidatesQuery(&config, true), ":id_letter", letter),
                joined);
            // The positions the draw reads hold the same words, kept dense by the triggers.
            if (Sql::hasTable("letter_x_category"))
                QCOMPARE(slotCandidates(letter, Config::Config::parseIds(config.categoryIds)),
                         joined);
        }
    }
    // Without a filter, each letter's word_slot must hold exactly the letter's words; a null
    // config with the filter off selects all of them.
    for (int letter : {m_a, m_b, m_c, m_d}) {
        QCOMPARE(slotCandidates(letter, {}),
                 candidateIds(Word::WordList::joinedCandidatesQuery(nullptr, false), ":id_letter",
                              letter));
    }
}

void TestDataStore::wordLinkedTwiceIsOneCandidate()
{
    Config::Config config;
    config.language = &m_language;
    config.categoryIds = QString("%1,%2").arg(m_food).arg(m_animals);
    // Rows are kept in a list, not a set, so a word returned twice is seen.
    QSqlQuery query;
    query.prepare(Word::WordList::candidatesQuery(&config, true));
    query.bindValue(":id_letter", m_a);
    QVERIFY(query.exec());
    QList<int> rows;
    while (query.next())
        rows << query.value(0).toInt();
    // árbol is in both categories but must not weigh double in the draw.
    QCOMPARE(rows.count(m_arbol), 1);
    // Three rows: casa, cama and árbol, each once.
    QCOMPARE(rows.size(), 3);
}

void TestDataStore::wordDrawIsUniform_data()
{
    QTest::addColumn<QString>("categories");
    QTest::newRow("no category") << "";
    // árbol is linked to both: it must come as often as casa and cama, not twice as often.
    QTest::newRow("two categories, one word in both") << "food,animals";
    // A repeated category id must not weigh its words more either.
    QTest::newRow("a category selected twice") << "animals,animals,food";
}

void TestDataStore::wordDrawIsUniform()
{
    QFETCH(QString, categories);
    const QHash<QString, int> ids = {{"animals", m_animals}, {"food", m_food}};
    Config::Config config;
    config.language = &m_language;
    config.categoryIds = idsOf(categories, ids);
    // A fixed seed makes the counts the same on every run.
    QRandomGenerator random(12345);
    QHash<int, int> counts;
    // Each count is binomial with mean 6000/3 = 2000 and standard deviation sqrt(6000 · 1/3 · 2/3)
    // ≈ 36.5.
    const int draws = 6000;
    for (int i = 0; i < draws; ++i)
        ++counts[Word::WordList::randomId(&config, m_a, true, random)];
    // Exactly three distinct ids: no word from outside A's candidates and no empty result.
    QCOMPARE(counts.size(), 3);
    // Each of the three words 2000 times; 5 standard deviations are about 180.
    for (int word : {m_casa, m_cama, m_arbol})
        QVERIFY2(qAbs(counts.value(word) - draws / 3) < 180,
                 qPrintable(QString::number(counts.value(word))));
}

void TestDataStore::wordSaveInsertsOrUpdatesByFullName()
{
    Letter::Letter letterB;
    QVERIFY(letterB.loadById(m_b));

    Word::Word fresh;
    fresh.letter = &letterB;
    fresh.name = "bota";
    fresh.fullName = "bota";
    fresh.image = "bota.png";
    QVERIFY(fresh.save());
    // The insert gives a new row, with an id above every fixture word.
    QVERIFY(fresh.id > m_dado);
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM word WHERE fullName = 'bota'").toInt(), 1);

    // Same full name under the same letter: the stored row is overwritten, not duplicated.
    Word::Word again;
    again.letter = &letterB;
    again.name = "Bota";
    again.fullName = "bota";
    again.image = "otra.png";
    QVERIFY(again.save());
    // The save found the stored row by letter and full name and took its id.
    QCOMPARE(again.id, fresh.id);
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM word WHERE fullName = 'bota'").toInt(), 1);
    QCOMPARE(TestDatabase::scalar("SELECT image FROM word WHERE fullName = 'bota'").toString(),
             QString("otra.png"));

    // The same full name under another letter is another word.
    Letter::Letter letterA;
    QVERIFY(letterA.loadById(m_a));
    // A copy of the saved word that points to letter A: the key is letter and full name, so this
    // inserts a new row.
    Word::Word other = again;
    other.letter = &letterA;
    QVERIFY(other.save());
    QVERIFY(other.id != fresh.id);

    Word::Word orphan;
    orphan.fullName = "sin letra";
    // A word with no letter cannot be saved.
    QVERIFY(!orphan.save());

    Word::Word loaded;
    QVERIFY(loaded.loadById(fresh.id));
    // Loading by id builds a letter object from the stored id_letter.
    QVERIFY(loaded.letter);
    QCOMPARE(loaded.letter->name, QString("B"));
    // Without a letter no row is matched, even though "bota" exists.
    QVERIFY(!loaded.findByFullName("bota", nullptr));
}

void TestDataStore::userSaveInsertsWithEqualTimestamps()
{
    User::User user;
    user.name = "Ana";
    QVERIFY(user.save());
    QVERIFY(user.id > 0);
    // user is quoted because it is a reserved word in SQL.
    QSqlQuery query("SELECT last_login, created_in FROM \"user\" WHERE name = 'Ana'");
    QVERIFY(query.next());
    const QString lastLogin = query.value(0).toString();
    // On insert both timestamps are written with the same value.
    QCOMPARE(query.value(1).toString(), lastLogin);
    // Stored as text with whole seconds and no time zone or fraction.
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")
                 .match(lastLogin)
                 .hasMatch(),
             qPrintable(lastLogin));
    // The in-memory values match what was stored, down to the second.
    QCOMPARE(user.lastLogin.toString("yyyy-MM-dd hh:mm:ss"), lastLogin);
    QCOMPARE(user.createdIn, user.lastLogin);
}

void TestDataStore::userSaveUpdatesExistingName()
{
    User::User first;
    first.name = "Luis";
    QVERIFY(first.save());
    User::User second;
    second.name = "Luis";
    // A creation time set by the caller; the save below updates the existing row with it.
    second.createdIn = QDateTime(QDate(2024, 1, 31), QTime(9, 5, 7));
    second.lastLogin = second.createdIn;
    QVERIFY(second.save());
    // Saving a user whose name already exists reuses that row's id and adds no row.
    QCOMPARE(second.id, first.id);
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM \"user\"").toInt(), 1);
    User::User reread;
    QVERIFY(reread.loadById(first.id));
    // The stored creation time is overwritten by the second save.
    QCOMPARE(reread.createdIn, second.createdIn);

    User::UserList list;
    User::User zoe;
    zoe.name = "Zoe";
    QVERIFY(zoe.save());
    User::User ana;
    ana.name = "Ana";
    QVERIFY(ana.save());
    // The users were saved as Luis, Zoe, Ana; the list comes back sorted by name.
    list.load();
    QStringList names;
    list.reset();
    while (User::User *user = list.next())
        names << user->name;
    QCOMPARE(names, (QStringList {"Ana", "Luis", "Zoe"}));
}

void TestDataStore::categoryLinksAreUnique()
{
    Word::Word casa;
    QVERIFY(casa.loadById(m_casa));
    Category::Category food;
    QVERIFY(food.loadById(m_food));
    QVERIFY(!casa.hasCategory(&food));
    // Adding an existing link succeeds again but writes no second row.
    QVERIFY(casa.addCategory(&food));
    QVERIFY(casa.addCategory(&food));
    QVERIFY(casa.hasCategory(&food));
    QCOMPARE(TestDatabase::scalar(QString("SELECT count(*) FROM word_x_category WHERE id_word = "
                                          "%1 AND id_category = %2")
                                      .arg(m_casa)
                                      .arg(m_food))
                 .toInt(),
             1);
    QVERIFY(casa.removeCategory(&food));
    QVERIFY(!casa.hasCategory(&food));
    // The second removal succeeds with nothing left to delete.
    QVERIFY(casa.removeCategory(&food)); // a missing link is no failure

    Word::WordList list;
    Category::Category animals;
    QVERIFY(animals.loadById(m_animals));
    // Words listed by category come without a letter object, checked in the loop.
    list.loadByCategory(&animals);
    QStringList names;
    list.reset();
    while (Word::Word *word = list.next()) {
        names << word->name;
        QVERIFY(!word->letter);
    }
    QCOMPARE(names, (QStringList {"cama", "casa", "árbol"}));
}

void TestDataStore::listsUpperCaseNamesButRecordsKeepThem()
{
    Category::CategoryList categories;
    // Each category in the list points to m_language itself.
    categories.load(&m_language);
    QStringList names;
    categories.reset();
    while (Category::Category *category = categories.next()) {
        names << category->name;
        QCOMPARE(category->language, &m_language);
    }
    // Ordered by the stored names (upper case sorts before lower case), then upper-cased.
    QCOMPARE(names, (QStringList {"ANIMALES", "TRANSPORTE", "VACIA", "COMIDA"}));

    Category::Category food;
    QVERIFY(food.loadById(m_food));
    // A single record keeps the stored case; only the list upper-cases.
    QCOMPARE(food.name, QString("comida"));

    // Stores B in lower case: the record must keep "b", while the list still shows "B" in its
    // place.
    TestDatabase::exec("UPDATE letter SET name = 'b' WHERE name = 'B'");
    Letter::Letter b;
    QVERIFY(b.loadById(m_b));
    QCOMPARE(b.name, QString("b"));
    Letter::LetterList letters;
    letters.loadAll(&m_language);
    QStringList letterNames;
    letters.reset();
    while (Letter::Letter *letter = letters.next())
        letterNames << letter->name;
    // Letters come in alphabetical order whatever the case they were stored in.
    QCOMPARE(letterNames, (QStringList {"A", "B", "C", "D"}));
}

void TestDataStore::lettersAreListedInSpanishOrder()
{
    // Added in reverse order to language 1, so only the sort can give the expected order.
    for (const char *name : {"Z", "Ñ", "O", "N", "LL", "L", "CH"})
        TestDatabase::addLetter(QString::fromUtf8(name), m_language.id);
    Letter::LetterList letters;
    letters.loadAll(&m_language);
    QStringList names;
    letters.reset();
    while (Letter::Letter *letter = letters.next())
        names << letter->name;
    // CH follows C and LL follows L as letters of their own; Ñ comes between N and O.
    QCOMPARE(names, QString::fromUtf8("A B C CH D L LL N Ñ O Z").split(' '));
}

void TestDataStore::textsSortAsInASpanishDictionary_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // árbol compares as arbol, and "arb" < "arc".
    QTest::newRow("accent does not count") << "árbol"
                                           << "arco";
    // Ñ sorts after every word beginning with n, however late its letters.
    QTest::newRow("ñ after every n") << "nzz"
                                     << "ña";
    QTest::newRow("ñ before o") << "ñu"
                                << "oso";
    QTest::newRow("ch is two letters") << "chico"
                                       << "cosa";
    QTest::newRow("ll is two letters") << "llama"
                                       << "lobo";
    // Equal except for the accent: the plain letter comes first.
    QTest::newRow("letter without accent first") << "A"
                                                 << "Á";
    QTest::newRow("letter before digraph") << "L"
                                           << "LL";
    // Equal except for case: "Ana" comes before "ana", so the order never calls two different
    // texts equal.
    QTest::newRow("case breaks a tie") << "Ana"
                                       << "ana";
    // A prefix comes before the longer text.
    QTest::newRow("shorter first") << "pan"
                                   << "pana";
}

// Letters and the progress tables share this order; it must be strict, so that a sort gives
// the same rows every time.
void TestDataStore::textsSortAsInASpanishDictionary()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY(SpanishOrder::lessThan(first, second));
    // Checking the reverse too makes sure the pair is ordered one way only and not treated as
    // equal.
    QVERIFY(!SpanishOrder::lessThan(second, first));
}

void TestDataStore::findLetterByLowerCaseName()
{
    Letter::Letter letter;
    // Stored as "A", found with "a": the name match ignores case.
    QVERIFY(letter.findByName("a", &m_language));
    QCOMPARE(letter.id, m_a);
    QCOMPARE(letter.language, &m_language);
    Letter::Letter none;
    // A null language finds nothing and leaves the record's language pointer null.
    QVERIFY(!none.findByName("a", nullptr));
    QVERIFY(!none.language);
    QVERIFY(!none.findByName("x", &m_language));
}

void TestDataStore::recordKeepsLanguageObjectOfSameId()
{
    Letter::Letter letter;
    letter.language = &m_language;
    // A language already set with the same id is kept, not replaced.
    QVERIFY(letter.loadById(m_a));
    QCOMPARE(letter.language, &m_language);

    Letter::Letter own;
    // Without a preset language, loading makes the record hold a language object of its own.
    QVERIFY(own.loadById(m_a));
    QVERIFY(own.language);
    QVERIFY(own.language != &m_language);
    QCOMPARE(own.language->name, QString("Test"));

    // A copy keeps a valid language after the original is gone.
    Letter::Letter *temporary = new Letter::Letter(own);
    Letter::Letter copy = *temporary;
    delete temporary;
    QCOMPARE(copy.language->name, QString("Test"));
}

void TestDataStore::deleteLeavesOtherRows()
{
    Word::Word casa;
    QVERIFY(casa.loadById(m_casa));
    // A word's own remove leaves its link rows: casa's one link to animals remains.
    QVERIFY(casa.remove());
    QVERIFY(!Word::Word().loadById(m_casa));
    QCOMPARE(TestDatabase::scalar(
                 QString("SELECT count(*) FROM word_x_category WHERE id_word = %1").arg(m_casa))
                 .toInt(),
             1);

    Letter::Letter a;
    QVERIFY(a.loadById(m_a));
    // A letter's plain remove leaves its words: A had three, casa is gone, so two remain.
    QVERIFY(a.remove());
    QCOMPARE(
        TestDatabase::scalar(QString("SELECT count(*) FROM word WHERE id_letter = %1").arg(m_a))
            .toInt(),
        2);

    User::User user;
    user.name = "Eva";
    QVERIFY(user.save());
    Config::Config config;
    config.language = &m_language;
    // A config row for this user; removing the user must not delete it.
    config.insert("letter", m_b, user.id);
    QVERIFY(user.remove());
    QVERIFY(config.exists("letter", m_b, user.id));
}

void TestDataStore::letterDeleteTakesItsWordsLinksPositionsAndReviews()
{
    // Children who missed words of A and of B: review boxes for both letters.
    for (int word : {m_casa, m_arbol, m_barco}) {
        const int letter = word == m_barco ? m_b : m_a;
        QVERIFY(TestDatabase::exec(QString("INSERT INTO attempt (id_user, id_word, id_letter, "
                                           "activity, finished_at, wrong_answers, revealed, "
                                           "outcome) VALUES (1, %1, %2, 21, "
                                           "'2025-05-01T10:00:00', 2, 0, 'right-after-help')")
                                       .arg(word)
                                       .arg(letter)));
    }
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM review_box").toInt(), 3);
    Letter::Letter a;
    QVERIFY(a.loadById(m_a));
    // Unlike remove, removeWithWords takes the letter's words and everything tied to them.
    QVERIFY(a.removeWithWords());

    // casa, cama and árbol, all under A.
    const QString ofA = QString("id_word IN (%1, %2, %3)").arg(m_casa).arg(m_cama).arg(m_arbol);
    const auto count = [](const QString &table, const QString &where) {
        return TestDatabase::scalar("SELECT count(*) FROM " + table + " WHERE " + where).toInt();
    };
    QCOMPARE(count("letter", QString("id = %1").arg(m_a)), 0);
    QCOMPARE(count("word", QString("id_letter = %1").arg(m_a)), 0);
    QCOMPARE(count("word_x_category", ofA), 0);
    // Rows tied to A either by letter or by one of its words.
    QCOMPARE(count("letter_x_category", QString("id_letter = %1 OR %2").arg(m_a).arg(ofA)), 0);
    QCOMPARE(count("word_slot", QString("id_letter = %1 OR %2").arg(m_a).arg(ofA)), 0);
    QCOMPARE(count("link_slot", QString("id_letter = %1 OR %2").arg(m_a).arg(ofA)), 0);
    QCOMPARE(count("review_box", ofA), 0);
    // The record of what the children did stays; the other letters keep everything.
    QCOMPARE(count("attempt", ofA), 2);
    QCOMPARE(count("review_box", QString("id_word = %1").arg(m_barco)), 1);
    // Only barco and dado are left.
    QCOMPARE(count("word", "1 = 1"), 2);
    QCOMPARE(count("word_x_category", QString("id_word = %1").arg(m_barco)), 1);
    // The slot positions of the remaining letters must still match their words and stay dense.
    for (int letter : {m_b, m_d}) {
        QCOMPARE(slotCandidates(letter, {}),
                 candidateIds(Word::WordList::joinedCandidatesQuery(nullptr, false), ":id_letter",
                              letter));
    }
    // B's link slot for transport still holds barco.
    QCOMPARE(slotCandidates(m_b, {m_transport}), QSet<int>({m_barco}));
}

void TestDataStore::configLoadsSelectionsInRowOrder()
{
    Config::Config config;
    config.language = &m_language;
    // Rows are keyed by name, value and user; 7 and 8 are user ids.
    config.insert("letter", 12, 7);
    config.insert("letter", 3, 7);
    config.insert("letter", 3, 7);
    config.insert("category", m_food, 7);
    config.insert("letter", 99, 8);
    config.load(7);
    // Letter ids come back in row order, with repeats kept: "12,3,3", not sorted or merged.
    QCOMPARE(config.letterIds, QString("12,3,3"));
    QCOMPARE(config.categoryIds, QString::number(m_food));
    config.load(8);
    QCOMPARE(config.letterIds, QString("99"));
    QVERIFY(config.categoryIds.isEmpty());
    // A user with no rows leaves the id lists empty.
    config.load(9);
    QVERIFY(config.letterIds.isEmpty());
    QVERIFY(config.exists("letter", 3, 7));
    QVERIFY(!config.exists("letter", 4, 7));
}

void TestDataStore::configClearKeepsLanguageSwitches()
{
    // A language switch, stored apart from the user rows.
    TestDatabase::setSwitch("use-ch", 1);
    Config::Config config;
    config.language = &m_language;
    for (const char *key : {"letter", "category", "show-order", "first-caps", "stop-motion"})
        config.insert(key, 1, 5);
    config.insert("letter", 1, 6);
    config.load(5);
    // Clearing user 5 deletes all of that user's rows and empties the loaded lists.
    config.clear(5);
    QVERIFY(config.letterIds.isEmpty());
    QCOMPARE(TestDatabase::scalar("SELECT count(*) FROM config WHERE id_user = 5").toInt(), 0);
    // The language switch still reads 1 after the clear.
    QCOMPARE(config.value("use-ch", 0), 1);
    // Another user's rows are untouched.
    QVERIFY(config.exists("letter", 1, 6));
    // With its show-order row gone, user 5 gets "wiv", the same as with no row.
    QCOMPARE(config.showOrder(5), QString("wiv"));
}

void TestDataStore::configValueWithoutLanguageIsZero()
{
    TestDatabase::setSwitch("use-ch", 1);
    Config::Config config;
    // With no language set, the switch reads 0 although it is stored as 1.
    QCOMPARE(config.value("use-ch", 0), 0);
    config.language = &m_language;
    QCOMPARE(config.value("use-ch", 0), 1);
    // A switch with no stored row reads 0.
    QCOMPARE(config.value("use-ll", 0), 0);
}

void TestDataStore::showOrderMapsIndex_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("code");
    // No row gives "wiv", the same as index 0.
    QTest::newRow("no row") << QVariant() << "wiv";
    QTest::newRow("0") << QVariant(0) << "wiv";
    QTest::newRow("1") << QVariant(1) << "wvi";
    QTest::newRow("2") << QVariant(2) << "iwv";
    QTest::newRow("3") << QVariant(3) << "ivw";
    QTest::newRow("4") << QVariant(4) << "vwi";
    QTest::newRow("5") << QVariant(5) << "viw";
    // Indexes above 5 and below 0 both give "viw", the same as index 5.
    QTest::newRow("7") << QVariant(7) << "viw";
    QTest::newRow("negative") << QVariant(-1) << "viw";
}

void TestDataStore::showOrderMapsIndex()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, code);
    Config::Config config;
    config.language = &m_language;
    // An invalid variant means no row is written for user 4.
    if (stored.isValid())
        config.insert("show-order", stored.toInt(), 4);
    QCOMPARE(config.showOrder(4), code);
}

void TestDataStore::isLetterShownComparesWholeParts_data()
{
    QTest::addColumn<QString>("selection");
    // strict -1 means the switch is never written.
    QTest::addColumn<int>("strict");
    QTest::addColumn<int>("letter");
    QTest::addColumn<bool>("shown");
    QTest::newRow("no selection") << "" << 1 << 5 << true;
    QTest::newRow("filter off") << "3,12" << 0 << 5 << true;
    QTest::newRow("filter absent") << "3,12" << -1 << 5 << true;
    QTest::newRow("selected") << "3,12" << 1 << 12 << true;
    // 1 is the start of "12" and 2 its end; only whole ids in the list count.
    QTest::newRow("prefix of a selected id") << "3,12" << 1 << 1 << false;
    QTest::newRow("suffix of a selected id") << "3,12" << 1 << 2 << false;
    QTest::newRow("not selected") << "3,12" << 1 << 4 << false;
}

void TestDataStore::isLetterShownComparesWholeParts()
{
    QFETCH(QString, selection);
    QFETCH(int, strict);
    QFETCH(int, letter);
    QFETCH(bool, shown);
    // Sets the language switch that makes the letter selection apply.
    if (strict >= 0)
        TestDatabase::setSwitch("strict-filter-show", strict);
    Config::Config config;
    config.language = &m_language;
    config.letterIds = selection;
    QCOMPARE(config.isLetterShown(letter), shown);
}

void TestDataStore::idListsNeverCarryText_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("parsed");
    QTest::newRow("numbers") << "1,2,30"
                             << "1,2,30";
    QTest::newRow("injection") << "1) OR 1=1 --"
                               << "";
    QTest::newRow("mixed") << "4,x,5;DROP TABLE word"
                           << "4";
    QTest::newRow("spaces") << " 7 , 8"
                            << "7,8";
}

void TestDataStore::idListsNeverCarryText()
{
    QFETCH(QString, list);
    QFETCH(QString, parsed);
    // Parsing then joining gives the cleaned list.
    QCOMPARE(Config::Config::joinIds(Config::Config::parseIds(list)), parsed);

    Config::Config config;
    config.language = &m_language;
    config.letterIds = list;
    config.categoryIds = list;
    // Both random statements are built from the unparsed lists and must hold only the cleaned ids.
    for (const QString &statement : {Letter::LetterList::randomQuery(&config, true),
                                     Word::WordList::randomQuery(&config, true)}) {
        QVERIFY2(!statement.contains("OR 1=1") && !statement.contains("DROP")
                     && !statement.contains(';'),
                 qPrintable(statement));
        // Only when there are ids left must they appear as an IN list.
        if (!parsed.isEmpty())
            QVERIFY2(statement.contains("IN (" + parsed + ")"), qPrintable(statement));
    }
    // Rows whose data is not a number read as 0, never as text; the server does not even
    // take such a row.
    const bool written = TestDatabase::exec("INSERT INTO config (key, data, id_user, id_language) "
                                            "VALUES ('letter', '2) OR (1=1', 3, 1)");
    QCOMPARE(written, !TestDatabase::onServer());
    config.load(3);
    // The stored text reads as id 0.
    QCOMPARE(config.letterIds, written ? QString("0") : QString());
    // Letter 0 matches none; without the row no letter filter is left.
    Letter::LetterList letters;
    // Letter 0 matches no letter, so nothing is available; with no row the letter filter is empty
    // and letters are.
    QCOMPARE(letters.hasAvailable(&config, &m_language), !written);
}

void TestDataStore::mediaPathsFollowLayout()
{
    // Media paths are rooted at the test binary's directory.
    const QString app = QCoreApplication::applicationDirPath();
    // Language folder: media/languages/ plus the language name.
    QCOMPARE(m_language.mediaPath(), app + "/media/languages/Test/");
    Letter::Letter b;
    QVERIFY(b.findByName("b", &m_language));
    // Letter folder: Letras/ plus the stored letter name, here "B" found with "b".
    QCOMPARE(b.mediaPath(), app + "/media/languages/Test/Letras/B/");
    Word::Word word;
    QVERIFY(word.findByFullName("barco", &b));
    QCOMPARE(word.mediaPath(), app + "/media/languages/Test/Letras/B/barco/");
    // Image, sign and lips files are named from the full name plus .png, -senas.avi and
    // -labial.avi.
    QCOMPARE(word.imagePath(), app + "/media/languages/Test/Letras/B/barco/barco.png");
    QCOMPARE(word.signPath(), app + "/media/languages/Test/Letras/B/barco/barco-senas.avi");
    QCOMPARE(word.lipsPath(), app + "/media/languages/Test/Letras/B/barco/barco-labial.avi");
    // A word with no letter has no media path.
    QVERIFY(Word::Word().mediaPath().isEmpty());
}

// Runs the tests with a QCoreApplication, with no GUI; the moc include below is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDataStore)
#include "tst_datastore.moc"
