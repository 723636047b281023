#pragma once

#include "activities/activityfamily.h"

// Reading (14): five illustrated stories, paged with the window's arrows. Nothing is drawn,
// asked or recorded; the window keeps the keyboard out of a story.
class StoryFamily : public ActivityFamily
{
public:
    using ActivityFamily::ActivityFamily;

    void start() override { }
    void answerLetter() override { }
    void repeat() override { }
    void clearForKey() override;
    void handsEnded() override { }

    // Story 1 to 5 at its first page.
    void open(int story);
    // The pages of a story; 0 for a story that does not exist.
    static int pageCount(int story);
};
