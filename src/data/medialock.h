#pragma once

#include <QString>
#include <functional>

// Held while a word save commits and moves its files, and while a backup copies the media, so
// that a copy never holds a save half-way. A child's record never waits for it. The lock file
// lies beside the language folders, outside what a restore replaces.
class MediaLock
{
public:
    explicit MediaLock(const QString &languageDir);
    ~MediaLock();
    MediaLock(const MediaLock &) = delete;
    MediaLock &operator=(const MediaLock &) = delete;

    // Waits up to `milliseconds`, or until `cancelled` says so. Without a lock file (a link
    // planted in its place is never opened) it goes on unguarded, as before there was one.
    bool lock(int milliseconds, const std::function<bool()> &cancelled = {});

private:
    int m_fd = -1;
};
