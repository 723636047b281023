#pragma once

#include <QString>

// The order of a Spanish dictionary, for words and letters alike: accents do not count, ñ comes
// after n, "ch" and "ll" sort as two letters. Texts that differ only in accents or case still
// have a fixed order, so a sort gives the same rows every time.
namespace SpanishOrder {

// Compare keys with <. Much cheaper than a collator over a long record: make one key a text,
// not one a comparison.
QString key(const QString &text);
bool lessThan(const QString &a, const QString &b);

} // namespace SpanishOrder
