/*
 * Opens stories 1 to 5 on the engine's stage, with page counts from a fixed table.
 */
#include "storyfamily.h"

#include "activities/activityengine.h"
#include "activities/activitysources.h"

void StoryFamily::clearForKey()
{
    m_engine.clearShown();
}

int StoryFamily::pageCount(int story)
{
    // The three stories, then the two fables.
    static const int pages[] = {8, 8, 8, 9, 10};
    return story >= 1 && story <= 5 ? pages[story - 1] : 0;
}

void StoryFamily::open(int story)
{
    const int pages = pageCount(story);
    // An unknown story shows nothing, since its count is 0.
    if (pages > 0)
        m_engine.m_stage->showStory(m_engine.m_settings->storiesPath(), story, pages);
}
