#pragma once

#include <QString>

class QTextStream;

namespace ServerTransfer {
struct Summary;
}

// "quelvanto --import-to-server FOLDER": a school's local data folder moved onto the empty
// database of the server quelvanto.conf names, from a terminal, by the school's IT.
namespace ImportCommand {

// Opens the service (migrating an empty database to our schema), imports the folder and
// writes the summary to out; errors, and progress on a terminal, go to err. 0 when imported.
int run(const QString &folder, const QString &service, QTextStream &out, QTextStream &err);

// The summary printed after an import, in Spanish.
QString summaryText(const ServerTransfer::Summary &summary, const QString &folder,
                    const QString &service);

} // namespace ImportCommand
