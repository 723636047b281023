#pragma once

// The families of running activity codes.
namespace ActivityCode {

// Reading: the stories, paged with arrows.
constexpr int stories = 14;

// A typed letter brings a word of that letter: signs, lips, finger-spelling.
constexpr bool isPresentation(int code)
{
    return code == 20 || code == 22 || code == 24;
}

// The child writes the whole word, not one letter of it.
constexpr bool isWordWriting(int code)
{
    return code == 31;
}

// The program draws an item and judges what the child types.
constexpr bool isQuestion(int code)
{
    return code == 21 || code == 23 || code == 25 || code == 30 || code == 31;
}

} // namespace ActivityCode
