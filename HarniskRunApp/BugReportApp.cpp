/*
 * Builds the application block of a bug report and converts it to and from JSON. current()
 * collects what the running process knows and passes it to from(), which alone decides the
 * fallbacks, so those rules can be exercised without an application object.
 */
#include "HarniskRunApp/BugReportApp.h"

#include "common/Json.h"
#include "common/Locations.h"

#include <QCoreApplication>
#include <QVariant>

namespace tavrin::runapp {

namespace {

// Turns Qt's empty text for an unset value into an absent one, so that from() can apply its
// fallback; an empty version would otherwise be reported as it is.
std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

} // namespace

BugReportApp BugReportApp::current(const std::optional<QString>& environmentOverride)
{
    // Both stay absent while no application object exists, and from() then reports "UnknownApp".
    std::optional<QString> displayName;
    std::optional<QString> name;
    if (const QCoreApplication* application = QCoreApplication::instance()) {
        // A GUI application carries the display name as a property; Qt Core alone does not know it.
        const QVariant display = application->property("applicationDisplayName");
        // property() returns an invalid QVariant when the object has no such property, as with a
        // plain QCoreApplication; the application name is then used.
        if (display.isValid())
            displayName = display.toString();
        name = QCoreApplication::applicationName();
    }
    return from(locations::bundleIdentifier(), displayName, name, nonEmpty(QCoreApplication::applicationVersion()),
                std::nullopt, environmentOverride);
}

BugReportApp BugReportApp::from(const std::optional<QString>& bundleIdentifier,
                                const std::optional<QString>& displayName, const std::optional<QString>& name,
                                const std::optional<QString>& version, const std::optional<QString>& build,
                                const std::optional<QString>& environmentOverride)
{
    // The trimmed text serves only for the test: "  " gives "release", while " beta " is kept with
    // its spaces.
    const bool overridden = environmentOverride && !environmentOverride->trimmed().isEmpty();
    // With every argument absent this gives "unknown.bundle", "UnknownApp", "0", "0" and
    // "release". The values are placed by position and must keep the order of the struct's
    // members.
    return BugReportApp{bundleIdentifier.value_or(QStringLiteral("unknown.bundle")),
                        displayName ? *displayName : name.value_or(QStringLiteral("UnknownApp")),
                        version.value_or(QStringLiteral("0")), build.value_or(QStringLiteral("0")),
                        overridden ? *environmentOverride : QStringLiteral("release")};
}

BugReportApp BugReportApp::fromJson(const QJsonValue& value)
{
    // Reading applies none of the fallbacks of from(): every member is required, as toJson()
    // writes them all.
    const json::ObjectReader reader(value);
    return BugReportApp{
        reader.required<QString>(QStringLiteral("bundleIdentifier")),
        reader.required<QString>(QStringLiteral("appName")), reader.required<QString>(QStringLiteral("version")),
        reader.required<QString>(QStringLiteral("build")), reader.required<QString>(QStringLiteral("environment"))};
}

QJsonObject BugReportApp::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("bundleIdentifier"), bundleIdentifier)
        .set(QStringLiteral("appName"), appName)
        .set(QStringLiteral("version"), version)
        .set(QStringLiteral("build"), build)
        .set(QStringLiteral("environment"), environment)
        .object();
}

} // namespace tavrin::runapp
