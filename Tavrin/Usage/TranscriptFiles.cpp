#include "Tavrin/Usage/TranscriptFiles.h"

#include "Tavrin/Usage/TranscriptLine.h"
#include "common/Locations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tavrin::transcripts {

namespace {

constexpr qint64 chunkSize = 8 * 1024 * 1024;

// Hands the complete lines of `buffer` to `line`; returns how many bytes they took, line feeds
// included.
qint64 takeLines(const QByteArray& buffer, const std::function<void(QByteArrayView)>& line)
{
    const qsizetype last = buffer.lastIndexOf('\n');
    if (last < 0)
        return 0;
    const QByteArrayView complete(buffer.constData(), last + 1);
    qsizetype from = 0;
    while (from < complete.size()) {
        const qsizetype end = complete.indexOf('\n', from);
        if (end > from)
            line(complete.sliced(from, end - from));
        from = end + 1;
    }
    return last + 1;
}

} // namespace

QString defaultRoot()
{
    const QString configured = qEnvironmentVariable("BRUMMHOLT_TRANSCRIPTS_DIR");
    if (!configured.isEmpty())
        return configured;
    return locations::homeDir() + QStringLiteral("/.claude/projects");
}

std::optional<std::vector<File>> list(const QString& root, const QDateTime& since)
{
    const QDir folder(root);
    if (!folder.exists() || !folder.isReadable())
        return std::nullopt;
    std::vector<File> files;
    QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        if (info.suffix() != QLatin1StringView("jsonl"))
            continue;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid() || modified < since)
            continue;
        files.push_back(File{info.absoluteFilePath(), info.size(), modified});
    }
    return files;
}

qint64 resumeAt(qint64 stored, qint64 size)
{
    return size < stored ? 0 : stored;
}

Consumed readLines(const QString& path, qint64 start, const std::function<void(QByteArrayView)>& line)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Consumed{start, false};
    file.seek(start);
    qint64 position = start;
    QByteArray buffer;
    while (true) {
        const QByteArray chunk = file.read(chunkSize);
        if (chunk.isEmpty())
            break;
        buffer.append(chunk);
        const qint64 taken = takeLines(buffer, line);
        position += taken;
        buffer.remove(0, taken);
    }
    return Consumed{position, true};
}

std::optional<qint64> readNewEntries(const File& file, qint64 stored, const QDateTime& since,
                                     const std::function<void(ClaudeUsage::Entry&&)>& entry)
{
    const qint64 start = resumeAt(stored, file.size);
    if (start >= file.size)
        return std::nullopt;
    const Consumed consumed = readLines(file.path, start, [&](QByteArrayView line) {
        auto parsed = ClaudeUsage::parseLine(line);
        if (parsed && parsed->at >= since)
            entry(std::move(*parsed));
    });
    if (!consumed.opened)
        return std::nullopt;
    return consumed.offset;
}

} // namespace tavrin::transcripts
