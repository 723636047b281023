/*
 * Builds short clips by running ffmpeg on a lavfi test source: a solid colour, a red picture with
 * its right half filled blue, or a sine tone. Every builder goes through run, which creates the
 * target folder, waits up to one minute, and counts the clip as made only when ffmpeg exited
 * normally with code 0 and left a non-empty file.
 */
#include "testclip.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace TestClip {

bool ffmpegAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

static bool run(const QString &path, const QStringList &args)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess ffmpeg;
    // -y lets ffmpeg overwrite a clip left by an earlier run. The first entry of args is the lavfi
    // source string, so it follows -i directly, and the path is appended last as the output.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList {"-y", "-loglevel", "error", "-f", "lavfi", "-i"} + args << path);
    // A timeout, a crash, a non-zero exit or an empty output file all make the result false.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0 && QFileInfo(path).size() > 0;
}

bool make(const QString &path, double seconds, const QString &colour)
{
    return run(path,
               {QStringLiteral("color=c=%1:s=160x120:r=25:d=%2").arg(colour).arg(seconds), "-c:v",
                "mpeg4", "-an"});
}

bool makeAs(const QString &path, double seconds, const QString &colour)
{
    const QString suffix = QFileInfo(path).suffix();
    // The codec is chosen from the suffix only. Any suffix other than mpg, mov or mp4 falls back
    // to mpeg4, so "clip.avi" and "clip.mkv" are both MPEG-4.
    const QString codec = suffix == "mpg" ? "mpeg1video"
        : suffix == "mov"                 ? "mjpeg"
        : suffix == "mp4"                 ? "libx264"
                                          : "mpeg4";
    QStringList args = {QStringLiteral("color=c=%1:s=160x120:r=25:d=%2").arg(colour).arg(seconds),
                        "-c:v", codec, "-an"};
    // Only the libx264 case names a pixel format. The other codecs keep ffmpeg's own choice.
    if (codec == "libx264")
        args << "-pix_fmt"
             << "yuv420p";
    return run(path, args);
}

bool makeSplit(const QString &path, double seconds)
{
    // On the 160-pixel-wide red source, drawbox with t=fill paints x 80 to 160 blue. -q:v 2 asks
    // the encoder for high quality.
    return run(path,
               {QStringLiteral("color=c=red:s=160x120:r=25:d=%1,drawbox=x=80:y=0:w=80:h=120:"
                               "color=blue:t=fill")
                    .arg(seconds),
                "-c:v", "mpeg4", "-q:v", "2", "-an"});
}

bool makeAudioOnly(const QString &path, double seconds)
{
    // -vn keeps any video stream out of the output. No audio codec is named, so ffmpeg picks one
    // for the suffix.
    return run(path, {QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-vn"});
}

} // namespace TestClip
