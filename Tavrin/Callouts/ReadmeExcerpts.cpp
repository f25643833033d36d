#include "Tavrin/Callouts/ReadmeExcerpts.h"

#include "common/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace tavrin {

std::optional<QString> ReadmeExcerpts::excerpt(const QString& projectPath, const QDateTime& now)
{
    const auto cached = m_cache.constFind(projectPath);
    const auto checked = m_checked.constFind(projectPath);
    if (cached != m_cache.cend() && checked != m_checked.cend() && checked->secsTo(now) < recheckSeconds)
        return cached->text;
    m_checked.insert(projectPath, now);
    const QDir folder(projectPath);
    if (!folder.exists())
        return forget(projectPath);
    QStringList names;
    for (const QString& name :
         folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name.toLower().startsWith(u"readme"))
            names << name;
    }
    if (names.isEmpty())
        return forget(projectPath);
    std::sort(names.begin(), names.end()); // "README" before "README.md" before "readme.md"
    const QString path = folder.filePath(names.constFirst());
    QDateTime modified = QFileInfo(path).lastModified().toUTC();
    if (!modified.isValid())
        modified = QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); // the distant past
    if (cached != m_cache.cend() && cached->modified == modified)
        return cached->text;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return forget(projectPath);
    const std::optional<QString> text = excerptOf(file.read(maxBytes));
    m_cache.insert(projectPath, {modified, text});
    return text;
}

std::optional<QString> ReadmeExcerpts::excerptOf(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder(bytes.left(maxBytes));
    QStringList kept;
    for (const QString& line : decoded.split(QLatin1Char('\n'))) {
        qsizetype start = 0;
        while (start < line.size() && (line.at(start) == u' ' || line.at(start) == u'\t'))
            ++start;
        const QStringView rest = QStringView(line).mid(start);
        if (rest.startsWith(u"[![") || rest.startsWith(u"![") || rest.startsWith(u'<'))
            continue;
        kept << line;
    }
    const QString text = kept.join(QLatin1Char('\n')).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text::graphemeCount(text) > maxCharacters)
        return text::graphemePrefix(text, maxCharacters) + QStringLiteral(" …");
    return text;
}

std::optional<QString> ReadmeExcerpts::forget(const QString& projectPath)
{
    m_cache.remove(projectPath);
    return std::nullopt;
}

} // namespace tavrin
