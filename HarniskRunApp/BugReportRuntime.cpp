/*
 * Collects the facts about the running system for a report and converts them to and from JSON. A
 * block read back by fromJson() keeps the stored values, so a report from an earlier session still
 * names the system it was captured on.
 */
#include "HarniskRunApp/BugReportRuntime.h"

#include "common/Json.h"

#include <QLocale>
#include <QSysInfo>
#include <QTimeZone>

#include <sys/utsname.h>

namespace tavrin::runapp {

namespace {

QString machineName()
{
    // Zeroed first, so the machine field is a terminated string before uname() fills it.
    utsname system{};
    if (uname(&system) != 0)
        return QStringLiteral("unknown");
    const QString machine = QString::fromLocal8Bit(system.machine);
    return machine.isEmpty() ? QStringLiteral("unknown") : machine;
}

} // namespace

BugReportRuntime BugReportRuntime::current()
{
#ifdef Q_OS_MACOS
    const QString platform = QStringLiteral("macOS");
#else
    const QString platform = QStringLiteral("Linux");
#endif
    // Filled by position: the five values must follow the order of the fields in the struct.
    return BugReportRuntime{platform, QSysInfo::prettyProductName(), machineName(), QLocale::system().name(),
                            QString::fromUtf8(QTimeZone::systemTimeZoneId())};
}

BugReportRuntime BugReportRuntime::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // All five keys are required, so toJson() writes each of them.
    return BugReportRuntime{reader.required<QString>(QStringLiteral("platform")),
                            reader.required<QString>(QStringLiteral("osVersion")),
                            reader.required<QString>(QStringLiteral("deviceModel")),
                            reader.required<QString>(QStringLiteral("localeIdentifier")),
                            reader.required<QString>(QStringLiteral("timeZoneIdentifier"))};
}

QJsonObject BugReportRuntime::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("platform"), platform)
        .set(QStringLiteral("osVersion"), osVersion)
        .set(QStringLiteral("deviceModel"), deviceModel)
        .set(QStringLiteral("localeIdentifier"), localeIdentifier)
        .set(QStringLiteral("timeZoneIdentifier"), timeZoneIdentifier)
        .object();
}

} // namespace tavrin::runapp
