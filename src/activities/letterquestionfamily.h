#pragma once

#include "activities/questionfamily.h"

// The letter questions: 21 (the first letter, with the sign), 23 (with the lips), 25 (the hand
// asks, the hands reveal) and 30 (a letter anywhere in the word). The child types one letter.
class LetterQuestionFamily : public QuestionFamily
{
public:
    using QuestionFamily::QuestionFamily;

    void answerLetter() override;
    void clearForKey() override;
    void presentItem() override;

protected:
    void revealMedia() override;
    bool revealsWithHands() const override;
    int usableHint(int hint) const override;
    QString hintTarget() const override;

private:
    // How the activities of the family differ.
    struct Kind
    {
        enum Reveal { NoMedia, Sign, Lips, Hands };
        Reveal reveal = NoMedia;
        // The hand picture is the question (25): no word picture, no hand-shape hint.
        bool handAsks = false;
        // The hidden letter is drawn anywhere in the word (30), not the first.
        bool anyLetter = false;
    };
    Kind kind() const;
};
