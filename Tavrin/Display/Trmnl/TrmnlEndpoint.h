#pragma once

// Where this instance may post the display's merge variables, and whether it may at all. Only
// the release application posts to the display service's host (a build setting), and never
// under the automation bridge (WIBBELT_BRIDGE "1"). The test bundle posts only to its test's
// own server, named by TAVRIN_TRMNL_TEST_HOST with that server's CA certificate in the file
// TAVRIN_TRMNL_TEST_CA, so that no test ever reaches the user's display; any other build (a
// development build, a tool without a bundle) posts nowhere.

#include <QList>
#include <QProcessEnvironment>
#include <QSslCertificate>
#include <QString>

#include <optional>

namespace tavrin {

struct TrmnlEndpoint {
    QString host;
    QList<QSslCertificate> extraCertificates; // trusted besides the system's
};

namespace TrmnlPolicy {

// The display service's host this build posts to.
QString serviceHost();

// The release bundle identifier, and no bridge of "1".
bool maySend(const std::optional<QString>& bundleID, const std::optional<QString>& bridge);

// The endpoint for this bundle and environment; none when this instance posts nowhere.
std::optional<TrmnlEndpoint> endpoint(const std::optional<QString>& bundleID, const QProcessEnvironment& environment);
// The endpoint of the running process.
std::optional<TrmnlEndpoint> current();
// Why this bundle and environment post nowhere, as the display pane says it; empty where they
// have an endpoint. A test instance (the test bundle, the automation bridge, a process without a
// bundle) says it is one; a development build says that only the release build sends.
QString refusal(const std::optional<QString>& bundleID, const QProcessEnvironment& environment);
// The same for the running process.
QString currentRefusal();

} // namespace TrmnlPolicy

} // namespace tavrin
