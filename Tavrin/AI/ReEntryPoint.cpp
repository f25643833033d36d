#include "Tavrin/AI/ReEntryPoint.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tavrin::ReEntryPoint {

namespace {

const QString emDash = QStringLiteral("—");

QString trimBlanksAndTabs(const QString& text)
{
    static const QRegularExpression edges(QStringLiteral("^[ \\t]+|[ \\t]+$"));
    return QString(text).remove(edges);
}

bool isBlank(const QString& line)
{
    return trimBlanksAndTabs(line).isEmpty();
}

QString plainText(QString line)
{
    static const QRegularExpression link(QStringLiteral("\\[([^\\]]+)\\]\\([^)]*\\)"));
    line.remove(QStringLiteral("**"));
    line.remove(QLatin1Char('`'));
    return line.replace(link, QStringLiteral("\\1"));
}

bool opensHandover(const QString& heading)
{
    const QString title = heading.mid(3).toLower();
    return title.startsWith(QStringLiteral("übergabe")) || title.startsWith(QStringLiteral("handover"));
}

} // namespace

QStringList handover(const QString& projectPath)
{
    QFile file(projectPath + QStringLiteral("/STATE.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError())
        return {};
    return handover(text, 4);
}

QStringList handover(const QString& stateText, int limit)
{
    QStringList results;
    bool inSection = false;
    for (const QString& line : stateText.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("## "))) {
            if (inSection)
                return results;
            if (opensHandover(line)) {
                inSection = true;
                const qsizetype dash = line.indexOf(emDash);
                if (dash >= 0 && dash + emDash.size() < line.size())
                    results << trimBlanksAndTabs(line.mid(dash + emDash.size()));
            }
            continue;
        }
        if (inSection && !isBlank(line))
            results << plainText(line);
        if (results.size() >= limit)
            return results;
    }
    return results;
}

} // namespace tavrin::ReEntryPoint
