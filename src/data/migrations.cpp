#include "migrations.h"

#include "dialect.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// Step 1: the indexes of the draws and the letter of every word-category link, for a file
// made with the seven plain tables only. Older files of ours have some of it already.
const QStringList drawIndexes = {
    "CREATE INDEX IF NOT EXISTS letter_language ON letter (id_language)",
    "CREATE INDEX IF NOT EXISTS word_letter ON word (id_letter, fullName)",
    "CREATE INDEX IF NOT EXISTS word_category_category ON word_x_category (id_category, id_word)",
    "CREATE INDEX IF NOT EXISTS config_lookup ON config (id_user, id_language, key)",
    "CREATE TABLE IF NOT EXISTS letter_x_category (id_letter INTEGER NOT NULL, id_category "
    "INTEGER NOT NULL, id_word INTEGER NOT NULL, PRIMARY KEY (id_letter, id_category, id_word)) "
    "WITHOUT ROWID",
    "INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word) SELECT "
    "w.id_letter, wc.id_category, wc.id_word FROM word_x_category wc JOIN word w ON w.id = "
    "wc.id_word",
    R"(CREATE TRIGGER IF NOT EXISTS link_added AFTER INSERT ON word_x_category BEGIN
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT id_letter, NEW.id_category, NEW.id_word FROM word WHERE id = NEW.id_word;
END)",
    R"(CREATE TRIGGER IF NOT EXISTS link_removed AFTER DELETE ON word_x_category BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id_word AND id_category = OLD.id_category;
END)",
    R"(CREATE TRIGGER IF NOT EXISTS link_changed AFTER UPDATE OF id_word, id_category ON word_x_category BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id_word AND id_category = OLD.id_category;
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT id_letter, NEW.id_category, NEW.id_word FROM word WHERE id = NEW.id_word;
END)",
    R"(CREATE TRIGGER IF NOT EXISTS word_added AFTER INSERT ON word BEGIN
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT NEW.id_letter, id_category, NEW.id FROM word_x_category WHERE id_word = NEW.id;
END)",
    R"(CREATE TRIGGER IF NOT EXISTS word_moved AFTER UPDATE OF id, id_letter ON word BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id;
    INSERT OR IGNORE INTO letter_x_category (id_letter, id_category, id_word)
        SELECT NEW.id_letter, id_category, NEW.id FROM word_x_category WHERE id_word = NEW.id;
END)",
    R"(CREATE TRIGGER IF NOT EXISTS word_removed AFTER DELETE ON word BEGIN
    DELETE FROM letter_x_category WHERE id_word = OLD.id;
END)",
};

// Step 2: dense positions of the words of each letter and of the links of each letter and
// category, so that a draw costs two index look-ups.
const QStringList drawSlots = {
    "CREATE TABLE word_slot (id_letter INTEGER NOT NULL, slot INTEGER NOT NULL, id_word INTEGER "
    "NOT NULL, PRIMARY KEY (id_letter, slot)) WITHOUT ROWID",
    "CREATE INDEX word_slot_word ON word_slot (id_word)",
    "INSERT INTO word_slot (id_letter, slot, id_word) SELECT id_letter, row_number() OVER "
    "(PARTITION BY id_letter ORDER BY id) - 1, id FROM word",
    "CREATE TABLE link_slot (id_letter INTEGER NOT NULL, id_category INTEGER NOT NULL, slot "
    "INTEGER NOT NULL, id_word INTEGER NOT NULL, PRIMARY KEY (id_letter, id_category, slot)) "
    "WITHOUT ROWID",
    "CREATE INDEX link_slot_word ON link_slot (id_letter, id_category, id_word)",
    "INSERT INTO link_slot (id_letter, id_category, slot, id_word) SELECT id_letter, "
    "id_category, row_number() OVER (PARTITION BY id_letter, id_category ORDER BY id_word) - 1, "
    "id_word FROM letter_x_category",
    R"(CREATE TRIGGER word_slot_added AFTER INSERT ON word BEGIN
    INSERT INTO word_slot (id_letter, slot, id_word)
        VALUES (NEW.id_letter, coalesce((SELECT max(slot) + 1 FROM word_slot
                                         WHERE id_letter = NEW.id_letter), 0), NEW.id);
END)",
    R"(CREATE TRIGGER word_slot_removed AFTER DELETE ON word BEGIN
    UPDATE word_slot SET id_word = (SELECT id_word FROM word_slot WHERE id_letter = OLD.id_letter
                                    ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_word = OLD.id;
    DELETE FROM word_slot WHERE id_letter = OLD.id_letter
        AND slot = (SELECT max(slot) FROM word_slot WHERE id_letter = OLD.id_letter);
END)",
    R"(CREATE TRIGGER word_slot_moved AFTER UPDATE OF id, id_letter ON word BEGIN
    UPDATE word_slot SET id_word = (SELECT id_word FROM word_slot WHERE id_letter = OLD.id_letter
                                    ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_word = OLD.id;
    DELETE FROM word_slot WHERE id_letter = OLD.id_letter
        AND slot = (SELECT max(slot) FROM word_slot WHERE id_letter = OLD.id_letter);
    INSERT INTO word_slot (id_letter, slot, id_word)
        VALUES (NEW.id_letter, coalesce((SELECT max(slot) + 1 FROM word_slot
                                         WHERE id_letter = NEW.id_letter), 0), NEW.id);
END)",
    R"(CREATE TRIGGER link_slot_added AFTER INSERT ON letter_x_category BEGIN
    INSERT INTO link_slot (id_letter, id_category, slot, id_word)
        VALUES (NEW.id_letter, NEW.id_category,
                coalesce((SELECT max(slot) + 1 FROM link_slot WHERE id_letter = NEW.id_letter
                          AND id_category = NEW.id_category), 0), NEW.id_word);
