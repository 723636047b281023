#include "wordsave.h"

#include "database.h"
#include "datalocation.h"
#include "letter.h"
#include "mediacache.h"
#include "medialock.h"
#include "safedir.h"
#include "sql.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSysInfo>

namespace WordSave {

std::function<void(const char *step)> stepHook;

namespace {

const char *const mediumKeys[3] = {"image", "sign", "lips"};

void step(const char *name)
{
    if (stepHook)
        stepHook(name);
}

struct Staged
{
    QString staging;
    QString final;
};

struct Intent
{
    int token = 0;
    int letterId = 0;
    QString letterFolder; // the letter's folder name below the letters root
    QString oldFolder; // empty for a new word
    QString newFolder;
    QString stagingFolder; // where the copies wait before the commit
    bool createdFolder = false;
    QList<Staged> staged;
    QStringList obsolete; // old media the new record no longer names
    QString tree; // the media tree of the save (treeId); empty in older entries
    QString stagingPrefix() const { return ".qv-stage-" + QString::number(token) + "-"; }
};

// Marks a save as running: a recovery in another copy of the program leaves it alone.
QString lockPath(const SafeDir &letter, int token)
{
    return letter.path() + "/.qv-save-" + QString::number(token) + ".lock";
}

QByteArray encodeIntent(const Intent &intent)
{
    QJsonArray staged;
    for (const Staged &entry : intent.staged)
        staged.append(QJsonObject {{"staging", entry.staging}, {"final", entry.final}});
    const QJsonObject object {{"letter", intent.letterId},
                              {"oldFolder", intent.oldFolder},
                              {"newFolder", intent.newFolder},
                              {"stagingFolder", intent.stagingFolder},
                              {"createdFolder", intent.createdFolder},
                              {"staged", staged},
                              {"obsolete", QJsonArray::fromStringList(intent.obsolete)},
                              {"tree", intent.tree}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Only names of one folder level, and staging names of this very save, are acted on.
bool decodeIntent(const QByteArray &text, Intent &intent)
{
    const QJsonObject object = QJsonDocument::fromJson(text).object();
    intent.letterId = object.value("letter").toInt();
    intent.oldFolder = object.value("oldFolder").toString();
    intent.newFolder = object.value("newFolder").toString();
    intent.stagingFolder = object.value("stagingFolder").toString();
    intent.createdFolder = object.value("createdFolder").toBool();
    intent.tree = object.value("tree").toString();
    for (const QJsonValue &value : object.value("staged").toArray()) {
        const Staged entry {value["staging"].toString(), value["final"].toString()};
        if (!SafeDir::isPlainName(entry.staging) || !SafeDir::isPlainName(entry.final)
            || !entry.staging.startsWith(intent.stagingPrefix()))
            return false;
        intent.staged.append(entry);
    }
    for (const QJsonValue &value : object.value("obsolete").toArray()) {
        if (!SafeDir::isPlainName(value.toString()))
            return false;
        intent.obsolete << value.toString();
    }
    return intent.token > 0 && SafeDir::isPlainName(intent.letterFolder)
        && SafeDir::isPlainName(intent.newFolder) && SafeDir::isPlainName(intent.stagingFolder)
        && (intent.oldFolder.isEmpty() || SafeDir::isPlainName(intent.oldFolder))
        && (intent.stagingFolder == intent.newFolder || intent.stagingFolder == intent.oldFolder);
}

bool removeJournal(int token)
{
    return Sql::write("DELETE FROM save_journal WHERE token = :token", {{":token", token}});
}

// Every step can run again after a crash: each looks at what is already done.
// False when a step could not be done: the journal row then stays, for the next recovery.
bool rollForward(const SafeDir &letter, const Intent &intent)
{
    const bool renaming = !intent.oldFolder.isEmpty() && intent.oldFolder != intent.newFolder;
    if (renaming && letter.typeOf(intent.oldFolder) == SafeDir::Type::Dir
        && letter.typeOf(intent.newFolder) == SafeDir::Type::Missing
        && !letter.rename(intent.oldFolder, intent.newFolder, false)) {
        qWarning("Word save %d: folder %s could not take its new name", intent.token,
                 qPrintable(intent.oldFolder));
        return false;
    }
    step("renamed");
    const SafeDir folder = letter.child(intent.newFolder);
    if (!folder.isValid()) {
        qWarning("Word save %d: folder %s is not a plain folder; left as it is", intent.token,
                 qPrintable(folder.path()));
        return true;
    }
    bool moved = true;
    for (const Staged &entry : intent.staged) {
        // rename() replaces the old file of the same name in one step; never a folder.
        if (folder.typeOf(entry.staging) == SafeDir::Type::File
            && (folder.typeOf(entry.final) == SafeDir::Type::Dir
                || !folder.rename(entry.staging, entry.final, true))) {
            qWarning("Word save %d: %s could not take its name", intent.token,
                     qPrintable(entry.final));
            moved = false;
        }
        step("moved");
    }
    // Old media go only once every new one is in place.
    if (!moved)
        return false;
    for (const QString &name : intent.obsolete) {
        if (folder.typeOf(name) == SafeDir::Type::File)
            folder.removeFile(name);
    }
    step("deleted");
    return true;
}

void rollBack(const SafeDir &letter, const Intent &intent)
{
    const SafeDir folder = letter.child(intent.stagingFolder);
    if (folder.isValid()) {
        for (const Staged &entry : intent.staged)
            folder.removeFile(entry.staging);
    }
    // Only ever an empty folder: rmdir leaves one holding anything.
    if (intent.createdFolder)
        letter.removeDir(intent.stagingFolder);
}

// A committed intent is acted on only when the record agrees with it.
bool recordMatches(const Intent &intent)
{
    QSqlQuery query;
    if (!Sql::exec(query,
                   "SELECT image, sign, lips FROM word WHERE id_letter = :letter AND fullName = "
                   ":name",
                   {{":letter", intent.letterId}, {":name", intent.newFolder}})
        || !query.next())
        return false;
    const QStringList named
        = {query.value(0).toString(), query.value(1).toString(), query.value(2).toString()};
    for (const QString &name : intent.obsolete) {
        if (named.contains(name))
            return false;
    }
    for (const Staged &entry : intent.staged) {
        if (!named.contains(entry.final))
            return false;
    }
    return true;
}

QString extensionOf(const QString &name, QString *base)
{
    const int dot = name.lastIndexOf('.');
    if (dot <= 0) {
        *base = name;
        return QString();
    }
    *base = name.left(dot);
    return name.mid(dot);
}

// A letter only the shipped tree has gets its folder in the writable tree, level by level below
// the data folder, none of them a link.
void makeWritableFolder(const QString &letterDir)
{
    const DataLocation location = DataLocation::current();
    const QString shipped = location.shippedPath(letterDir);
    if (shipped.isEmpty() || !QFileInfo(shipped).isDir())
        return;
    SafeDir dir = SafeDir::openRoot(location.root());
    const QString relative = letterDir.mid(location.root().size() + 1);
    for (const QString &name : relative.split('/', Qt::SkipEmptyParts)) {
        if (dir.typeOf(name) == SafeDir::Type::Missing)
            dir.makeDir(name, dirMode());
        dir = dir.child(name);
        if (!dir.isValid())
            return;
    }
}

} // namespace

// The base is shortened until base + suffix fits the file system's name length.
QString fitted(QString base, const QString &suffix)
{
    while (!base.isEmpty() && !SafeDir::isPlainName(base + suffix)) {
        base.chop(1);
        if (!base.isEmpty() && base.back().isHighSurrogate())
            base.chop(1);
    }
    return base + suffix;
}

QString finalName(const QString &chosenName, const QStringList &taken)
{
    QString name = chosenName;
    while (name.startsWith('.'))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("archivo");
    QString base;
    const QString extension = extensionOf(name, &base);
    name = fitted(base, extension);
    if (!taken.contains(name))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = fitted(base, "-" + QString::number(n) + extension);
        if (!taken.contains(candidate))
            return candidate;
    }
}

namespace {

const char *const kinds[3] = {"image", "sign", "lips"};

struct Upload
{
    int medium = 0;
    QString sha256;
    QByteArray content;
};

// The kinds of file the server holds for a word.
QSet<QString> serverKinds(int wordId)
{
    QSet<QString> found;
    QSqlQuery query;
    if (Sql::exec(query, "SELECT kind FROM word_file WHERE id_word = :id", {{":id", wordId}})) {
        while (query.next())
            found.insert(query.value(0).toString());
    }
    return found;
}

// Two PCs adding the same full name to a letter at once: the second waits, then sees it. The
// key is ("QVWF" in ASCII, the letter), so it meets no other program's lock.
bool lockLetter(int letterId)
{
    QSqlQuery query;
    return Sql::exec(query, "SELECT pg_advisory_xact_lock(1364609862, :letter)",
                     {{":letter", letterId}});
}

// What this PC saw of the word when the teacher opened it, still the stored row.
bool unchangedSince(const Word::Word &before)
{
    QSqlQuery query;
    if (!Sql::exec(query,
                   "SELECT name, fullName, image, sign, lips FROM word WHERE id = :id FOR UPDATE",
                   {{":id", before.id}})
        || !query.next())
        return false;
    return query.value(0).toString() == before.name && query.value(1).toString() == before.fullName
        && query.value(2).toString() == before.image && query.value(3).toString() == before.sign
        && query.value(4).toString() == before.lips;
}

Outcome saveOnServer(const Request &request)
{
    Outcome outcome;
    const bool isNew = request.before == nullptr;
    const auto fail = [&outcome](Result result, const QString &detail) {
        outcome.result = result;
        outcome.detail = detail;
        return outcome;
    };
    if (!SafeDir::isPlainName(request.fullName))
        return fail(Result::NameTooLong, request.fullName);
    const bool renaming = isNew || request.before->fullName != request.fullName;
    Word::Word other;
    if (other.findByFullName(request.fullName, request.letter)
        && (isNew || other.id != request.before->id))
        return fail(Result::DuplicateFullName, request.fullName);

    Word::Word word = isNew ? Word::Word() : *request.before;
    word.letter = request.letter;
    word.name = request.name;
    word.fullName = request.fullName;
    QString Word::Word::*const fields[3]
        = {&Word::Word::image, &Word::Word::sign, &Word::Word::lips};
    const QSet<QString> held = isNew ? QSet<QString>() : serverKinds(request.before->id);
    QList<Upload> uploads;
    for (int i = 0; i < 3; ++i) {
        QString source = request.sources[i];
        // A renamed word's files read from the local tree would not be found under the new
        // name: they go into the server too.
        const QString old = isNew ? QString() : request.before->*fields[i];
        if (source.isEmpty() && renaming && !isNew && !old.isEmpty()
            && !held.contains(QLatin1String(kinds[i]))) {
            const QString local = DataLocation::current().readable(
                request.letter->mediaPath() + request.before->fullName + "/" + old);
            if (QFileInfo(local).isFile())
                source = local;
        }
        if (source.isEmpty())
            continue;
        QFile file(source);
        if (!QFileInfo(source).isFile() || !file.open(QIODevice::ReadOnly))
            return fail(Result::CopyFailed, source);
        Upload upload;
        upload.medium = i;
        upload.content = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return fail(Result::CopyFailed, source);
        upload.sha256 = QString::fromLatin1(
            QCryptographicHash::hash(upload.content, QCryptographicHash::Sha256).toHex());
        if (!request.sources[i].isEmpty()) {
            // The three names of a word stay apart, as in a folder.
            QStringList others;
            for (int j = 0; j < 3; ++j) {
                if (j != i)
                    others << word.*fields[j];
            }
            const QString name = finalName(QFileInfo(source).fileName(), others);
            if (!SafeDir::isPlainName(name))
                return fail(Result::NameTooLong, name);
            word.*fields[i] = name;
        }
        uploads << upload;
    }
    step("intent");
    {
        Sql::Transaction transaction;
        if (!transaction.isActive() || !lockLetter(request.letter->id))
            return fail(Result::RecordFailed, request.fullName);
        // Checked again under the letter's lock: another PC may have saved meanwhile.
        Word::Word again;
        if (again.findByFullName(request.fullName, request.letter)
            && (isNew || again.id != request.before->id)) {
            transaction.rollback();
            return fail(Result::DuplicateFullName, request.fullName);
        }
        if (!isNew && !unchangedSince(*request.before)) {
            transaction.rollback();
            return fail(Result::Conflict, request.fullName);
        }
        bool ok = isNew ? word.save() : word.update();
        ok = ok && (!request.writeLinks || request.writeLinks(word));
        for (const Upload &upload : std::as_const(uploads)) {
            ok = ok
                && Sql::write("INSERT INTO media_file (sha256, size, content) VALUES (:sha256, "
                              ":size, :content) ON CONFLICT (sha256) DO NOTHING",
                              {{":sha256", upload.sha256},
                               {":size", qint64(upload.content.size())},
                               {":content", upload.content}})
                && Sql::write("INSERT INTO word_file (id_word, kind, sha256) VALUES (:id, :kind, "
                              ":sha256) ON CONFLICT (id_word, kind) DO UPDATE SET sha256 = "
                              "EXCLUDED.sha256",
                              {{":id", word.id},
                               {":kind", QString::fromLatin1(kinds[upload.medium])},
                               {":sha256", upload.sha256}});
        }
        step("copied");
        // Delivered at the commit only: the other PCs' caches fetch the files at once, so
        // the word does not first show there without them. Each notice makes every PC read
        // the list again, so a save that sends no file sends none.
        const MediaCache *cache = MediaCache::current();
        ok = ok
            && (uploads.isEmpty()
                || Sql::write(QStringLiteral("SELECT pg_notify(:channel, :from)"),
                              {{":channel", QString::fromLatin1(MediaCache::changesChannel)},
                               {":from", cache ? cache->token() : QString()}}));
        if (!ok || !transaction.commit())
            return fail(Result::RecordFailed, request.fullName);
    }
    step("committed");
    if (MediaCache *cache = MediaCache::current()) {
        for (const Upload &upload : std::as_const(uploads))
            cache->store(word.id, QString::fromLatin1(kinds[upload.medium]), upload.sha256,
                         MediaCache::suffixOf(word.*fields[upload.medium]), upload.content);
        cache->refresh();
    }
    removeUnusedMedia();
    step("done");
    outcome.result = Result::Saved;
    outcome.word = word;
    return outcome;
}

} // namespace

bool removeUnusedMedia()
{
    if (!Database::isServer())
        return true;
    Sql::Transaction transaction;
    return transaction.isActive()
        && Sql::write("DELETE FROM media_file WHERE NOT EXISTS (SELECT 1 FROM word_file WHERE "
                      "word_file.sha256 = media_file.sha256)",
                      {})
        && transaction.commit();
}

Outcome save(const Request &request)
{
    Outcome outcome;
    const bool isNew = request.before == nullptr;
    if (!request.letter) {
        outcome.result = Result::MissingLetterFolder;
        return outcome;
    }
    if (Database::isServer())
        return saveOnServer(request);
    const QString letterDir = request.letter->mediaPath().chopped(1);
    const QString lettersRoot = QFileInfo(letterDir).path();
    const QString letterFolder = QFileInfo(letterDir).fileName();
    recoverAll(lettersRoot);
    const QFileInfo letterInfo(letterDir);
    if (!letterInfo.exists() && !letterInfo.isSymLink())
        makeWritableFolder(letterDir);
    // The letter folder is reached without a link or a mount point on the way, and every
    // file of the save is written relative to it.
    const SafeDir letter = SafeDir::open(lettersRoot, letterFolder);
    if (!letter.isValid()) {
        const QFileInfo info(letterDir);
        outcome.result
            = info.isSymLink() || info.isDir() ? Result::UnsafeFolder : Result::MissingLetterFolder;
        outcome.detail = request.letter->name;
        return outcome;
    }
    if (!SafeDir::isPlainName(request.fullName)) {
        outcome.result = Result::NameTooLong;
        outcome.detail = request.fullName;
        return outcome;
    }

    const QString oldFolder = isNew ? QString() : request.before->fullName;
    const bool renaming = isNew || oldFolder != request.fullName;
    Word::Word other;
    const bool recordTaken = other.findByFullName(request.fullName, request.letter)
        && (isNew || other.id != request.before->id);
    if (recordTaken || (renaming && letter.typeOf(request.fullName) != SafeDir::Type::Missing)) {
        outcome.result = Result::DuplicateFullName;
        outcome.detail = request.fullName;
        return outcome;
    }

    Intent intent;
    intent.token = 1 + int(QRandomGenerator::global()->bounded(0x7ffffffe));
    intent.letterId = request.letter->id;
    intent.letterFolder = letterFolder;
    intent.oldFolder = oldFolder;
    intent.newFolder = request.fullName;
    intent.tree = treeId(lettersRoot);
    const SafeDir::Type oldType = isNew ? SafeDir::Type::Missing : letter.typeOf(oldFolder);
    if (!isNew && oldType != SafeDir::Type::Missing && oldType != SafeDir::Type::Dir) {
        outcome.result = Result::UnsafeFolder;
        outcome.detail = oldFolder;
        return outcome;
    }
    const bool oldExists = oldType == SafeDir::Type::Dir;
    if (oldExists && letter.isMountPoint(oldFolder)) {
        outcome.result = Result::UnsafeFolder;
        outcome.detail = oldFolder;
        return outcome;
    }
    intent.stagingFolder = oldExists ? oldFolder : request.fullName;
    intent.createdFolder = !oldExists;

    Word::Word word = isNew ? Word::Word() : *request.before;
    word.letter = request.letter;
    word.name = request.name;
    word.fullName = request.fullName;
    QString Word::Word::*const fields[3]
        = {&Word::Word::image, &Word::Word::sign, &Word::Word::lips};
    // Every name already in the folder, files and folders alike: a chosen file never takes
    // the name of a folder.
    QStringList taken = oldExists ? letter.child(oldFolder).entries() : QStringList();
    QStringList oldNames;
    for (int i = 0; i < 3; ++i) {
        if (!isNew)
            oldNames << request.before->*fields[i];
    }
    const SafeDir oldDir = oldExists ? letter.child(oldFolder) : SafeDir();
    // A shipped word keeps reading the files it did not change from the shipped tree: a new
    // file must not hide one of them, and a renamed word takes copies of them along.
    const QString shippedOld
        = isNew ? QString() : DataLocation::current().shippedPath(letterDir + "/" + oldFolder);
    const QDir shippedDir(shippedOld);
    const auto isShippedFile = [&](const QString &name) {
        return !shippedOld.isEmpty() && SafeDir::isPlainName(name)
            && QFileInfo(shippedDir.filePath(name)).isFile();
    };
    QString sources[3];
    for (int i = 0; i < 3; ++i) {
        sources[i] = request.sources[i];
        const QString old = isNew ? QString() : request.before->*fields[i];
        if (sources[i].isEmpty() && renaming && oldDir.typeOf(old) == SafeDir::Type::Missing
            && isShippedFile(old))
            sources[i] = shippedDir.filePath(old);
    }
    if (!renaming && !shippedOld.isEmpty()) {
        for (const QString &name :
             shippedDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (!taken.contains(name))
                taken << name;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (sources[i].isEmpty())
            continue;
        const QString chosen = QFileInfo(sources[i]).fileName();
        // The medium's own old file may be replaced by one of the same name; any other name
        // that is there or chosen already gets a new one.
        QStringList others = taken;
        if (!isNew
            && (oldDir.typeOf(request.before->*fields[i]) == SafeDir::Type::File
                || (!renaming && isShippedFile(request.before->*fields[i]))))
            others.removeAll(request.before->*fields[i]);
        const QString name = finalName(chosen, others);
        if (!SafeDir::isPlainName(name)) {
            outcome.result = Result::NameTooLong;
            outcome.detail = name;
            return outcome;
        }
        taken << name;
        word.*fields[i] = name;
        intent.staged.append({intent.stagingPrefix() + mediumKeys[i], name});
    }
    const QSet<QString> newNames = {word.image, word.sign, word.lips};
    for (const QString &name : oldNames) {
        if (SafeDir::isPlainName(name) && !newNames.contains(name)
            && !intent.obsolete.contains(name))
            intent.obsolete << name;
    }

    if (!Sql::write("INSERT INTO save_journal (token, letter_folder, committed, intent) VALUES "
                    "(:token, :letter, 0, :intent)",
                    {{":token", intent.token},
                     {":letter", letterFolder},
                     {":intent", QString::fromUtf8(encodeIntent(intent))}})) {
        outcome.result = Result::RecordFailed;
        outcome.detail = request.fullName;
        return outcome;
    }
    QLockFile running(lockPath(letter, intent.token));
    running.setStaleLockTime(0);
    // The lock file goes before the journal row: a row without its lock is recovered, a lock
    // without its row would stay for ever.
    auto undo = [&](Result result, const QString &detail) {
        rollBack(letter, intent);
        running.unlock();
        removeJournal(intent.token);
        step("done");
        outcome.result = result;
        outcome.detail = detail;
        return outcome;
    };
    // Another copy's recovery took the new row for a dead save and holds it: start again later.
    if (!running.tryLock(0))
        return undo(Result::Busy, request.fullName);
    step("intent");
    if (intent.createdFolder && !letter.makeDir(intent.stagingFolder, dirMode()))
        return undo(Result::FolderFailed, request.fullName);
    const SafeDir staging = letter.child(intent.stagingFolder);
    if (!staging.isValid())
        return undo(Result::FolderFailed, request.fullName);
    step("folder");
    int stagedIndex = 0;
    for (int i = 0; i < 3; ++i) {
        if (sources[i].isEmpty())
            continue;
        const QString name = intent.staged.at(stagedIndex++).staging;
        staging.removeFile(name);
        if (!staging.copyFileIn(sources[i], name, fileMode()))
            return undo(Result::CopyFailed, sources[i]);
        step("copied");
    }

    MediaLock media(QFileInfo(lettersRoot).absolutePath());
    if (!media.lock(Database::busyTimeout()))
        return undo(Result::Busy, request.fullName);
    {
        Sql::Transaction transaction;
        bool ok = transaction.isActive();
        // Checked again under the write lock: another copy may have added it meanwhile.
        Word::Word again;
        if (ok && again.findByFullName(request.fullName, request.letter)
            && (isNew || again.id != request.before->id)) {
            transaction.rollback();
            return undo(Result::DuplicateFullName, request.fullName);
        }
        ok = ok && (isNew ? word.save() : word.update());
        ok = ok && (!request.writeLinks || request.writeLinks(word));
        QSqlQuery mark;
        // The journal row may be gone: another copy's recovery took this save for dead.
        ok = ok
            && Sql::exec(mark,
                         "UPDATE save_journal SET committed = 1 WHERE token = :token AND "
                         "committed = 0",
                         {{":token", intent.token}})
            && mark.numRowsAffected() == 1;
        ok = ok && transaction.commit();
        if (!ok)
            return undo(Result::RecordFailed, request.fullName);
    }
    step("committed");
    const bool finished = rollForward(letter, intent);
    running.unlock();
    if (finished)
        removeJournal(intent.token);
    step("done");
    outcome.result = Result::Saved;
    outcome.word = word;
    return outcome;
}

void recoverLetter(const QString &letterDir)
{
    recoverAll(QFileInfo(letterDir).path());
}

void recoverAll(const QString &lettersRoot)
{
    if (!Sql::hasTable(QStringLiteral("save_journal")))
        return;
    QSqlQuery query;
    if (!Sql::exec(query, "SELECT token, letter_folder, committed, intent FROM save_journal", {}))
        return;
    struct Row
    {
        Intent intent;
        bool committed;
        QByteArray text;
    };
    QList<Row> rows;
    while (query.next()) {
        Row row;
        row.intent.token = query.value(0).toInt();
        row.intent.letterFolder = query.value(1).toString();
        row.committed = query.value(2).toInt() != 0;
        row.text = query.value(3).toString().toUtf8();
        rows << row;
    }
    query.finish();
    if (rows.isEmpty())
        return;
    const SafeDir root = SafeDir::openRoot(lettersRoot);
    for (Row &row : rows) {
        Intent &intent = row.intent;
        if (!decodeIntent(row.text, intent)) {
            qWarning("Word save %d: its journal entry makes no sense; ignored and dropped",
                     intent.token);
            removeJournal(intent.token);
            continue;
        }
        // On a server the journal is every PC's, the media trees each one's own. A file's
        // journal travels with its tree, wherever the copy is moved.
        if (Database::isServer() && !intent.tree.isEmpty() && intent.tree != treeId(lettersRoot))
            continue;
        const SafeDir letter = root.child(intent.letterFolder);
        if (!letter.isValid()) {
            qWarning("Word save %d: letter folder %s is missing, a link or a mount point; "
                     "nothing done",
                     intent.token, qPrintable(intent.letterFolder));
            continue;
        }
        // A save still going on in another copy of the program holds its lock.
        QLockFile running(lockPath(letter, intent.token));
        running.setStaleLockTime(0);
        if (!running.tryLock(0))
            continue;
        if (row.committed) {
            if (!recordMatches(intent)) {
                qWarning("Word save %d: the record does not match its journal entry; its files "
                         "are left as they are",
                         intent.token);
                removeJournal(intent.token);
                continue;
            }
            MediaLock media(QFileInfo(lettersRoot).absolutePath());
            if (!media.lock(Database::busyTimeout()))
                continue;
            if (!rollForward(letter, intent))
                continue;
        } else {
            rollBack(letter, intent);
        }
        running.unlock();
        removeJournal(intent.token);
        step("done");
    }
}

QString treeId(const QString &lettersRoot)
{
    return QSysInfo::machineHostName() + QLatin1Char(':')
        + QDir::cleanPath(QFileInfo(lettersRoot).absoluteFilePath());
}

int fileMode()
{
    return sharedModes() ? 0660 : 0644;
}

int dirMode()
{
    return sharedModes() ? 02770 : 0755;
}

namespace {
bool &sharedFlag()
{
    static bool shared = false;
    return shared;
}
} // namespace

bool sharedModes()
{
    return sharedFlag();
}

void setSharedModes(bool shared)
{
    sharedFlag() = shared;
}

} // namespace WordSave
