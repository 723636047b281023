#pragma once

#include <QList>
#include <QtGlobal>

// Rows that both database benchmarks write, so that the draws and the teacher's view are timed
// on the same kind of record.
namespace BenchData {

// The letter of word id `word` among the 30 letters below: words and attempts must agree.
inline int letterOf(int word)
{
    return 1 + word % 30;
}

// How an attempt names the supports shown.
enum class Media {
    Sign, // "sign" always
    HalfWithLips, // "sign" or, one time in two, "sign,lips"
};

// CPU time of the calling thread: other processes on the shared machine would inflate the
// wall clock.
qint64 threadNanoseconds();

// Language 1 and its 30 letters, L0 to L29.
void insertLetters();
// Words 1 to `words`, "palabra<id>", spread over the letters by letterOf().
void insertWords(int words);

// Activity 21 attempts on random words 1 to `words` over the last 120 days, rows.at(i) of them
// for child i + 1: 70 % right at the first try, 20 % with one or two wrong answers, 10 %
// revealed. The seed is fixed, so that runs compare. False when a row cannot be written.
bool insertAttempts(const QList<int> &rows, int words, Media media);

} // namespace BenchData
