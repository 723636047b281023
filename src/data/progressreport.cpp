#include "progressreport.h"

#include "dialect.h"
#include "spanishorder.h"
#include "sql.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <algorithm>

namespace {

// A question item right at the first try, one that needed help, and one answered at all (an
// item left on screen with no answer tells nothing about the child).
const QString rightFirst = QStringLiteral("(a.outcome = 'right')");
const QString needsHelp = QStringLiteral("(a.outcome IN ('right-after-help', 'revealed'))");
const QString answered = QStringLiteral("(a.outcome IN ('right', 'right-after-help', 'revealed'))");

// A comma-separated list holds the item: "sign" in "hands,sign". The items have no LIKE
// wildcards, and LIKE reads the same on both stores where instr() is SQLite's own.
QString holds(const QString &column, const QString &item)
{
    return "(',' || " + column + " || ',' LIKE '%," + item + ",%')";
}

// Counts the rows where a condition holds; a sum of booleans works on SQLite only.
QString countWhere(const QString &condition)
{
    return "sum(CASE WHEN " + condition + " THEN 1 ELSE 0 END)";
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ProgressReport", text);
}

QString escapeHtml(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

bool ProgressReport::load(int userId)
{
    words.clear();
    letters.clear();
    days.clear();
    supports.clear();

    QSqlQuery query;
    // Rows are read once, in order: no buffering of a long record.
    query.setForwardOnly(true);
    if (!Sql::exec(
            query,
            "SELECT a.id_word, coalesce("
                + Dialect::latestOf(QStringLiteral("w.name"), QStringLiteral("a.finished_at"))
                + ", ''), coalesce("
                + Dialect::latestOf(QStringLiteral("l.name"), QStringLiteral("a.finished_at"))
                + ", ''), " + countWhere(answered) + ", " + countWhere(rightFirst) + ", "
                + countWhere(QStringLiteral("a.outcome = 'revealed'")) + ", "
                + countWhere(QStringLiteral("a.outcome = 'seen'")) + ", max(a.finished_at), "
                + countWhere(QStringLiteral("a.outcome = 'right-after-help'")) + ", "
                + countWhere(QStringLiteral("a.outcome = 'left'")) + ", "
                + Dialect::groupConcat(QStringLiteral("nullif(a.hints, '')"))
                + " FROM attempt a LEFT JOIN word w ON w.id = a.id_word "
                  "LEFT JOIN letter l ON l.id = a.id_letter WHERE a.id_user = :id_user "
                  "GROUP BY a.id_word",
            {{":id_user", userId}}))
        return false;
    while (query.next()) {
        WordRow row;
        row.wordId = query.value(0).toInt();
        row.word = query.value(1).toString();
        row.letter = query.value(2).toString();
        row.tries = query.value(3).toInt();
        row.firstRight = query.value(4).toInt();
        row.revealed = query.value(5).toInt();
        row.seen = query.value(6).toInt();
        row.lastSeen = query.value(7).toString().replace('T', ' ').left(16);
        row.helped = query.value(8).toInt();
        row.left = query.value(9).toInt();
        const QString given = query.value(10).toString();
        if (!given.isEmpty()) {
            QMap<int, int> counts;
            for (const QString &code : given.split(','))
                ++counts[code.toInt()];
            QList<QPair<int, int>> order;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                order.append({-it.value(), it.key()});
            std::sort(order.begin(), order.end());
            QStringList parts;
            for (const auto &entry : order)
                parts << QStringLiteral("%1 ×%2").arg(hintName(entry.second)).arg(-entry.first);
            row.hints = parts.join(QStringLiteral(", "));
        }
        words.append(row);
    }
    sortWords();

    // The letters, days and supports are summed from the words and a second pass over the
    // answered items; the record is read twice at most.
    // Each support: in how many answered items it was shown, how many of those needed help,
    // and how many still ended revealed.
    const QStringList supportKeys = {"sign",      "lips",   "hands",  "flus",   "slow-sign",
                                     "slow-lips", "hint-1", "hint-2", "hint-3", "hint-4"};
    QStringList conditions;
    for (const QString &key : supportKeys) {
        if (key.startsWith(QLatin1String("hint-")))
            conditions << holds("a.hints", key.mid(5));
        else if (key == QLatin1String("slow-sign"))
            conditions << QStringLiteral("coalesce(a.sign_speed, 100) < 100");
        else if (key == QLatin1String("slow-lips"))
            conditions << QStringLiteral("coalesce(a.lips_speed, 100) < 100");
        else
            conditions << holds("a.media", key);
    }
    QString columns;
    for (const QString &condition : conditions)
        columns += ", " + countWhere(condition) + ", " + countWhere(needsHelp + " AND " + condition)
            + ", " + countWhere("a.outcome = 'revealed' AND " + condition);
    if (!Sql::exec(query,
                   "SELECT substr(a.finished_at, 1, 10), count(*), " + countWhere(rightFirst)
                       + columns + " FROM attempt a WHERE a.id_user = :id_user AND " + answered
                       + " GROUP BY 1 ORDER BY 1",
                   {{":id_user", userId}}))
        return false;
    QVector<SupportRow> supportTotals(supportKeys.size());
    for (int i = 0; i < supportKeys.size(); ++i)
        supportTotals[i].support = supportKeys.at(i);
    while (query.next()) {
        DayRow day;
        day.day = QDate::fromString(query.value(0).toString(), Qt::ISODate);
        day.tries = query.value(1).toInt();
        day.firstRight = query.value(2).toInt();
        if (day.day.isValid())
            days.append(day);
        for (int i = 0; i < supportKeys.size(); ++i) {
            supportTotals[i].shown += query.value(3 + 3 * i).toInt();
            supportTotals[i].needed += query.value(4 + 3 * i).toInt();
            supportTotals[i].revealed += query.value(5 + 3 * i).toInt();
        }
    }
    for (const SupportRow &row : supportTotals) {
        if (row.shown > 0)
            supports.append(row);
    }

    QHash<QString, int> letterIndex;
    for (const WordRow &row : words) {
        if (row.tries == 0 && row.seen == 0)
            continue;
        auto it = letterIndex.find(row.letter);
        if (it == letterIndex.end()) {
            it = letterIndex.insert(row.letter, letters.size());
            LetterRow letter;
            letter.letter = row.letter;
            letters.append(letter);
        }
        LetterRow &letter = letters[it.value()];
        ++letter.words;
        letter.tries += row.tries;
        letter.firstRight += row.firstRight;
        letter.revealed += row.revealed;
    }
    std::sort(letters.begin(), letters.end(),
              [](const LetterRow &a, const LetterRow &b) { return a.letter < b.letter; });
    return true;
}

void ProgressReport::sortWords()
{
    QVector<QPair<QString, int>> keys;
    keys.reserve(words.size());
    for (int i = 0; i < words.size(); ++i)
        keys.append({SpanishOrder::key(words.at(i).word), i});
    std::sort(keys.begin(), keys.end());
    QVector<WordRow> sorted;
    sorted.reserve(words.size());
    for (const auto &key : keys)
        sorted.append(words.at(key.second));
    words.swap(sorted);
}

QString ProgressReport::csvField(const QString &text)
{
    if (!text.contains(';') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QString quoted = text;
    quoted.replace('"', QStringLiteral("\"\""));
    return '"' + quoted + '"';
}

QByteArray ProgressReport::toCsv(const QString &childName) const
{
    QStringList lines;
    lines << QStringList {tr("Alumno"),
                          tr("Palabra"),
                          tr("Letra"),
                          tr("Intentos"),
                          tr("Bien a la primera"),
                          tr("Reveladas"),
                          tr("Vista en presentaciones"),
                          tr("Última vez"),
                          tr("Con ayuda"),
                          tr("Sin respuesta"),
                          tr("Pistas")}
                 .join(';');
    for (const WordRow &row : words) {
        lines << QStringList {csvField(childName),
                              csvField(row.word),
                              csvField(row.letter),
                              QString::number(row.tries),
                              QString::number(row.firstRight),
                              QString::number(row.revealed),
                              QString::number(row.seen),
                              row.lastSeen,
                              QString::number(row.helped),
                              QString::number(row.left),
                              csvField(row.hints)}
                     .join(';');
    }
    // The byte order mark makes LibreOffice and Excel read the file as UTF-8.
    return QByteArray("\xEF\xBB\xBF") + lines.join("\r\n").toUtf8() + "\r\n";
}

QString ProgressReport::hintName(int hint)
{
    switch (hint) {
    case 1:
        return tr("Flecha");
    case 2:
        return tr("Forma de la mano");
    case 3:
        return tr("Video de señas lento");
    case 4:
        return tr("Primera letra");
    default:
        return tr("Ninguna");
    }
}

QString ProgressReport::supportName(const QString &support)
{
    if (support.startsWith(QLatin1String("hint-")))
        return tr("Pista: %1").arg(hintName(support.mid(5).toInt()));
    if (support == QLatin1String("slow-sign"))
        return tr("Video de señas más lento");
    if (support == QLatin1String("slow-lips"))
        return tr("Video de lectura labial más lento");
    if (support == QLatin1String("sign"))
        return tr("Video de señas");
    if (support == QLatin1String("lips"))
        return tr("Video de lectura labial");
    if (support == QLatin1String("hands"))
        return tr("Deletreo con las manos");
    if (support == QLatin1String("flus"))
        return tr("Imágenes Flus");
    return support;
}

QString ProgressReport::toHtml(const QString &childName) const
{
    auto cell = [](const QString &text) { return "<td>" + escapeHtml(text) + "</td>"; };
    auto number
        = [](int value) { return "<td align=\"right\">" + QString::number(value) + "</td>"; };
    auto percent = [](int part, int whole) {
        return "<td align=\"right\">" + QString::number(share(part, whole), 'f', 0) + " %</td>";
    };
    // A titled table, opened up to its header row.
    auto table = [](const QString &title, const QStringList &headers) {
        QString head = "<h2>" + escapeHtml(title)
            + "</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>";
        for (const QString &header : headers)
            head += "<th>" + escapeHtml(header) + "</th>";
        return head + "</tr>";
    };
    QString html = "<html><body><h1>" + escapeHtml(tr("Progreso de %1").arg(childName)) + "</h1><p>"
        + escapeHtml(tr("Informe del %1").arg(QDate::currentDate().toString("dd/MM/yyyy")))
        + "</p>";
    if (words.isEmpty())
        return html + "<p>" + escapeHtml(tr("Todavía no hay actividades registradas."))
            + "</p></body></html>";

    html += table(
        tr("Por letra"),
        {tr("Letra"), tr("Palabras"), tr("Intentos"), tr("Bien a la primera"), tr("Reveladas")});
    for (const LetterRow &row : letters)
        html += "<tr>" + cell(row.letter) + number(row.words) + number(row.tries)
            + percent(row.firstRight, row.tries) + number(row.revealed) + "</tr>";
    html += "</table>";

    if (!supports.isEmpty()) {
        html += table(tr("Apoyos"),
                      {tr("Apoyo"), tr("Mostrado"), tr("Con ayuda"), tr("Revelada al final")});
        for (const SupportRow &row : supports)
            html += "<tr>" + cell(supportName(row.support)) + number(row.shown)
                + percent(row.needed, row.shown) + percent(row.revealed, row.shown) + "</tr>";
        html += "</table>";
    }

    html += table(tr("Por día"), {tr("Día"), tr("Intentos"), tr("Bien a la primera")});
    for (const DayRow &row : days)
        html += "<tr>" + cell(row.day.toString("dd/MM/yyyy")) + number(row.tries)
            + percent(row.firstRight, row.tries) + "</tr>";
    html += "</table>";

    html += table(tr("Palabras"),
                  {tr("Palabra"), tr("Letra"), tr("Intentos"), tr("Bien a la primera"),
                   tr("Con ayuda"), tr("Reveladas"), tr("Pistas"), tr("Última vez")});
    for (const WordRow &row : words)
        html += "<tr>" + cell(row.word) + cell(row.letter) + number(row.tries)
            + number(row.firstRight) + number(row.helped) + number(row.revealed) + cell(row.hints)
            + cell(row.lastSeen) + "</tr>";
    return html + "</table></body></html>";
}
