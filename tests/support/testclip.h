#pragma once

#include <QString>

// Short real video files made with ffmpeg, for tests that need a player to reach its end.
namespace TestClip {

bool ffmpegAvailable();
// A silent MPEG-4 .avi of the given length; creates the folders on the way.
bool make(const QString &path, double seconds = 0.5, const QString &colour = "blue");
// The same picture encoded as a teacher's file may be: the codec follows the suffix (.mpg
// MPEG-1, .mov Motion-JPEG, .avi MPEG-4, .mp4 H.264).
bool makeAs(const QString &path, double seconds, const QString &colour = "white");
// Left half red, right half blue: what a mirror does shows.
bool makeSplit(const QString &path, double seconds = 0.5);
// A file with a sound track and no picture at all.
bool makeAudioOnly(const QString &path, double seconds = 0.5);

} // namespace TestClip
