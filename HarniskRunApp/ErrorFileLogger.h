#pragma once

// Appends one line per recorded occurrence to a plain text file. At start a file larger than
// `maxFileSize` is moved to "<name>.old" (replacing an older one) and a new file begun; there is
// no rotation while the program runs. A logger whose folder or file cannot be made stays
// inactive and writes nothing. Safe from any thread; lines never interleave.

#include "HarniskRunApp/ErrorEntry.h"
#include "HarniskRunApp/Lock.h"
#include "common/FileDescriptor.h"

#include <QFile>
#include <QString>

#include <memory>

namespace tavrin::runapp {

class ErrorFileLogger final {
public:
    // "errors.log" in the kit's folder.
    static QString defaultFilePath();
    // One MiB, what the kit's configuration uses.
    static constexpr qint64 defaultMaxFileSize = 1'048'576;

    ErrorFileLogger(QString filePath, qint64 maxFileSize);
    ErrorFileLogger(const ErrorFileLogger&) = delete;
    ErrorFileLogger& operator=(const ErrorFileLogger&) = delete;

    // Makes the folder, rotates an oversized file and opens the file for appending.
    void initialize();
    bool isActive();
    void log(const ErrorEntry& entry);

    // "[time] [source] type: message (count: n) frame | frame | frame" and a line feed.
    static QString line(const ErrorEntry& entry);

private:
    struct FileState {
        // The file writes through it and goes first (members go in reverse order); closed by
        // our code, as a close inside Qt goes unseen by ThreadSanitizer (tests/tsan.supp).
        FileDescriptor descriptor;
        std::unique_ptr<QFile> file;
        bool initialized = false;
    };

    const QString m_filePath;
    const qint64 m_maxFileSize;
    Lock<FileState> m_state;
};

} // namespace tavrin::runapp
