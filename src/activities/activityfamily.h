#pragma once

class ActivityEngine;
class Stage;

// One family of activities as the engine drives it: what a typed letter, Return, the repeat
// button and the end of the hands mean there, and what a new key clears. The engine keeps the
// inputs, the one wait and the item's record; a family never waits on its own.
class ActivityFamily
{
public:
    explicit ActivityFamily(ActivityEngine &engine) : m_engine(engine) { }
    virtual ~ActivityFamily() = default;

    // A typed letter brings a word (a presentation) rather than being judged.
    virtual bool isPresentation() const { return false; }

    // The activity begins: the stage is clear and shows its title.
    virtual void start() = 0;
    // The letter typed for an item refers to something this family can show.
    virtual bool acceptsLetter(int /*letterId*/) const { return true; }
    // The engine holds the letter the child typed.
    virtual void answerLetter() = 0;
    virtual void submit() { }
    // The repeat button, once something can be repeated.
    virtual void repeat() = 0;
    // What a new key clears of the last answer, beyond the waits, media and warnings.
    virtual void clearForKey() = 0;
    // The hand sequence the engine waited for has ended.
    virtual void handsEnded() = 0;

protected:
    ActivityEngine &m_engine;
};
