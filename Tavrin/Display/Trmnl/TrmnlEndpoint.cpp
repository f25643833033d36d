/*
 * Decides from the bundle identifier and the environment where this process may post, and words
 * the reason when it may not. endpoint makes the decision, and refusal asks it first, so a reason
 * appears only where there is no endpoint. The current functions apply both to the running process
 * and read its environment on each call.
 */
#include "Tavrin/Display/Trmnl/TrmnlEndpoint.h"

#include "common/BoundedRead.h"
#include "common/Locations.h"

namespace tavrin::TrmnlPolicy {

namespace {

const QString testSuffix = QStringLiteral(".rovivotest");

std::optional<TrmnlEndpoint> testEndpoint(const QProcessEnvironment& environment)
{
    const QString host = environment.value(QStringLiteral("TAVRIN_TRMNL_TEST_HOST"));
    if (host.isEmpty())
        return std::nullopt;
    TrmnlEndpoint endpoint{host, {}};
    const QString caFile = environment.value(QStringLiteral("TAVRIN_TRMNL_TEST_CA"));
    // The certificates are optional: without a file name, or when the file can't be read, the
    // endpoint keeps an empty list.
    if (!caFile.isEmpty())
        if (const std::optional<QByteArray> pem = files::readAll(caFile, files::cap::settings))
            endpoint.extraCertificates = QSslCertificate::fromData(*pem, QSsl::Pem);
    return endpoint;
}

} // namespace

QString serviceHost()
{
    return QStringLiteral(TAVRIN_TRMNL_HOST);
}

bool maySend(const std::optional<QString>& bundleID, const std::optional<QString>& bridge)
{
    // An absent bridge compares unequal to "1", so it does not block sending; an absent bundle
    // identifier does.
    return bundleID && *bundleID == locations::releaseBundleIdentifier() && bridge != QStringLiteral("1");
}

std::optional<TrmnlEndpoint> endpoint(const std::optional<QString>& bundleID, const QProcessEnvironment& environment)
{
    const std::optional<QString> bridge = environment.contains(QStringLiteral("WIBBELT_BRIDGE"))
        ? std::optional(environment.value(QStringLiteral("WIBBELT_BRIDGE")))
        : std::nullopt;
    if (maySend(bundleID, bridge))
        return TrmnlEndpoint{serviceHost(), {}};
    // The bridge plays no part for the test bundle; its endpoint depends on the test host alone.
    if (bundleID && *bundleID == locations::releaseBundleIdentifier() + testSuffix)
        return testEndpoint(environment);
    return std::nullopt;
}

std::optional<TrmnlEndpoint> current()
{
    return endpoint(locations::bundleIdentifier(), QProcessEnvironment::systemEnvironment());
}

QString refusal(const std::optional<QString>& bundleID, const QProcessEnvironment& environment)
{
    if (endpoint(bundleID, environment))
        return {};
    // A process without a bundle is a test's or a tool's, never the application a user starts.
    const bool testBundle = !bundleID || *bundleID == locations::releaseBundleIdentifier() + testSuffix;
    // The release bundle gets here only when the bridge is "1", so it too is reported as a test
    // instance.
    if (testBundle || environment.value(QStringLiteral("WIBBELT_BRIDGE")) == QLatin1String("1"))
        return QStringLiteral("Sending is unavailable in a test instance.");
    return QStringLiteral("Sending is off in this build: only the release build posts to the display.");
}

QString currentRefusal()
{
    return refusal(locations::bundleIdentifier(), QProcessEnvironment::systemEnvironment());
}

} // namespace tavrin::TrmnlPolicy
