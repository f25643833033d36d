/*
 * Collects Qt's messages in one process-wide list that capture() fills and the queries scan. List,
 * mutex and earlier handler are shared, so two of these objects must not live at once: the second
 * would keep capture() itself as the earlier handler.
 */
#include "tests/support/CapturedMessages.h"

#include <QLoggingCategory>
#include <QMutex>

#include <algorithm>

namespace tavrin::test {

namespace {

QMutex mutex;
std::vector<CapturedMessages::Message> captured;
QtMessageHandler previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // Held just for the append; the earlier handler runs after its release.
        const QMutexLocker lock(&mutex);
        captured.push_back({type, QString::fromLatin1(context.category ? context.category : ""), text});
    }
    if (previous)
        previous(type, context, text);
}

qsizetype capturedCount(const QString& part, bool debug)
{
    const QMutexLocker lock(&mutex);
    return std::count_if(captured.begin(), captured.end(), [&](const CapturedMessages::Message& message) {
        // With `debug` false every type but QtDebugMsg counts, warnings and criticals included.
        return (message.type == QtDebugMsg) == debug && message.text.contains(part);
    });
}

bool any(const QString& part, bool debug)
{
    return capturedCount(part, debug) > 0;
}

} // namespace

CapturedMessages::CapturedMessages()
{
    {
        const QMutexLocker lock(&mutex);
        // The list outlives each object, so the next one starts by emptying it.
        captured.clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("tavrin.*.debug=true"));
    previous = qInstallMessageHandler(capture);
}

CapturedMessages::~CapturedMessages()
{
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

bool CapturedMessages::atDebug(const QString& part) const
{
    return any(part, true);
}

bool CapturedMessages::atInfoOrAbove(const QString& part) const
{
    return any(part, false);
}

qsizetype CapturedMessages::countAtInfoOrAbove(const QString& part) const
{
    return capturedCount(part, false);
}

} // namespace tavrin::test
