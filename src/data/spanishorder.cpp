#include "spanishorder.h"

namespace SpanishOrder {

QString key(const QString &text)
{
    QString result;
    result.reserve(2 * text.size() + 3);
    for (const QChar c : text.toLower()) {
        if (c.unicode() < 0x80) {
            result += c;
        } else if (c == QChar(0x00F1)) {
            result += QLatin1String("n~"); // after every "n" followed by a letter
        } else {
            const QString base = QString(c).normalized(QString::NormalizationForm_D);
            result += base.at(0);
        }
    }
    // The text itself breaks ties between "Ana", "ana" and "Aná".
    result += QChar(0);
    result += text;
    return result;
}

bool lessThan(const QString &a, const QString &b)
{
    return key(a) < key(b);
}

} // namespace SpanishOrder
