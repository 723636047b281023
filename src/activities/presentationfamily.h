#pragma once

#include "activities/activityfamily.h"

#include <QVector>

// The presentations 20 (signs), 22 (lips) and 24 (finger-spelling): a typed letter brings a
// word of that letter, shown in the child's show order, at once or one step a space key.
class PresentationFamily : public ActivityFamily
{
public:
    using ActivityFamily::ActivityFamily;

    bool isPresentation() const override { return true; }
    void start() override;
    bool acceptsLetter(int letterId) const override;
    void answerLetter() override;
    void repeat() override;
    void clearForKey() override;
    void handsEnded() override;

    // The steps are the engine's to reset; the window's named slots reach them in any activity.
    void reset();
    void rewind() { m_stepIndex = 0; }
    void stopWaits() { m_stepsAfterHands = false; }
    void space();
    void showWordStep();
    void showVideoStep();
    int stepIndex() const { return m_stepIndex; }
    int stepCount() const { return int(m_steps.size()); }

private:
    enum class Step { BottomLetter, Word, Picture, Video };

    void presentWord(bool repeat);
    void runSteps();
    void perform(Step step);
    void buildNextLetter();
    void continueSteps();
    void finishSteps();

    QVector<Step> m_steps;
    int m_stepIndex = 0;
    int m_buildUnit = 0;
    // After the hands, the steps go on.
    bool m_stepsAfterHands = false;
};
