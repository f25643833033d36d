#pragma once

// Everything about one child process the runner starts: what to run, where, with which
// environment and input, for how long, and how its output comes back.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>

namespace tavrin {

struct ProcessRequest final {
    // How long the runner waits for a child that is asked to end, or has ended: the values the
    // application uses, which tests shorten instead of waiting them out.
    struct Graces {
        // Between the SIGTERM of a time-out and the SIGKILL that follows.
        std::chrono::milliseconds afterTimeOut = std::chrono::seconds(5);
        // Between the SIGTERM of a stop request and the SIGKILL that follows.
        std::chrono::milliseconds afterStop = std::chrono::seconds(1);
        // Bound on the wait for end of output once the child itself has ended: a process that
        // left the child's group may still hold a pipe open, and must not keep the call (or a permit).
        std::chrono::milliseconds outputAfterEnd = std::chrono::seconds(2);
    };

    // How output bytes become text.
    enum class Decoding {
        strict, // a stream that is not valid UTF-8 becomes an empty text
        lenient, // invalid sequences become U+FFFD
        bytes, // each byte one character U+0000-U+00FF: toLatin1() gives the bytes back exactly
    };

    // An absolute path: PATH is never searched (ToolLocator finds tools).
    QString program;
    QStringList arguments;
    // Empty: the application's current folder. A missing folder is a LaunchError.
    QString folder;
    // Variables set (or replaced) in the child, then variables withheld from it.
    QMap<QString, QString> setEnvironment;
    QStringList removeEnvironment;
    // Fed to the child's standard input, which is then closed. Absent: an empty, closed input
    // (never the application's own).
    std::optional<QByteArray> input;
    // At the deadline the child's group gets SIGTERM, then SIGKILL after graces.afterTimeOut.
    std::optional<std::chrono::milliseconds> timeout;
    Graces graces;
    // Each complete line of standard output, without its line feed, as it comes.
    std::function<void(const QString& line)> onLine;
    // The same for standard error.
    std::function<void(const QString& line)> onErrorLine;
    // A stop request ends the child's group and the call throws Cancelled.
    std::stop_token stop;
    // Takes one permit of ProcessRunner::gate() for the whole call.
    bool gated = false;
    // Keep only this many last bytes of standard output (0: all of it).
    std::size_t outputTailBytes = 0;
    // The same for standard error.
    std::size_t errorOutputTailBytes = 0;
    // Keep only this many first bytes of standard output (0: all of it); once more comes, the
    // child's group is ended as on a stop (graces.afterStop) and the result says outputCut.
    std::size_t outputHeadBytes = 0;
    Decoding decoding = Decoding::strict;
};

} // namespace tavrin