END)",
    R"(CREATE TRIGGER link_slot_removed AFTER DELETE ON letter_x_category BEGIN
    UPDATE link_slot SET id_word = (SELECT id_word FROM link_slot WHERE id_letter = OLD.id_letter
                                    AND id_category = OLD.id_category ORDER BY slot DESC LIMIT 1)
        WHERE id_letter = OLD.id_letter AND id_category = OLD.id_category
        AND id_word = OLD.id_word;
    DELETE FROM link_slot WHERE id_letter = OLD.id_letter AND id_category = OLD.id_category
        AND slot = (SELECT max(slot) FROM link_slot WHERE id_letter = OLD.id_letter
                    AND id_category = OLD.id_category);
END)",
};

// Step 3: the record of every finished item and the review boxes of missed words.
const QStringList attemptRecord = {
    "CREATE TABLE attempt (id INTEGER PRIMARY KEY AUTOINCREMENT, id_user INTEGER NOT NULL, "
    "id_word INTEGER NOT NULL, id_letter INTEGER NOT NULL, activity INTEGER NOT NULL, "
    "started_at TEXT, finished_at TEXT, wrong_answers INTEGER, revealed INTEGER, media TEXT NOT "
    "NULL DEFAULT '')",
    "CREATE INDEX attempt_user ON attempt (id_user, finished_at, wrong_answers, revealed, media)",
    "CREATE INDEX attempt_word ON attempt (id_user, id_word, id_letter, wrong_answers, revealed, "
    "finished_at)",
    "CREATE TABLE review_box (id_user INTEGER NOT NULL, id_word INTEGER NOT NULL, id_letter "
    "INTEGER NOT NULL, box INTEGER NOT NULL, due_on TEXT NOT NULL, PRIMARY KEY (id_user, "
    "id_word)) WITHOUT ROWID",
    "CREATE INDEX review_box_due ON review_box (id_user, id_letter, due_on)",
    "CREATE INDEX review_box_word ON review_box (id_word)",
    R"(CREATE TRIGGER attempt_answered AFTER INSERT ON attempt WHEN NEW.wrong_answers IS NOT NULL BEGIN
    INSERT OR REPLACE INTO review_box (id_user, id_word, id_letter, box, due_on)
        SELECT NEW.id_user, NEW.id_word, NEW.id_letter, 1, date(NEW.finished_at, '+1 days')
        WHERE NEW.wrong_answers > 0 OR NEW.revealed <> 0;
    UPDATE review_box SET box = min(box + 1, 12),
                          due_on = date(NEW.finished_at, '+' || (1 << min(box, 11)) || ' days')
        WHERE id_user = NEW.id_user AND id_word = NEW.id_word
        AND NEW.wrong_answers = 0 AND coalesce(NEW.revealed, 0) = 0;
END)",
    R"(CREATE TRIGGER review_word_removed AFTER DELETE ON word BEGIN
    DELETE FROM review_box WHERE id_word = OLD.id;
END)",
    R"(CREATE TRIGGER review_word_moved AFTER UPDATE OF id_letter ON word BEGIN
    UPDATE review_box SET id_letter = NEW.id_letter WHERE id_word = NEW.id;
END)",
};

