#pragma once

#include "activities/questionfamily.h"

// Word writing (31): the child types the whole word letter by letter, or types some and checks
// the word with Return.
class WordWritingFamily : public QuestionFamily
{
public:
    using QuestionFamily::QuestionFamily;

    void answerLetter() override;
    void submit() override;
    void clearForKey() override;
    void presentItem() override;

    QString typedText() const { return m_typedText; }
    int typedIndex() const { return m_typedIndex; }
    void clearTyping();

protected:
    void itemDrawn() override;
    void revealMedia() override;
    int usableHint(int hint) const override;
    QString hintTarget() const override { return m_expected; }
    void showFirstLetter() override;

private:
    // The letter that should come next in the word, as it is answered.
    QString nextPiece() const;
    void checkTypedWord();

    QString m_typedText;
    int m_typedIndex = 0;
    bool m_firstLetterShown = false;
};
