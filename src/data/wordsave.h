#pragma once

#include "word.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace Letter {
class Letter;
}

// Saving a word is a change to the database and to its folder at once. It is journaled so
// that a crash anywhere leaves either the old word or the new one, complete:
//   1. a row of the database's save journal names every step;
//   2. the new folder and the copies of the chosen files appear under hidden staging names;
//   3. one transaction writes the record, its links and marks the journal row committed;
//   4. the folder is renamed, the copies take their final names, old media are deleted;
//   5. the journal row goes.
// Recovery finishes what got past 3 and undoes what did not. It trusts nothing found in the
// media tree: the journal is in the database, and every name it acts on is reached inside
// its letter folder with no link and no mount point on the way.
namespace WordSave {

enum class Result {
    Saved,
    DuplicateFullName, // another word or folder of the letter has that full name
    MissingLetterFolder,
    FolderFailed, // the word folder could not be created
    CopyFailed,
    RecordFailed, // the database refused; nothing changed
    UnsafeFolder, // the letter or word folder is a link or a mount point
    NameTooLong, // a name longer than the file system allows
    Busy, // a backup is copying the media; nothing changed
    Conflict, // on a server, another PC changed or deleted the word meanwhile; nothing changed
};

struct Request
{
    Letter::Letter *letter = nullptr;
    // The stored word (edit) or null (new word).
    const Word::Word *before = nullptr;
    QString name;
    QString fullName;
    // Chosen files for image, sign and lips; empty when that medium is unchanged.
    QString sources[3];
    // Writes the word's category links inside the transaction, once the word has its id.
    std::function<bool(Word::Word &)> writeLinks;
};

struct Outcome
{
    Result result = Result::RecordFailed;
    Word::Word word; // the saved word (valid when Saved)
    QString detail; // the file or folder a failure is about
};

// On a server the chosen files go into the server with the word, in its transaction (the
// media_file and word_file tables), and into this PC's cache; no folder is written. The word
// row keeps the file names. A word renamed takes along, into the server, the files it still
// read from the local tree.
Outcome save(const Request &request);

// On a server: removes the media_file rows no word_file names any more. Nothing on a single
// PC. A failure (another PC using the same file at that moment) leaves them for the next time.
bool removeUnusedMedia();

// The name a chosen file gets in the word folder: its own name without leading dots, made
// unique against `taken` by a "-2", "-3", ... before the extension.
QString finalName(const QString &chosenName, const QStringList &taken);

// Finishes or undoes the interrupted saves the journal of the open database names below a
// "Letras" folder. Saves still running in another copy of the program are left alone. Costs
// nothing when no save was interrupted.
void recoverAll(const QString &lettersRoot);

// The media tree of a save: this machine and the letters root. On a server, whose journal
// lists the saves of every PC, a recovery acts only on the saves of its own tree.
QString treeId(const QString &lettersRoot);
// The same, given one letter folder.
void recoverLetter(const QString &letterDir);

// The modes of what a save creates: group-shared (setgid folders, 2770 / 0660) in a folder
// several accounts share, else 0755 / 0644. Set explicitly, whatever the umask.
bool sharedModes();
void setSharedModes(bool shared);
int fileMode();
int dirMode();

// Called at each step of a save with its name; a test makes the process die there.
extern std::function<void(const char *step)> stepHook;

} // namespace WordSave
