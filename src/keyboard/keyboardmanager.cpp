/*
 * Maps keys to places on a fixed Spanish-style keyboard grid, so that a target key and a pressed
 * key can be compared by row and by column. The constructor lists every row from the
 * Escape/function row down to the Control/Space row, and only the order within and between the
 * rows matters. keyPosition searches that grid, and compareKeys and keyDirection turn two
 * positions into one code. Telling whether a text is a letter, and which key belongs to a letter,
 * is passed on to LetterRules.
 */
#include "keyboardmanager.h"

#include "activities/letterrules.h"

namespace {

// Expects capital letters A to Z only: Qt::Key_A to Qt::Key_Z are consecutive, so the offset from
// 'A' picks the key.
QList<int> letterKeys(const char *letters)
{
    QList<int> keys;
    for (const char *c = letters; *c; ++c)
        keys << Qt::Key_A + (*c - 'A');
    return keys;
}

} // namespace

KeyboardManager::KeyboardManager(QObject *parent) : QObject(parent)
{
    QList<int> functionRow = {Qt::Key_Escape};
    for (int key = Qt::Key_F1; key <= Qt::Key_F12; ++key)
        functionRow << key;

    QList<int> digitRow = {Qt::Key_AsciiTilde};
    for (int key = Qt::Key_1; key <= Qt::Key_9; ++key)
        digitRow << key;
    digitRow << Qt::Key_0 << Qt::Key_Minus << Qt::Key_Plus << Qt::Key_Backspace;

    m_rows << functionRow << digitRow << (QList<int> {Qt::Key_Tab} + letterKeys("QWERTYUIOP"))
           << (QList<int> {Qt::Key_CapsLock} + letterKeys("ASDFGHJKL")
               + QList<int> {Qt::Key_Ntilde, Qt::Key_Return})
           << (QList<int> {Qt::Key_Shift} + letterKeys("ZXCVBNM")
               + QList<int> {Qt::Key_Comma, Qt::Key_Period, Qt::Key_Shift})
           << QList<int> {Qt::Key_Control, Qt::Key_Meta, Qt::Key_Alt,
                          Qt::Key_Space,   Qt::Key_Alt,  Qt::Key_Control};
}

bool KeyboardManager::isLetterKey(const QString &text, bool useCh, bool useLl) const
{
    return LetterRules::isLetterKey(text, {useCh, useLl});
}

int KeyboardManager::keyForLetter(const QString &letter) const
{
    return LetterRules::keyOfLetter(letter);
}

// Returns {column, row + 1}, so a row of 0 means the key is in no row. For example, S gives {2,
// 4}: CapsLock and A come before it in the fourth row. indexOf returns the first match, so the
// keys listed twice (Shift, Alt, Control) always give their left-hand column.
QPair<int, int> KeyboardManager::keyPosition(int key) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        const int column = m_rows.at(row).indexOf(key);
        if (column >= 0)
            return {column, row + 1};
    }
    return {-1, 0};
}

// Returns 0 when either key is not on the grid. Otherwise the rows are compared before the
// columns, and 1 means the same place. For example, target Q {1, 3} against pressed A {1, 4} gives
// 4.
int KeyboardManager::compareKeys(int targetKey, int pressedKey) const
{
    const QPair<int, int> target = keyPosition(targetKey);
    const QPair<int, int> pressed = keyPosition(pressedKey);
    if (target.second == 0 || pressed.second == 0)
        return 0;
    if (target.second > pressed.second)
        return 5;
    if (target.second < pressed.second)
        return 4;
    if (target.first > pressed.first)
        return 3;
    if (target.first < pressed.first)
        return 2;
    return 1;
}

int KeyboardManager::keyDirection(const QString &target, const QString &pressed) const
{
    return compareKeys(keyForLetter(target), keyForLetter(pressed));
}
