#include "QuillonKit/QVNLog.h"

#include "common/Dates.h"

#include <mutex>

namespace tavrin::quillon::qvnlog {

namespace {

std::mutex& guard()
{
    static std::mutex mutex;
    return mutex;
}

QStringList& stored()
{
    static QStringList lines;
    return lines;
}

} // namespace

void append(const QString& level, const QString& message)
{
    const QString line = dates::toIso8601(dates::now()) + u' ' + level + u' ' + message;
    std::lock_guard lock(guard());
    QStringList& lines = stored();
    lines << line;
    if (lines.size() > maxLines)
        lines.remove(0, lines.size() - maxLines);
}

QStringList lines()
{
    std::lock_guard lock(guard());
    return stored();
}

QStringList newest(qsizetype count)
{
    std::lock_guard lock(guard());
    const QStringList& lines = stored();
    return lines.mid(std::max<qsizetype>(0, lines.size() - count));
}

void clear()
{
    std::lock_guard lock(guard());
    stored().clear();
}

} // namespace tavrin::quillon::qvnlog
