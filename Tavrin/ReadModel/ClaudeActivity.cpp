/*
 * Dates the agent's last work in each project by file times alone: the path is encoded into a
 * folder name under the root, and the transcripts directly in that folder are compared without
 * being opened.
 */
#include "Tavrin/ReadModel/ClaudeActivity.h"

#include "common/Cancelled.h"

#include <QDir>
#include <QFileInfo>

namespace tavrin::ClaudeActivity {

// The encoding cannot be reversed and can collide: "/a/b.c" and "/a/b-c" both give "-a-b-c", so
// two such projects share one folder and get the same time.
QString encodedDirName(const QString& path)
{
    QString name = path;
    for (QChar& c : name) {
        // Works per UTF-16 unit, so a character stored as a surrogate pair becomes two dashes.
        const char16_t u = c.unicode();
        const bool letterOrDigit = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!letterOrDigit)
            c = u'-';
    }
    return name;
}

QHash<QString, QDateTime> lastSessions(const QStringList& paths, const QString& root, std::stop_token stop)
{
    QHash<QString, QDateTime> newest;
    for (const QString& path : paths) {
        throwIfCancelled(stop);
        const QDir folder(root + u'/' + encodedDirName(path));
        // Exactly "jsonl": a name filter alone would also take "JSONL".
        const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.jsonl")},
                                                         QDir::Files | QDir::CaseSensitive);
        for (const QFileInfo& file : files) {
            const QDateTime modified = file.lastModified().toUTC();
            // Skipped so that an unreadable time never becomes a path's first entry.
            if (!modified.isValid())
                continue;
            auto found = newest.find(path);
            if (found == newest.end())
                newest.insert(path, modified);
            else if (modified > *found)
                *found = modified;
        }
    }
    return newest;
}

QString defaultRoot()
{
    return QDir::homePath() + QStringLiteral("/.claude/projects");
}

} // namespace tavrin::ClaudeActivity
