#pragma once

#include "data/sql.h"

#include <QDateTime>
#include <QList>
#include <QString>

// Who changed what through the teacher's tools: one row per change in "change_log", written in
// the same transaction as the change, so a change that fails leaves no line and no line
// speaks of a change that did not happen.
namespace ChangeLog {

struct Entry
{
    QString teacher; // empty: made with no teacher's session (a child adding a user)
    QDateTime at; // local time
    QString what;
};

// The teacher whose session is open, written with every change; empty when none.
void setAuthor(const QString &teacher);
QString author();

// Writes one line by the author (or by, when given), inside the open transaction or in one of
// its own.
bool record(const QString &what, const QString &by = QString());

// The lines, newest first; at most limit of them.
QList<Entry> entries(int limit = 1000);

// A change and its line in one transaction: begun here, committed by commit() with the line
// written only when the change succeeded; rolled back otherwise or when destroyed first.
class Change
{
public:
    // by: who the line names, when not the author (the first teacher, not yet logged in).
    explicit Change(const QString &what, const QString &by = QString());

    bool isActive() const { return m_transaction.isActive(); }
    // The line may name what is known only after the change (a new name).
    void setWhat(const QString &what) { m_what = what; }
    // changed: the change's own result. True when change and line are committed.
    bool commit(bool changed);

private:
    Sql::Transaction m_transaction;
    QString m_what;
    QString m_by;
};

} // namespace ChangeLog
