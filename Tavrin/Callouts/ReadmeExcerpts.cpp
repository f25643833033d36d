/*
 * Keeps README excerpts in a cache that is refreshed in three steps. due picks the projects to
 * look at and gives each look a generation, read does the file work from the look alone without
 * touching the cache, and apply enters the result. Only the newest look of a project may change
 * the cache, so readings may arrive late or out of order.
 */
#include "Tavrin/Callouts/ReadmeExcerpts.h"

#include "common/BoundedRead.h"
#include "common/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace tavrin {

std::vector<ReadmeExcerpts::Look> ReadmeExcerpts::due(const QStringList& paths, const QDateTime& now)
{
    std::vector<Look> looks;
    for (const QString& path : paths) {
        const auto cached = m_cache.constFind(path);
        const auto checked = m_checked.constFind(path);
        // A folder without a README keeps no excerpt and is looked at each time.
        if (cached != m_cache.cend() && checked != m_checked.cend() && checked->secsTo(now) < recheckSeconds)
            continue;
        // Noted when the look is handed out, not when its reading arrives, so a cached project is
        // not handed out again while it is being read.
        m_checked.insert(path, now);
        const quint64 generation = ++m_nextGeneration;
        m_newest.insert(path, generation);
        // The cached time goes along so that read can recognise an unchanged file without the
        // cache.
        looks.push_back({path, generation, cached != m_cache.cend() ? std::optional(cached->modified) : std::nullopt});
    }
    return looks;
}

ReadmeExcerpts::Reading ReadmeExcerpts::read(const Look& look)
{
    // Starts as `nothing`, which the early returns for a missing folder, no README or an
    // unreadable file hand back.
    Reading reading{look.projectPath, look.generation, Reading::Found::nothing, {}, std::nullopt};
    const QDir folder(look.projectPath);
    if (!folder.exists())
        return reading;
    QStringList names;
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.toLower().startsWith(u"readme"))
            names << name;
    }
    if (names.isEmpty())
        return reading;
    std::sort(names.begin(), names.end()); // "README" before "README.md" before "readme.md"
    const QString path = folder.filePath(names.constFirst());
    reading.modified = QFileInfo(path).lastModified().toUTC();
    if (!reading.modified.isValid())
        reading.modified = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); // the distant past
    // Without a cached excerpt `known` is absent and never equal, so the file is read.
    if (look.known == reading.modified) {
        reading.found = Reading::Found::unchanged;
        return reading;
    }
    const std::optional<QByteArray> head = files::readHead(path, maxBytes).bytes;
    if (!head)
        return reading;
    reading.found = Reading::Found::text;
    reading.text = excerptOf(*head);
    return reading;
}

bool ReadmeExcerpts::apply(const Reading& reading)
{
    // A later due has replaced this look; its own reading will bring the state.
    if (m_newest.value(reading.projectPath) != reading.generation)
        return false;
    switch (reading.found) {
    case Reading::Found::nothing:
        m_cache.remove(reading.projectPath);
        break;
    case Reading::Found::unchanged:
        break;
    case Reading::Found::text:
        // The text may be absent, as for a README of badges only. It is cached all the same, which
        // spares the folder a look until the recheck time is over.
        m_cache.insert(reading.projectPath, {reading.modified, reading.text});
        break;
    }
    return true;
}

std::optional<QString> ReadmeExcerpts::excerpt(const QString& projectPath) const
{
    const auto cached = m_cache.constFind(projectPath);
    return cached == m_cache.cend() ? std::nullopt : cached->text;
}

std::optional<QString> ReadmeExcerpts::excerptOf(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The byte cut can split a character; the stateful decoder holds the incomplete end back
    // instead of putting a replacement character there.
    const QString decoded = decoder(bytes.left(maxBytes));
    QStringList kept;
    for (const QString& line : decoded.split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        while (start < line.size() && (line.at(start) == u' ' || line.at(start) == u'\t'))
            ++start;
        const QStringView rest = QStringView(line).mid(start);
        if (rest.startsWith(u"[![") || rest.startsWith(u"![") || rest.startsWith(u'<'))
            continue;
        // Empty lines are kept, so paragraphs stay apart.
        kept << line;
    }
    const QString text = kept.join(QLatin1Char('\n')).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text::graphemeCount(text) > maxCharacters)
        return text::graphemePrefix(text, maxCharacters) + QStringLiteral(" …");
    return text;
}

} // namespace tavrin
