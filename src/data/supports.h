#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

namespace Config {
class Config;
}

// How much help a child gets from the activities: config rows of the child (integer data).
// A missing row means the program's plain behaviour, so a child nobody set up is unchanged.
struct Supports
{
    // What one wrong try brings, set per try ("hint-1" ... "hint-5").
    enum Hint {
        NoHint = 0,
        Arrow = 1, // the arrow toward the right key
        HandShape = 2, // the hand shape of the missing letter
        SlowSign = 3, // the word's sign video again, at half speed
        FirstLetter = 4, // the first letter of the word (activity 31; elsewhere the arrow)
    };
    static constexpr int hintCount = 5;
    static constexpr int slowSpeed = 50;

    int triesBeforeReveal = 3;
    std::array<int, hintCount> hints {Arrow, Arrow, Arrow, Arrow, Arrow};
    // Percent of the normal speed: 50, 75 or 100.
    int signSpeed = 100;
    int lipsSpeed = 100;
    // Plays of a video before the next item.
    int videoRepeats = 1;
    bool mirrorSign = false;
    // Milliseconds per hand and per "Flus" picture.
    int handsPace = 800;
    // The revealed word stays at least this long, whatever its video does.
    int revealHold = 2500;

    // The hint of the nth wrong try (1-based); tries past the fifth repeat the fifth.
    int hintAfter(int wrongTry) const;

    // Out-of-range values of a row become the nearest allowed one.
    void set(const QString &key, int data);
    QList<QPair<QString, int>> rows() const;
    static QStringList keys();
    bool operator==(const Supports &other) const;
    bool operator!=(const Supports &other) const { return !(*this == other); }

    // The child's rows in the configuration's language; defaults where there are none.
    static Supports load(Config::Config *config, int userId);
    // Replaces the child's rows: one per value that differs from the plain behaviour. Meant to
    // run inside the caller's transaction.
    bool save(Config::Config *config, int userId) const;
};
