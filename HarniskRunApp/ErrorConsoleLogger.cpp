/*
 * An entry passes two gates that share one locked state: the set of hashes already written, then
 * the count of new errors in the current burst. The hash gate comes first, so a repeat neither
 * prints nor adds to a burst. The count then picks the framed or the one-line form, and the text
 * is built and written after the lock is released.
 */
#include "HarniskRunApp/ErrorConsoleLogger.h"

#include "HarniskRunApp/StackTrace.h"
#include "common/Dates.h"

namespace tavrin::runapp {

namespace {

constexpr double burstWindowSeconds = 3.0;

QString frameLine(QChar corner, const QString& title, int dashes)
{
    return QString(corner) + title + QString(dashes, QChar(0x2500));
}

} // namespace

ErrorConsoleLogger::ErrorConsoleLogger(const QLoggingCategory& category, int burstThreshold, Clock clock)
    : m_category(category), m_burstThreshold(burstThreshold), m_clock(std::move(clock))
{
}

bool ErrorConsoleLogger::log(const ErrorEntry& entry)
{
    if (!shouldLog(entry.hash))
        return false;
    const int count = trackBurst();
    if (count <= m_burstThreshold) {
        qCCritical(m_category).noquote() << fullForm(entry);
        return true;
    }
    // The test is for equality so that the notice comes once per burst: with a threshold of 5, the
    // sixth new error writes it and the seventh does not.
    if (count == m_burstThreshold + 1)
        qCInfo(m_category).noquote() << burstNotice();
    qCCritical(m_category).noquote() << compressedForm(entry);
    return true;
}

QString ErrorConsoleLogger::fullForm(const ErrorEntry& entry)
{
    QStringList lines;
    // A corner, a dash, the 16-character title and 29 dashes make 47 columns, as do the bottom
    // line's corner and 46 dashes.
    lines << frameLine(QChar(0x250C), QString(QChar(0x2500)) + QStringLiteral(" harnisk_runapp "), 29);
    lines << QStringLiteral("│ ") + entry.errorType + QStringLiteral(": ") + shortened(entry.error, 200);
    lines << QStringLiteral("│ source: ") + enumToString(entry.source);
    lines << QStringLiteral("│ time: ") + dates::toIso8601(entry.firstSeen);
    for (const QString& frame : keptStackLines(entry.stackTrace).mid(0, 5))
        lines << QStringLiteral("│   ") + frame;
    lines << frameLine(QChar(0x2514), QString(), 46);
    return lines.join(QLatin1Char('\n'));
}

QString ErrorConsoleLogger::compressedForm(const ErrorEntry& entry)
{
    const QStringList frames = keptStackLines(entry.stackTrace);
    // The arg() call with several texts fills all places in one pass, so a "%1" inside a message
    // stays as it is. value(0) gives an empty text when no stack line was kept.
    return QStringLiteral("│ [%1] %2: %3 @ %4")
        .arg(enumToString(entry.source), entry.errorType, shortened(entry.error, 80), frames.value(0));
}

QString ErrorConsoleLogger::burstNotice()
{
    return QStringLiteral("│ ... burst detected, switching to compressed output");
}

bool ErrorConsoleLogger::shouldLog(const QString& hash)
{
    // Lookup and insertion share one lock, so of two threads with the same new hash just one gets
    // true.
    return m_state.withLock([&](State& state) {
        if (state.loggedHashes.contains(hash))
            return false;
        state.loggedHashes.insert(hash);
        return true;
    });
}

int ErrorConsoleLogger::trackBurst()
{
    const QDateTime now = m_clock();
    // The time was read before the lock, so it can lie slightly before burstStart; the negative
    // difference then keeps the error in the running window.
    return m_state.withLock([&](State& state) {
        // The window runs from the burst's first new error, not from the latest one.
        if (!state.burstStart || double(state.burstStart->msecsTo(now)) / 1000.0 > burstWindowSeconds) {
            state.burstStart = now;
            state.burstCount = 1;
        } else {
            state.burstCount += 1;
        }
        return state.burstCount;
    });
}

} // namespace tavrin::runapp
