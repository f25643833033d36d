/*
 * Sets up and takes down what the Cloudflare tests run on: a fake account, the environment that
 * points the helper at it, a runner script and a slice. The constructor fills the account and the
 * environment first, so that a later scan finds both. The environment belongs to the whole
 * process, and the destructor clears it together with the snapshot file, so two rigs must not live
 * at the same time.
 */
#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <QtTest>

namespace tavrin::test {

FakeCloudflareZone shopZone()
{
    FakeCloudflareZone zone;
    zone.id = QStringLiteral("0123456789abcdef0123456789abcdef");
    zone.name = QStringLiteral("shop.example");
    zone.requests = 2000;
    zone.serverErrors = 300;
    zone.settings[QStringLiteral("ssl")] = QStringLiteral("flexible");
    return zone;
}

FakeCloudflareZone otherZone()
{
    FakeCloudflareZone zone;
    zone.id = QStringLiteral("fedcba9876543210fedcba9876543210");
    zone.name = QStringLiteral("other.example");
    zone.requests = 50;
    return zone;
}

void writeScript(const QString& path, const QByteArray& body)
{
    writeFile(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

CloudflareRig::CloudflareRig(bool runner, std::vector<FakeCloudflareZone> zones)
{
    // An empty list stands for the default account, so a rig without zones cannot be asked for
    // this way.
    if (zones.empty())
        zones = {shopZone(), otherZone()};
    for (const FakeCloudflareZone& zone : zones)
        fake.addZone(zone);
    fake.addWorkerRow(QStringLiteral("api"), 10, 0);
    qputenv("BRUMMHOLT_CLOUDFLARE_API", fake.base().toUtf8());
    qputenv("CLOUDFLARE_API_TOKEN", fake.token().toUtf8());
    places.helper = helper();
    if (runner) {
        // The script insists on the words "run wibbelt --", drops them and becomes the rest: "run
        // wibbelt -- helper cloudflare scan" runs "helper cloudflare scan". Because of exec, the
        // helper's exit status is the runner's own.
        writeScript(runnerPath(),
                    "[ \"$1\" = run ] && [ \"$2\" = wibbelt ] && [ \"$3\" = -- ] || exit 1\n"
                    "shift 3\nexec \"$@\"\n");
        places.secretsRunner = runnerPath();
    }
    cloudflare = std::make_unique<CloudflareStore>(fixture.store());
    // The slice gets a function and not a copy, so a test can change rig.places after construction
    // and the next call sees it.
    cloudflare->setPlaces([this] { return places; });
}

CloudflareRig::~CloudflareRig()
{
    // The slice goes before its file and the environment it was set up with.
    cloudflare.reset();
    QFile::remove(CloudflareStore::snapshotFile());
    qunsetenv("BRUMMHOLT_CLOUDFLARE_API");
    qunsetenv("CLOUDFLARE_API_TOKEN");
}

QString CloudflareRig::helper()
{
    return buildDir() + QStringLiteral("/brummholt_mcp/brummholt-mcp");
}

void CloudflareRig::helperScript(const QByteArray& body)
{
    writeScript(bin.path() + QStringLiteral("/brummholt-mcp"), body);
    places.helper = bin.path() + QStringLiteral("/brummholt-mcp");
}

bool CloudflareRig::scan()
{
    fixture.await(cloudflare->scanCloudflare(true));
    if (cloudflare->error() || !cloudflare->snapshot() || cloudflare->snapshot()->zones.empty()) {
        qWarning("The scan left no zones: %s", qPrintable(cloudflare->error().value_or(QStringLiteral("no error"))));
        return false;
    }
    return true;
}

} // namespace tavrin::test
