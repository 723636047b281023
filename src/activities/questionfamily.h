#pragma once

#include "activities/activityfamily.h"

#include <QString>

// What the question families share: the item drawn, a right answer that reveals the word, and
// a wrong one that brings the child's next hint, until the last try the child's supports allow
// reveals the word.
class QuestionFamily : public ActivityFamily
{
public:
    using ActivityFamily::ActivityFamily;

    void start() override;
    void repeat() override;
    void handsEnded() override;

    // A new item, or the last one again; the window's named slots reach these in any activity.
    void pickItem(bool repeat);
    virtual void presentItem() = 0;
    void revealWord();

    int wrongCount() const { return m_wrongCount; }
    void forgetWrongAnswers() { m_wrongCount = 0; }
    QString expected() const { return m_expected; }

protected:
    bool drawItem();
    // An item begins on the stage.
    virtual void itemDrawn() { }
    // The revealed word's own support: its sign or lips video, or the hands.
    virtual void revealMedia() = 0;
    // Waits for the hands rather than a video after the reveal.
    virtual bool revealsWithHands() const { return false; }

    void correct();
    void wrong();
    // The reveal rule: one more wrong answer; true when it is the last the supports allow.
    bool countWrongAnswer();
    // The word is revealed: the item is answered, and the tries start again.
    void markRevealed();
    void waitForReveal();

    // The hint of the child's next wrong try, pointing at target (the letter wanted).
    void giveHint(const QString &target, bool revealing);
    // Hints that make no sense in the family become the arrow.
    virtual int usableHint(int hint) const;
    virtual QString hintTarget() const = 0;
    virtual void showFirstLetter() { }
    void showArrow(const QString &target);

    // What the typed letter is compared with, where the family chooses it (activity 30, 31).
    QString m_expected;

private:
    int m_wrongCount = 0;
};
