/*
 * Builds the device and application snapshots from live values. The coroutines read the locale,
 * the time, the bundle identifier and the version, then call the static functions that apply the
 * rules. The identifier is read once and serves both as a reported fact and as the source of the
 * build mode.
 */
#include "QuillonKit/Live/DefaultSnapshotProvider.h"

#include "QuillonKit/QVNDeviceModel.h"
#include "common/Locations.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace tavrin::quillon {

Snapshot DefaultSnapshotProvider::deviceFacts(const QLocale& locale, const QDateTime& now)
{
    const std::optional<QString> identifier = QVNDeviceModel::hardwareId();
    // The underscore in a QLocale name becomes a hyphen: "pt_BR" is reported as "pt-BR".
    return QVNDeviceModel::reportDevice(QStringLiteral("linux"), QSysInfo::prettyProductName(),
                                        QVNDeviceModel::osVersion(), QVNDeviceModel::modelName(identifier), identifier,
                                        locale.name().replace(u'_', u'-'), QVNDeviceModel::manufacturer(), now);
}

Snapshot DefaultSnapshotProvider::appFacts(const QString& bundleId, const QString& version, const QString& buildMode)
{
    Snapshot app;
    app.insert(QStringLiteral("buildMode"), buildMode);
    if (!bundleId.isEmpty())
        app.insert(QStringLiteral("bundleId"), bundleId);
    // One text fills both keys: "2.4.1" appears as version and as buildNumber, and an empty
    // version leaves both out.
    if (!version.isEmpty()) {
        app.insert(QStringLiteral("version"), version);
        app.insert(QStringLiteral("buildNumber"), version);
    }
    return app;
}

QString DefaultSnapshotProvider::buildModeOf(const std::optional<QString>& bundleIdentifier)
{
    // The absent case is tested first, so the dereferences are valid. An absent or development
    // identifier gives "debug", the release one "release", and any other "test".
    if (!bundleIdentifier || *bundleIdentifier == locations::developmentBundleIdentifier())
        return QStringLiteral("debug");
    return *bundleIdentifier == locations::releaseBundleIdentifier() ? QStringLiteral("release")
                                                                     : QStringLiteral("test");
}

QCoro::Task<Snapshot> DefaultSnapshotProvider::deviceSnapshot()
{
    Snapshot device = deviceFacts(QLocale::system(), QDateTime::currentDateTimeUtc());
    co_return device;
}

QCoro::Task<Snapshot> DefaultSnapshotProvider::appSnapshot()
{
    const std::optional<QString> identifier = locations::bundleIdentifier();
    // An absent identifier becomes an empty text, which appFacts leaves out, while buildModeOf
    // still sees it as absent and answers "debug".
    Snapshot app = appFacts(identifier.value_or(QString()), QCoreApplication::applicationVersion(),
                            buildModeOf(identifier));
    co_return app;
}

} // namespace tavrin::quillon