// Step 4: the journal of word saves. It lives in the database, beside the records it speaks
// of, so that nothing planted in the media tree can ever be taken for one.
const QStringList saveJournal = {
    "CREATE TABLE save_journal (token INTEGER PRIMARY KEY, letter_folder TEXT NOT NULL, "
    "committed INTEGER NOT NULL DEFAULT 0, intent TEXT NOT NULL)",
};

// Step 5: the teachers' accounts (only password hashes) and the record of their changes.
const QStringList teacherAccounts = {
    "CREATE TABLE teacher (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE "
    "COLLATE NOCASE, password_hash TEXT NOT NULL, created_at TEXT NOT NULL)",
    "CREATE TABLE change_log (id INTEGER PRIMARY KEY AUTOINCREMENT, teacher TEXT NOT NULL, "
    "changed_at TEXT NOT NULL, what TEXT NOT NULL)",
};

// Step 6: the triggers that follow a removed or moved word find its links in
// letter_x_category by word; without this index each of them read the whole table, and
// deleting a letter of 3 333 words took 44 s at 100 000 words.
const QStringList wordLinkIndex = {
    "CREATE INDEX IF NOT EXISTS letter_x_category_word ON letter_x_category (id_word)",
};

// Step 7: how each item ended and the supports it used. Older rows take the outcome their
// counts say; a question row that showed nothing was never answered (a right answer or a
// reveal always plays a video or the hands). Review then promotes a word only when it is due,
// and an item left without an answer moves no box.
const QStringList attemptOutcome = {
    "ALTER TABLE attempt ADD COLUMN outcome TEXT",
    "ALTER TABLE attempt ADD COLUMN hints TEXT NOT NULL DEFAULT ''",
    "ALTER TABLE attempt ADD COLUMN sign_speed INTEGER",
    "ALTER TABLE attempt ADD COLUMN lips_speed INTEGER",
    "ALTER TABLE attempt ADD COLUMN hands_pace INTEGER",
    "UPDATE attempt SET outcome = CASE WHEN wrong_answers IS NULL THEN 'seen' WHEN "
    "coalesce(revealed, 0) <> 0 THEN 'revealed' WHEN media = '' THEN 'left' WHEN wrong_answers "
    "> 0 THEN 'right-after-help' ELSE 'right' END",
    "DROP INDEX attempt_user",
    "DROP INDEX attempt_word",
    "CREATE INDEX attempt_user ON attempt (id_user, finished_at, outcome, media, hints, "
    "sign_speed, lips_speed)",
    "CREATE INDEX attempt_word ON attempt (id_user, id_word, id_letter, outcome, finished_at, "
    "hints)",
    "DROP TRIGGER attempt_answered",
    R"(CREATE TRIGGER attempt_answered AFTER INSERT ON attempt
WHEN NEW.outcome IN ('right', 'right-after-help', 'revealed') BEGIN
    INSERT OR REPLACE INTO review_box (id_user, id_word, id_letter, box, due_on)
        SELECT NEW.id_user, NEW.id_word, NEW.id_letter, 1, date(NEW.finished_at, '+1 days')
        WHERE NEW.outcome <> 'right';
    UPDATE review_box SET box = min(box + 1, 12),
                          due_on = date(NEW.finished_at, '+' || (1 << min(box, 11)) || ' days')
        WHERE id_user = NEW.id_user AND id_word = NEW.id_word AND NEW.outcome = 'right'
        AND due_on <= date(NEW.finished_at);
END)",
};

// Step 8: on a server, the files teachers add to words live in the server's own tables. A
// single PC keeps them in its media tree, as always: nothing changes in the file.
const QStringList serverMediaFiles = {};

// Step 9: each item carries the unique id its PC gave it, so that an item sent again after
// an answer that never came back is not recorded twice. Older rows keep NULL, which the index
// lets through any number of times.
const QStringList attemptUid = {
    "ALTER TABLE attempt ADD COLUMN uid TEXT",
    "CREATE UNIQUE INDEX attempt_uid ON attempt (uid)",
};

// Step n brings version n - 1 to version n.
const QList<const QStringList *> steps
    = {&drawIndexes,   &drawSlots,      &attemptRecord,    &saveJournal, &teacherAccounts,
       &wordLinkIndex, &attemptOutcome, &serverMediaFiles, &attemptUid};
static_assert(Migrations::currentVersion == 9, "one step per version");

// The file copied aside first; a copy left by an earlier failed attempt is replaced.
bool keepBackup(const QString &path, int version)
{
    const QString backup = Migrations::backupPath(path, version);
    const QString partial = backup + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(path, partial))
        return false;
    QFile::remove(backup);
    return QFile::rename(partial, backup);
}

} // namespace

