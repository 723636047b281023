/*
 * Writes the rows that the database benchmarks read, through the default connection. Language 1
 * gets 30 letters, and words are tied to them by letterOf. Attempts name a word and that word's
 * letter, so they match the words written before them. The attempts come from a generator with a
 * fixed seed, so every run writes the same rows. threadNanoseconds gives the CPU time of the
 * calling thread for timing.
 */
#include "benchdata.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QString>
#include <ctime>

namespace BenchData {

qint64 threadNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds are scaled to nanoseconds and added to the nanosecond part, so the result only grows
    // while the thread runs.
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void insertLetters()
{
    QSqlQuery query;
    query.exec("INSERT INTO language (id, name) VALUES (1, 'Bench')");
    query.prepare("INSERT INTO letter (name, id_language) VALUES (?, 1)");
    for (int i = 0; i < 30; ++i) {
        query.addBindValue(QString("L%1").arg(i));
        query.exec();
    }
}

void insertWords(int words)
{
    QSqlQuery query;
    query.prepare("INSERT INTO word (id, name, fullName, id_letter) VALUES (?, ?, ?, ?)");
    for (int i = 1; i <= words; ++i) {
        query.addBindValue(i);
        query.addBindValue(QString("palabra%1").arg(i));
        query.addBindValue(QString("palabra%1").arg(i));
        query.addBindValue(letterOf(i));
        query.exec();
    }
}

bool insertAttempts(const QList<int> &rows, int words, Media media)
{
    QSqlQuery query;
    query.prepare("INSERT INTO attempt (id_user, id_word, id_letter, activity, started_at, "
                  "finished_at, wrong_answers, revealed, media, outcome) VALUES (?, ?, ?, 21, ?, "
                  "?, ?, ?, ?, ?)");
    // The seed is fixed at 42, so the same words, rolls and answers come out on every run and
    // timings compare.
    QRandomGenerator random(42);
    const QDateTime start = QDateTime::currentDateTime().addDays(-120);
    for (int user = 1; user <= rows.size(); ++user) {
        const int count = rows.at(user - 1);
        for (int i = 0; i < count; ++i) {
            const int word = 1 + random.bounded(words);
            const int roll = random.bounded(10);
            // Spreads the attempts evenly over 120 days. For count 4, attempt 1 finishes 30 days
            // after start. The qint64 keeps i * 120 * 86400 from overflowing an int once i passes
            // 207.
            const QDateTime finished = start.addSecs(qint64(i) * 120 * 86400 / count);
            query.addBindValue(user);
            query.addBindValue(word);
            query.addBindValue(letterOf(word));
            query.addBindValue(finished.addSecs(-20).toString(Qt::ISODate));
            query.addBindValue(finished.toString(Qt::ISODate));
            // Rolls 0 to 6 give 0 wrong answers, roll 7 gives 2, roll 8 gives 1 and roll 9 gives 3
            // and counts as revealed.
            query.addBindValue(roll < 7 ? 0 : (roll < 9 ? 1 + roll % 2 : 3));
            query.addBindValue(roll == 9 ? 1 : 0);
            query.addBindValue(media == Media::HalfWithLips && roll >= 5 ? "sign,lips" : "sign");
            query.addBindValue(roll < 7 ? "right" : (roll < 9 ? "right-after-help" : "revealed"));
            // Stops at the first row that fails; the rows written before it stay.
            if (!query.exec())
                return false;
        }
    }
    return true;
}

} // namespace BenchData
