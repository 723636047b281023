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

// The same over groups of items, each with its number of items.
QString sumWhere(const QString &condition)
{
    return "sum(CASE WHEN " + condition + " THEN a.items ELSE 0 END)";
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
    // Rows are read once, in order: no buffering of a long record in SQLite. The server's
    // driver would fetch such a query one row per call; the whole result at once is faster.
    query.setForwardOnly(!Dialect::isServer());
    // Summed per word and letter, then the groups of a word merged here: the word's letter is
    // that of its latest item (a word moved to another letter), found without sorting every
    // word's items on the server. The names are joined to the groups, not to every item.
    if (!Sql::exec(
            query,
            "SELECT g.id_word, coalesce(w.name, ''), coalesce(l.name, ''), g.tries, g.first_right, "
            "g.revealed, g.seen, g.last, g.helped, g.left_open, g.hints FROM (SELECT a.id_word, "
            "a.id_letter, "
                + countWhere(answered) + " AS tries, " + countWhere(rightFirst)
                + " AS first_right, " + countWhere(QStringLiteral("a.outcome = 'revealed'"))
                + " AS revealed, " + countWhere(QStringLiteral("a.outcome = 'seen'"))
                + " AS seen, max(a.finished_at) AS last, "
                + countWhere(QStringLiteral("a.outcome = 'right-after-help'")) + " AS helped, "
                + countWhere(QStringLiteral("a.outcome = 'left'")) + " AS left_open, "
                + Dialect::groupConcat(QStringLiteral("nullif(a.hints, '')"))
                + " AS hints FROM attempt a WHERE a.id_user = :id_user GROUP BY a.id_word, "
                  "a.id_letter) g LEFT JOIN word w ON w.id = g.id_word LEFT JOIN letter l ON "
                  "l.id = g.id_letter",
            {{":id_user", userId}}))
        return false;
    QHash<int, int> rowOfWord;
    // Per word: the latest finish of the letter group it shows (null: none yet), every hint
    // given (comma-separated) and its latest finish of all.
    QVector<QVariant> letterLast;
    QStringList given;
    QStringList latest;
    while (query.next()) {
        const int wordId = query.value(0).toInt();
        const QVariant last = query.value(7);
        const QString hints = query.value(10).toString();
        auto it = rowOfWord.constFind(wordId);
        if (it == rowOfWord.constEnd()) {
            it = rowOfWord.insert(wordId, words.size());
            WordRow row;
            row.wordId = wordId;
            row.word = query.value(1).toString();
            row.letter = query.value(2).toString();
            words.append(std::move(row));
            letterLast.append(last);
            given.append(hints);
            latest.append(last.toString());
        } else {
            QVariant &kept = letterLast[it.value()];
            // The latest item wins; items without a finish come last.
            if (!last.isNull() && (kept.isNull() || last.toString() > kept.toString())) {
                words[it.value()].letter = query.value(2).toString();
                kept = last;
            }
            if (!hints.isEmpty()) {
                QString &all = given[it.value()];
                all += (all.isEmpty() ? QString() : QStringLiteral(",")) + hints;
            }
        }
        WordRow &row = words[it.value()];
        row.tries += query.value(3).toInt();
        row.firstRight += query.value(4).toInt();
        row.revealed += query.value(5).toInt();
        row.seen += query.value(6).toInt();
        if (last.toString() > latest.at(it.value()))
            latest[it.value()] = last.toString();
        row.helped += query.value(8).toInt();
        row.left += query.value(9).toInt();
    }
    for (int i = 0; i < words.size(); ++i) {
        words[i].lastSeen = QString(latest.at(i)).replace('T', ' ').left(16);
        if (given.at(i).isEmpty())
            continue;
        QMap<int, int> counts;
        for (const QString &code : given.at(i).split(','))
            ++counts[code.toInt()];
        QList<QPair<int, int>> order;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            order.append({-it.value(), it.key()});
        std::sort(order.begin(), order.end());
        QStringList parts;
        for (const auto &entry : order)
            parts << QStringLiteral("%1 ×%2").arg(hintName(entry.second)).arg(-entry.first);
        words[i].hints = parts.join(QStringLiteral(", "));
    }
    sortWords();

    // The letters, days and supports are summed from the words and a second pass over the
    // answered items; the record is read twice at most.
    // Each support: in how many answered items it was shown, how many of those needed help,
    // and how many still ended revealed.
    const QStringList supportKeys = {"sign",      "lips",   "hands",  "flus",   "slow-sign",
                                     "slow-lips", "hint-1", "hint-2", "hint-3", "hint-4"};
    // The items are first counted per day and kind (outcome, media, hints, slowed videos), so
    // that the thirty sums below run over those few groups, not over every item.
    QStringList conditions;
    for (const QString &key : supportKeys) {
        if (key.startsWith(QLatin1String("hint-")))
            conditions << holds("a.hints", key.mid(5));
        else if (key == QLatin1String("slow-sign"))
            conditions << QStringLiteral("a.slow_sign = 1");
        else if (key == QLatin1String("slow-lips"))
            conditions << QStringLiteral("a.slow_lips = 1");
        else
            conditions << holds("a.media", key);
    }
    QString columns;
    for (const QString &condition : conditions)
        columns += ", " + sumWhere(condition) + ", " + sumWhere(needsHelp + " AND " + condition)
            + ", " + sumWhere("a.outcome = 'revealed' AND " + condition);
    if (!Sql::exec(query,
                   "SELECT a.day, sum(a.items), " + sumWhere(rightFirst) + columns
                       + " FROM (SELECT substr(a.finished_at, 1, 10) AS day, a.outcome, a.media, "
                         "a.hints, CASE WHEN coalesce(a.sign_speed, 100) < 100 THEN 1 ELSE 0 END "
                         "AS slow_sign, CASE WHEN coalesce(a.lips_speed, 100) < 100 THEN 1 ELSE 0 "
                         "END AS slow_lips, count(*) AS items FROM attempt a WHERE a.id_user = "
                         ":id_user AND "
                       + answered + " GROUP BY 1, 2, 3, 4, 5, 6) a GROUP BY a.day ORDER BY a.day",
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
        sorted.append(std::move(words[key.second]));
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
