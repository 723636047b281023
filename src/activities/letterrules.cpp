/*
 * Splits Spanish words into the letters the child sees and types. isPair decides whether "ch" or
 * "ll" at a position is one letter, and units, digraphsBefore, letterAt and hiddenLetter build on
 * it to split words and pick letters. The same split feeds the picture names and the answer
 * checks. The key functions translate between typed keys, letters and Qt key codes, with ',' and
 * '.' standing for the digraphs only while the matching Digraphs flag is on. No function keeps
 * state; the Digraphs and Lettering values passed in set the rules.
 */
#include "letterrules.h"

namespace LetterRules {

namespace {

bool isPair(const QString &word, int position, Digraphs digraphs)
{
    // Out-of-range positions, including -1 and the last character, are never a pair, so callers
    // may probe position - 1 or the end. Case is ignored, so "Ch" and "LL" count.
    if (position < 0 || position + 1 >= word.size())
        return false;
    const QChar first = word.at(position).toLower();
    const QChar second = word.at(position + 1).toLower();
    return (digraphs.ch && first == QLatin1Char('c') && second == QLatin1Char('h'))
        || (digraphs.ll && first == QLatin1Char('l') && second == QLatin1Char('l'));
}

// The digraphs have no key of their own: the two keys right of M stand for them, when the
// language writes them as one letter.
struct DigraphKey
{
    QChar key;
    QLatin1String letter;
    int qtKey;
    // Points at the Digraphs flag that enables this key; it is read through digraphs.*used.
    bool Digraphs::*used;
};

const DigraphKey digraphKeys[] = {
    {QLatin1Char(','), QLatin1String("ch"), Qt::Key_Comma, &Digraphs::ch},
    {QLatin1Char('.'), QLatin1String("ll"), Qt::Key_Period, &Digraphs::ll},
};

const DigraphKey *digraphOfKey(QChar key, Digraphs digraphs)
{
    // A key is returned only when its digraph is enabled; with both flags off, ',' and '.' are not
    // letters.
    for (const DigraphKey &pair : digraphKeys)
        if (pair.key == key && digraphs.*pair.used)
            return &pair;
    return nullptr;
}

} // namespace

int unitLength(const QString &word, int position, Digraphs digraphs)
{
    return isPair(word, position, digraphs) ? 2 : 1;
}

QVector<Unit> units(const QString &word, Digraphs digraphs)
{
    QVector<Unit> result;
    int i = 0;
    // Each step jumps over a whole unit, so "chico" with ch on gives {0,2}, {2,1}, {3,1}, {4,1}.
    while (i < word.size()) {
        const int length = unitLength(word, i, digraphs);
        result.append({i, length});
        i += length;
    }
    return result;
}

int digraphsBefore(const QString &word, int position, Digraphs digraphs)
{
    if (!digraphs.ch && !digraphs.ll)
        return 0;
    // A pair is counted only when it starts before last, so it ends at or before position. For
    // "chico" with ch on, position 1 gives bound 2 and last 1, and the pair at 0 counts, so the
    // result is 1. Position 0 gives last 0, so the result is 0.
    const int bound = qMin(position + 1, int(word.size()));
    const int last = qMin(position, int(word.size()) - 1);
    int count = 0;
    int i = 0;
    while (i < bound) {
        if (i < last && isPair(word, i, digraphs)) {
            ++count;
            i += 2;
        } else {
            ++i;
        }
    }
    return count;
}

QString accentCode(QChar c)
{
    switch (c.unicode()) {
    case 0x00E1:
        return QStringLiteral("at");
    case 0x00E9:
        return QStringLiteral("et");
    case 0x00ED:
        return QStringLiteral("it");
    case 0x00F3:
        return QStringLiteral("ot");
    case 0x00FA:
        return QStringLiteral("ut");
    case 0x00FC:
        return QStringLiteral("ud");
    case 0x00F1:
        return QStringLiteral("nt");
    case 0x00E7:
        return QStringLiteral("ct");
    case 0x00E0:
        return QStringLiteral("aa");
    case 0x00E8:
        return QStringLiteral("ea");
    case 0x00EC:
        return QStringLiteral("ia");
    case 0x00F2:
        return QStringLiteral("oa");
    case 0x00F9:
        return QStringLiteral("ua");
    case 0x00EF:
        return QStringLiteral("id");
    default:
        return QString(c);
    }
}

QString imageName(const QString &word, int &index, bool caseFolder, const Lettering &lettering)
{
    const QString text = word.toLower();
    const int p = index < 0 ? 0 : index;
    if (p >= text.size())
        return QString();

    QString name;
    if (isPair(text, p, lettering.digraphs)) {
        name = text.mid(p, 2);
        ++index;
    } else {
        name = accentCode(text.at(p));
    }
    // A space keeps its bare name, with no folder, before any capital rule applies.
    if (name == QLatin1String(" "))
        return name;

    const QString upper = QStringLiteral("may/") + name.toUpper();
    if (lettering.allCaps)
        return upper;
    if (!caseFolder)
        return name;
    // A first "ch" or "ll" is one letter: its capital is the "CH" picture ("Chico", "Llama").
    if (p == 0 && lettering.firstCap)
        return upper;
    return QStringLiteral("min/") + name;
}

QStringList imageNames(const QString &word, const Lettering &lettering)
{
    QStringList names;
    // i is passed by reference, so a digraph yields one name and the loop resumes after its second
    // character.
    for (int i = 0; i < word.size(); ++i)
        names << imageName(word, i, true, lettering);
    return names;
}

QString sequenceKey(const QString &word, const Unit &unit)
{
    if (unit.length == 2)
        return word.mid(unit.position, 2).toLower();
    const QChar c = word.at(unit.position).toLower();
    // Unlike accentCode, acute vowels map to the plain vowel here; the two consonants share
    // accentCode's codes, and any other character passes through unchanged.
    switch (c.unicode()) {
    case 0x00E1:
        return QStringLiteral("a");
    case 0x00E9:
        return QStringLiteral("e");
    case 0x00ED:
        return QStringLiteral("i");
    case 0x00F3:
        return QStringLiteral("o");
    case 0x00FA:
        return QStringLiteral("u");
    case 0x00F1:
        return QStringLiteral("nt");
    case 0x00E7:
        return QStringLiteral("ct");
    default:
        return QString(c);
    }
}

QStringList sequenceFrames(const QString &word, const QString &folder, Digraphs digraphs)
{
    QStringList frames;
    for (const Unit &unit : units(word, digraphs))
        frames << folder + sequenceKey(word, unit) + QStringLiteral(".png");
    return frames;
}

QChar plainVowel(QChar c)
{
    switch (c.toLower().unicode()) {
    case 0x00E1: // á
    case 0x00E0: // à
        return QLatin1Char('a');
    case 0x00E9: // é
    case 0x00E8: // è
        return QLatin1Char('e');
    case 0x00ED: // í
    case 0x00EC: // ì
    case 0x00EF: // ï
        return QLatin1Char('i');
    case 0x00F3: // ó
    case 0x00F2: // ò
        return QLatin1Char('o');
    case 0x00FA: // ú
    case 0x00F9: // ù
    case 0x00FC: // ü
        return QLatin1Char('u');
    default:
        return QChar();
    }
}

void answerForm(QString &text, QString &shown, Digraphs digraphs)
{
    if (text.isEmpty()) {
        shown.clear();
        return;
    }
    const QChar first = text.at(0).toLower();
    shown = first;
    const QChar plain = plainVowel(first);
    // A marked vowel is answered by its plain form: text becomes one lower-case letter while shown
    // keeps the mark.
    if (!plain.isNull()) {
        text = plain;
        return;
    }
    // The digraph test runs on the original text, so "CH" stays two characters in text while shown
    // becomes "ch".
    if (isPair(text, 0, digraphs)) {
        shown = text.left(2).toLower();
        return;
    }
    // Anything else is cut to its first character in lower case: "Q" gives "q" for both text and
    // shown.
    text = first;
}

QString letterAt(const QString &word, int position, Digraphs digraphs, int *start)
{
    int first = position;
    // A position on the second character of a digraph moves back to its start: in "leche" with ch
    // on, position 3 gives start 2 and "CH".
    if (isPair(word, position, digraphs))
        first = position;
    else if (isPair(word, position - 1, digraphs))
        first = position - 1;
    if (start)
        *start = first;
    return word.mid(first, unitLength(word, first, digraphs)).toUpper();
}

int hiddenLetter(const QString &word, Digraphs digraphs, const std::function<int(int, int)> &random,
                 QString &letter)
{
    letter.clear();
    // A name of spaces only has no letter to hide.
    if (word.trimmed().isEmpty())
        return 0;
    int i = 0;
    // Positions are redrawn until one is not a space; the trimmed check above makes sure one
    // exists.
    do {
        i = random(0, int(word.size()) - 1);
    } while (word.at(i) == QLatin1Char(' '));
    int start = i;
    // start is preset to i, and letterAt moves it back when i is on a digraph's second character,
    // so the returned position is the one to hide.
    letter = letterAt(word, i, digraphs, &start);
    return start;
}

bool isLetterKey(const QString &text, Digraphs digraphs)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Only lower-case a–z, ç and ñ pass directly; any other character, capitals included, passes
    // only as an enabled digraph key.
    if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QChar(0x00E7)
        || c == QChar(0x00F1))
        return true;
    return digraphOfKey(c, digraphs) != nullptr;
}

QString letterOfKey(const QString &text, Digraphs digraphs)
{
    if (text.size() == 1)
        if (const DigraphKey *pair = digraphOfKey(text.at(0), digraphs))
            return pair->letter;
    return text;
}

int keyOfLetter(const QString &letter)
{
    for (const DigraphKey &pair : digraphKeys)
        if (letter == QString(pair.letter).toUpper())
            return pair.qtKey;
    if (letter.size() != 1)
        return 0;
    const QChar c = letter.at(0);
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return Qt::Key_A + (c.unicode() - 'A');
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return Qt::Key_0 + (c.unicode() - '0');
    // Both cases of ç and ñ are accepted, unlike the A–Z range, which takes only capitals.
    if (c == QChar(0x00C7) || c == QChar(0x00E7))
        return Qt::Key_cedilla;
    if (c == QChar(0x00D1) || c == QChar(0x00F1))
        return Qt::Key_Ntilde;
    return 0;
}

} // namespace LetterRules
