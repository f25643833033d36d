#include "Tavrin/Scan/ScanProgress.h"
#include "common/StatusText.h"

namespace tavrin::scanProgress {

double fraction(qint64 completed, qint64 total)
{
    return total >= 1 ? double(completed) / double(total) : 0.0;
}

QString percent(qint64 completed, qint64 total)
{
    // In whole numbers: 29 / 100 as a double times 100 is 28.999…, which would read 28%.
    return QString::number(total >= 1 ? completed * 100 / total : 0) + QLatin1Char('%');
}

QString caption(qint64 completed, qint64 total)
{
    return QString::number(completed) + QStringLiteral(" / ") + QString::number(total) + QStringLiteral(" projects");
}

QString title(ScanMode mode)
{
    return mode == ScanMode::Ai ? QStringLiteral("🤖 AI Scan") : QStringLiteral("🔍 Git Scan");
}

bool barIsGreen(qint64 completed, qint64 total)
{
    return fraction(completed, total) > 0.9;
}

LineTone lineTone(const QString& line)
{
    // "[yyyy-MM-dd HH:mm:ss.zzz] LEVEL message", as the logger writes each line.
    const qsizetype stamp = line.startsWith(u'[') ? line.indexOf(QStringLiteral("] ")) : -1;
    if (stamp > 0 && QStringView(line).mid(stamp + 2).startsWith(QStringLiteral("ERROR ")))
        return LineTone::failure;
    // The log holds text only: a success line is one with the success's mark.
    if (line.contains(statusText::successMark()))
        return LineTone::success;
    return LineTone::plain;
}

} // namespace tavrin::scanProgress