const QStringList &Migrations::baseTables()
{
    static const QStringList tables = {
        "CREATE TABLE language (id INTEGER PRIMARY KEY, name TEXT)",
        "CREATE TABLE letter (id INTEGER PRIMARY KEY, name TEXT, id_language INTEGER)",
        "CREATE TABLE category (id INTEGER PRIMARY KEY, name TEXT, id_language INTEGER)",
        "CREATE TABLE word (id INTEGER PRIMARY KEY, name TEXT, fullName TEXT, image TEXT, sign "
        "TEXT, lips TEXT, id_letter INTEGER)",
        "CREATE TABLE word_x_category (id INTEGER PRIMARY KEY, id_word INTEGER, id_category "
        "INTEGER, UNIQUE (id_word, id_category))",
        "CREATE TABLE user (id INTEGER PRIMARY KEY, name TEXT, last_login DATETIME, created_in "
        "DATETIME)",
        "CREATE TABLE config (id INTEGER PRIMARY KEY, key TEXT, data INTEGER, id_user INTEGER, "
        "id_language INTEGER)",
    };
    return tables;
}

const QStringList &Migrations::newTables()
{
    static const QStringList tables = {
        "CREATE TABLE language (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL)",
        "CREATE TABLE letter (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
        "id_language INTEGER NOT NULL)",
        "CREATE TABLE category (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, "
        "id_language INTEGER NOT NULL)",
        "CREATE TABLE word (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, fullName "
        "TEXT NOT NULL, image TEXT NOT NULL DEFAULT '', sign TEXT NOT NULL DEFAULT '', lips TEXT "
        "NOT NULL DEFAULT '', id_letter INTEGER NOT NULL)",
        "CREATE TABLE word_x_category (id INTEGER PRIMARY KEY AUTOINCREMENT, id_word INTEGER NOT "
        "NULL, id_category INTEGER NOT NULL, UNIQUE (id_word, id_category))",
        "CREATE TABLE user (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, last_login "
        "TEXT, created_in TEXT)",
        "CREATE TABLE config (id INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL, data "
        "INTEGER NOT NULL DEFAULT 0, id_user INTEGER NOT NULL DEFAULT 0, id_language INTEGER NOT "
        "NULL)",
    };
    return tables;
}

bool Migrations::create(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next()
        || query.value(0).toInt() != 0)
        return false;
    query.finish();
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return false;
    for (const QString &statement : schema(newTables())) {
        if (!query.exec(statement)) {
            query.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return query.exec(QStringLiteral("COMMIT"));
}

QStringList Migrations::schema(const QStringList &tables, int version)
{
    QStringList all = tables;
    for (int step = 1; step <= version; ++step)
        all << statements(step);
    all << QStringLiteral("PRAGMA user_version = %1").arg(version);
    return all;
}

const QStringList &Migrations::statements(int version)
{
    static const QStringList none;
    return version >= 1 && version <= steps.size() ? *steps.at(version - 1) : none;
}

int Migrations::version(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (Dialect::of(db) == Dialect::Kind::PostgreSQL) {
        if (!query.exec("SELECT to_regclass('" + Dialect::serverVersionTable() + "') IS NOT NULL")
            || !query.next() || !query.value(0).toBool()
            || !query.exec("SELECT max(version) FROM " + Dialect::serverVersionTable())
            || !query.next() || query.value(0).isNull())
            return -1;
        return query.value(0).toInt();
    }
    if (!query.exec("PRAGMA user_version") || !query.next())
        return -1;
    return query.value(0).toInt();
}

QString Migrations::backupPath(const QString &path, int version)
{
    return path + QStringLiteral(".bak-v") + QString::number(version);
}

Migrations::Result Migrations::upgrade(QSqlDatabase &db, const QString &path)
{
    const int from = version(db);
    if (from < 0)
        return Result::Failed;
    // A file from a newer program is left alone; its extra objects do not stop ours.
    if (from >= currentVersion)
        return Result::UpToDate;
    // The write lock first: a read-only file fails here, before any copy is made, and the
    // copy is of the file as it is while nobody else can change it.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return Result::Failed;
    const auto fail = [&query] {
        query.exec(QStringLiteral("ROLLBACK"));
        return Result::Failed;
    };
    // SQLite grants the lock on a read-only file too; a write that changes nothing tells.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(from)))
        return fail();
    if (!keepBackup(path, from))
        return fail();
    for (int step = from; step < currentVersion; ++step) {
        for (const QString &statement : *steps.at(step)) {
            if (!query.exec(statement))
                return fail();
        }
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(currentVersion))
        || !query.exec(QStringLiteral("COMMIT")))
        return fail();
    return Result::Upgraded;
}

