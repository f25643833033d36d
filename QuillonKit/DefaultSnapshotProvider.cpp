/*
 * Builds two key-value snapshots, one of the machine and one of the application. The coroutines
 * gather live inputs (system locale, UTC time, application name and version) and hand them to the
 * static functions, which hold the rules and can be called with chosen facts.
 */
#include "QuillonKit/DefaultSnapshotProvider.h"

#include "QuillonKit/QVNDeviceModel.h"

#include <QCoreApplication>
#include <QSysInfo>

namespace tavrin::quillon {

Snapshot DefaultSnapshotProvider::deviceFacts(const QLocale& locale, const QDateTime& now)
{
    const std::optional<QString> identifier = QVNDeviceModel::hardwareId();
    // QLocale joins language and territory with an underscore, so "de_DE" is reported as "de-DE".
    return QVNDeviceModel::reportDevice(QStringLiteral("linux"), QSysInfo::prettyProductName(),
                                        QVNDeviceModel::osVersion(), QVNDeviceModel::modelName(identifier), identifier,
                                        locale.name().replace(u'_', u'-'), QVNDeviceModel::manufacturer(), now);
}

Snapshot DefaultSnapshotProvider::appFacts(const QString& bundleId, const QString& version)
{
    Snapshot app;
    app.insert(QStringLiteral("buildMode"), QStringLiteral("release"));
    // An empty text leaves its key out, so absence shows as a missing key and not as an empty
    // value.
    if (!bundleId.isEmpty())
        app.insert(QStringLiteral("bundleId"), bundleId);
    if (!version.isEmpty())
        app.insert(QStringLiteral("version"), version);
    return app;
}

QCoro::Task<Snapshot> DefaultSnapshotProvider::deviceSnapshot()
{
    Snapshot device = deviceFacts(QLocale::system(), QDateTime::currentDateTimeUtc());
    co_return device;
}

QCoro::Task<Snapshot> DefaultSnapshotProvider::appSnapshot()
{
    Snapshot app = appFacts(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    co_return app;
}

} // namespace tavrin::quillon
