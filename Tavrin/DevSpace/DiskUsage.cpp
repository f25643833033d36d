#include "Tavrin/DevSpace/DiskUsage.h"

#include "Tavrin/DevSpace/ToolRun.h"

#include <limits>

namespace tavrin::DiskUsage {

namespace {

std::optional<qint64> kibibytes(const QString& text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    const bool plain = !text.isEmpty() && text.trimmed() == text;
    if (!ok || !plain)
        return std::nullopt;
    if (value > std::numeric_limits<qint64>::max() / 1024 || value < std::numeric_limits<qint64>::min() / 1024)
        return std::nullopt;
    return value;
}

} // namespace

QHash<QString, qint64> sizes(const QStringList& paths, std::stop_token stop)
{
    if (paths.isEmpty())
        return {};
    const std::optional<ProcessResult> result = ToolRun::run(
        {QStringLiteral("du"),
         QStringList{QStringLiteral("-0"), QStringLiteral("-sk"), QStringLiteral("--")} + paths,
         {},
         std::chrono::seconds(120),
         stop});
    if (!result)
        return {};
    return parseDu(result->output);
}

QHash<QString, qint64> parseDu(const QString& text)
{
    QHash<QString, qint64> found;
    for (const QStringView record : QStringView(text).split(u'\0', Qt::SkipEmptyParts)) {
        const qsizetype tab = record.indexOf(u'\t');
        if (tab <= 0 || tab == record.size() - 1)
            continue;
        const std::optional<qint64> value = kibibytes(record.left(tab).toString());
        if (value)
            found.insert(record.mid(tab + 1).toString(), *value * 1024);
    }
    return found;
}

} // namespace tavrin::DiskUsage