Migrations::Result Migrations::upgradeServer(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    const auto fail = [&query, error] {
        if (error)
            *error = query.lastError().databaseText().simplified();
        query.exec(QStringLiteral("ROLLBACK"));
        return Result::Failed;
    };
    if (!query.exec(QStringLiteral("BEGIN")))
        return fail();
    // Held to the end of the transaction: a second PC waits here, then finds the work done.
    // The key is "QVMIGRAT" in ASCII, so it meets no other program's lock.
    if (!query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(6437571093519339860)")))
        return fail();
    // With the school's roles, only an owner's login changes the schema, and as the owner, so
    // that every table has one owner whoever migrated; other logins only find it up to date.
    bool roles = false;
    bool owner = true;
    if (!query.exec("SELECT count(*) FROM pg_roles WHERE rolname IN ('" + Dialect::ownerRole()
                    + "', '" + Dialect::classroomRole() + "', '" + Dialect::teacherRole() + "')")
        || !query.next())
        return fail();
    roles = query.value(0).toInt() == 3;
    if (roles) {
        if (!query.exec("SELECT pg_has_role(session_user, '" + Dialect::ownerRole()
                        + "', 'MEMBER'), has_schema_privilege('" + Dialect::ownerRole()
                        + "', current_schema(), 'CREATE')")
            || !query.next())
            return fail();
        owner = query.value(0).toBool();
        // A superuser on a database the owner role was not given migrates as itself.
        if (owner && query.value(1).toBool()
            && !query.exec("SET LOCAL ROLE " + Dialect::ownerRole()))
            return fail();
    }
    int from = version(db);
    if (from < currentVersion && !owner) {
        if (error)
            *error = QStringLiteral("the database has not been made or updated for this version "
                                    "of Quelvanto yet: start it once with a login of %1")
                         .arg(Dialect::ownerRole());
        query.exec(QStringLiteral("ROLLBACK"));
        return Result::Failed;
    }
    if (from < 0) {
        // Only an empty database becomes ours; tables of something else are left alone.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE "
                                       "table_schema = current_schema()"))
            || !query.next())
            return fail();
        if (query.value(0).toInt() != 0) {
            if (error)
                *error = QStringLiteral("the database holds tables of another program");
            query.exec(QStringLiteral("ROLLBACK"));
            return Result::Failed;
        }
        if (!query.exec("CREATE TABLE " + Dialect::serverVersionTable()
                        + " (version integer PRIMARY KEY, applied_at timestamptz NOT NULL "
                          "DEFAULT now())"))
            return fail();
    }
    if (from > currentVersion) {
        query.exec(QStringLiteral("ROLLBACK"));
        return Result::Newer;
    }
    // The owner gives the rights at every start, so that roles made after the tables get them.
    const auto grant = [&query, roles, owner] {
        if (!roles || !owner)
            return true;
        for (const QString &statement : Dialect::serverGrants()) {
            if (!query.exec(statement))
                return false;
        }
        return true;
    };
    if (from == currentVersion) {
        if (roles && owner)
            return grant() && query.exec(QStringLiteral("COMMIT")) ? Result::UpToDate : fail();
        query.exec(QStringLiteral("ROLLBACK"));
        return Result::UpToDate;
    }
    const auto record = [&query](int version) {
        return query.exec("INSERT INTO " + Dialect::serverVersionTable() + " (version) VALUES ("
                          + QString::number(version) + ")");
    };
    if (from < 0) {
        for (const QString &statement : Dialect::serverBaseTables()) {
            if (!query.exec(statement))
                return fail();
        }
        if (!record(0))
            return fail();
        from = 0;
    }
    for (int step = from + 1; step <= currentVersion; ++step) {
        // Every step needs its server form beside its SQLite one; never record a step unmade.
        if (Dialect::serverStep(step).isEmpty()) {
            if (error)
                *error = QStringLiteral("schema step %1 has no server form").arg(step);
            query.exec(QStringLiteral("ROLLBACK"));
            return Result::Failed;
        }
        for (const QString &statement : Dialect::serverStep(step)) {
            if (!query.exec(statement))
                return fail();
        }
        if (!record(step))
            return fail();
    }
    if (!grant() || !query.exec(QStringLiteral("COMMIT")))
        return fail();
    return Result::Upgraded;
}
