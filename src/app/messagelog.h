#pragma once

#include <QString>

class DataLocation;

// Copies what the program writes to standard error (Qt's messages: warnings of the video
// back end, of the data store, of our own code) into quelvanto.log, where a teacher or
// technician can find it when the program was started from the menu. The file is rotated:
// past maxSize it becomes quelvanto.log.1 (the one before is dropped), so both stay small.
namespace MessageLog {

constexpr qint64 defaultMaxSize = 192 * 1024;

// The account's log: in its data folder when installed (also with a school-wide data
// folder, which other accounts share), in data/ beside the program when portable.
QString pathFor(const DataLocation &location);

// Installs the message handler; messages still reach standard error too.
void install(const QString &path, qint64 maxSize = defaultMaxSize);
void uninstall();
// The file in use; empty before install().
QString path();

// Every later line shows "***" in place of this text (a child's name), so the log can be
// handed to anyone.
void hide(const QString &text);

} // namespace MessageLog
