#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What happened in one finished item of an activity: emitted by the activity engine when the
// item ends, stored in the child's record. Kept with the data layer, which stores it.
struct ItemResult
{
    int activity = -1;
    int letterId = 0;
    QString letter;
    int wordId = 0;
    QString word;
    // False for presentation items (20, 22, 24), which ask nothing: the word was only seen.
    bool answered = false;
    int wrongAnswers = 0;
    // The word was shown after the last wrong try the supports allow, not typed.
    bool revealed = false;
    // Supports shown during the item, in the order first shown: "sign", "lips", "hands", "flus".
    QStringList media;
    // The hint of each wrong try, in order (Supports::Hint codes).
    QList<int> hints;
    // The speed (% of normal) the sign and lips videos played at, 0 when none played; the pace
    // of the hands in ms, 0 when they did not spell.
    int signSpeed = 0;
    int lipsSpeed = 0;
    int handsPace = 0;
    QDateTime startedAt;
    QDateTime finishedAt;
    qint64 elapsedMs = 0;

    // How the item ended: "seen" (a presentation), "right" (at the first try),
    // "right-after-help" (after one or more wrong answers), "revealed", or "left" (no answer:
    // the menu, the child or the program changed).
    QString outcome(bool presentation) const
    {
        if (presentation)
            return QStringLiteral("seen");
        if (revealed)
            return QStringLiteral("revealed");
        if (!answered)
            return QStringLiteral("left");
        return wrongAnswers > 0 ? QStringLiteral("right-after-help") : QStringLiteral("right");
    }
};
