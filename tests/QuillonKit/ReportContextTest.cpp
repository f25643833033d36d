/*
 * Checks the facts a report carries about the device and the app, and the JSON form of its
 * breadcrumbs. The device tests start with the plain text rules of QVNDeviceModel and its bounded
 * reads of firmware files, then go through DefaultSnapshotProvider, which takes a simulated device
 * from environment variables. The app tests likewise go from pure functions to the provider's own
 * snapshot, which depends on the bundle identifier kept in locations. Environment and identifier
 * are shared by the whole process, so tests that change them put the old value back.
 */
#include "QuillonKit/Live/DefaultSnapshotProvider.h"
#include "QuillonKit/Live/StaticSnapshotProvider.h"
#include "QuillonKit/QVNDeviceModel.h"
#include "QuillonKit/Reports/ReportBreadcrumb.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using namespace tavrin::quillon;

// Lets a Snapshot be a column of a test table. The macro has to stand outside any namespace and
// before the first addColumn<Snapshot>.
Q_DECLARE_METATYPE(tavrin::quillon::Snapshot)

namespace {

// The 89 milliseconds check the padding: the timestamp must end in 07.089Z and not 07.89Z.
const QDateTime capturedAt(QDate(2025, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

// Adds what every row of the device table expects, as the test passes the same platform, system,
// manufacturer and time each time. A row then lists just the keys that its own input decides.
Snapshot withFixedKeys(Snapshot extra)
{
    extra.insert(QStringLiteral("platform"), QStringLiteral("linux"));
    extra.insert(QStringLiteral("os"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
    extra.insert(QStringLiteral("manufacturer"), QStringLiteral("LENOVO"));
    extra.insert(QStringLiteral("capturedAt"), QStringLiteral("2025-03-04T05:06:07.089Z"));
    return extra;
}

// Sets an environment variable for the life of the guard and puts back what was there.
class EnvironmentGuard {
public:
    // The old value is read in the initializer list, before the body changes the variable. Asking
    // whether it is set keeps an unset variable apart from an empty one, so each comes back as it
    // was. A nullopt value unsets the variable for the guard's life.
    EnvironmentGuard(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_before(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        value ? qputenv(name, *value) : qunsetenv(name);
    }
    ~EnvironmentGuard() { m_before ? qputenv(m_name, *m_before) : qunsetenv(m_name); }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals passed
    // below do.
    const char* m_name;
    std::optional<QByteArray> m_before;
};

} // namespace

class ReportContextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Texts are trimmed and blank ones leave their key out. The identifier gets a key of its own
    // only where it adds something to the model.
    void theDeviceSnapshotKeepsWhatHoldsText_data()
    {
        QTest::addColumn<std::optional<QString>>("osVersion");
        QTest::addColumn<std::optional<QString>>("model");
        QTest::addColumn<std::optional<QString>>("modelId");
        QTest::addColumn<std::optional<QString>>("locale");
        QTest::addColumn<Snapshot>("expected");
        const std::optional<QString> none;
        // The model is two spaces, so the trimmed identifier "Mac14,5" takes its place under
        // model, and no modelId repeats it.
        QTest::newRow("a blank model falls back to the identifier")
            << std::optional<QString>(u"12.0"_qs) << std::optional<QString>(u"  "_qs)
            << std::optional<QString>(u" Mac14,5\n"_qs) << std::optional<QString>(u"de-DE"_qs)
            << withFixedKeys(
                   {{u"osVersion"_qs, u"12.0"_qs}, {u"model"_qs, u"Mac14,5"_qs}, {u"locale"_qs, u"de-DE"_qs}});
        QTest::newRow("name and identifier")
            << none << std::optional<QString>(u"iPhone 15 Pro"_qs) << std::optional<QString>(u"iPhone16,1"_qs) << none
            << withFixedKeys({{u"model"_qs, u"iPhone 15 Pro"_qs}, {u"modelId"_qs, u"iPhone16,1"_qs}});
        // Model and identifier are equal, so the text is written under model alone.
        QTest::newRow("the same text once")
            << none << std::optional<QString>(u"20XW"_qs) << std::optional<QString>(u"20XW"_qs) << none
            << withFixedKeys({{u"model"_qs, u"20XW"_qs}});
        // Blank and absent texts end alike: just the fixed keys remain, with no empty values.
        QTest::newRow("nothing known") << std::optional<QString>(u" \n"_qs) << none << none
                                       << std::optional<QString>(u"\t"_qs) << withFixedKeys({});
    }
    void theDeviceSnapshotKeepsWhatHoldsText()
    {
        QFETCH(std::optional<QString>, osVersion);
        QFETCH(std::optional<QString>, model);
        QFETCH(std::optional<QString>, modelId);
        QFETCH(std::optional<QString>, locale);
        QTEST(QVNDeviceModel::reportDevice(u"linux"_qs, u"Debian GNU/Linux 12 (bookworm)"_qs, osVersion, model, modelId,
                                           locale, u"LENOVO"_qs, capturedAt),
              "expected");
    }

    // Major and minor are always shown and a patch of zero is dropped: 15.0.0 gives "15.0", while
    // 15.0.1 stays whole.
    void theOsVersionShowsAPatchOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no patch") << u"15.0.0"_qs << u"15.0"_qs;
        QTest::newRow("a patch") << u"15.0.1"_qs << u"15.0.1"_qs;
        // QVersionNumber reads "12" as a single segment and gives 0 for a missing minor, hence
        // "12.0".
        QTest::newRow("major alone") << u"12"_qs << u"12.0"_qs;
        QTest::newRow("minor and patch") << u"14.4.1"_qs << u"14.4.1"_qs;
    }
    void theOsVersionShowsAPatchOnlyWhenThereIsOne()
    {
        QFETCH(QString, version);
        QTEST(QVNDeviceModel::osVersion(QVersionNumber::fromString(version)), "shown");
    }

    // The lookup neither trims nor ignores case, so callers must pass a clean identifier. One that
    // is not found gives nullopt and not the identifier itself, which leaves the fallback to the
    // caller.
    void marketingNamesMatchExactly_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("air") << u"iPhone18,4"_qs << std::optional<QString>(u"iPhone Air"_qs);
        QTest::newRow("15 pro") << u"iPhone16,1"_qs << std::optional<QString>(u"iPhone 15 Pro"_qs);
        QTest::newRow("se") << u"iPhone14,6"_qs << std::optional<QString>(u"iPhone SE (3rd generation)"_qs);
        QTest::newRow("lower case") << u"iphone18,4"_qs << std::optional<QString>();
        QTest::newRow("a Mac") << u"Mac14,5"_qs << std::optional<QString>();
        QTest::newRow("padded") << u" iPhone18,4"_qs << std::optional<QString>();
    }
    void marketingNamesMatchExactly()
    {
        QFETCH(QString, identifier);
        QTEST(QVNDeviceModel::marketingName(identifier), "name");
    }

    // A simulated device's own name wins over the table. Without one, the identifier is looked up
    // and its marketing name becomes the model; modelId holds the identifier in both rows.
    void aSimulatedDeviceNamesItsModel_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("deviceName");
        QTest::addColumn<QString>("model");
        QTest::newRow("from the table") << std::optional<QByteArray>() << u"iPhone 15 Pro"_qs;
        QTest::newRow("the device's own name") << std::optional<QByteArray>("Ada's phone") << u"Ada's phone"_qs;
    }
    void aSimulatedDeviceNamesItsModel()
    {
        QFETCH(std::optional<QByteArray>, deviceName);
        // Both guards must be in place before deviceFacts() reads the environment. In the first
        // row the second guard unsets the name, so one set outside the test cannot get in.
        const EnvironmentGuard identifier("SIMULATOR_MODEL_IDENTIFIER", QByteArray("iPhone16,1"));
        const EnvironmentGuard name("SIMULATOR_DEVICE_NAME", deviceName);
        const Snapshot device = DefaultSnapshotProvider::deviceFacts(QLocale(QLocale::German, QLocale::Germany),
                                                                     capturedAt);
        QTEST(device.value(u"model"_qs), "model");
        QCOMPARE(device.value(u"modelId"_qs), u"iPhone16,1"_qs);
        // Language and country are joined by a hyphen, where QLocale::name() would give de_DE.
        QCOMPARE(device.value(u"locale"_qs), u"de-DE"_qs);
        QCOMPARE(device.value(u"platform"_qs), u"linux"_qs);
        // The test sets up no manufacturer, so it asks only that some text is there.
        QVERIFY(!device.value(u"manufacturer"_qs).isEmpty());
    }

    // The value is the first line, trimmed, and blank counts as nothing. Anything that is not a
    // readable file of modest size gives nullopt and no error.
    void firmwareValuesAreReadBounded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<QString>>("value");
        QTest::newRow("a line") << u"file"_qs << QByteArray("ThinkPad X1 Carbon \n")
                                << std::optional<QString>(u"ThinkPad X1 Carbon"_qs);
        QTest::newRow("two lines") << u"file"_qs << QByteArray("A\nB\n") << std::optional<QString>(u"A"_qs);
        QTest::newRow("blank") << u"file"_qs << QByteArray("   \n") << std::optional<QString>();
        // The byte e9 opens a UTF-8 sequence that the newline breaks off, so it is replaced by
        // U+FFFD and the rest of the line is kept.
        QTest::newRow("not UTF-8") << u"file"_qs << QByteArray("Caf\xe9\n") << std::optional<QString>(u"Caf\uFFFD"_qs);
        // 5000 bytes without a line end are refused whole, not cut down to a shorter value.
        QTest::newRow("too long to be one") << u"file"_qs << QByteArray(5000, 'x') << std::optional<QString>();
        QTest::newRow("missing") << u"none"_qs << QByteArray() << std::optional<QString>();
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a plain open would hang the test.
        QTest::newRow("a FIFO") << u"fifo"_qs << QByteArray() << std::optional<QString>();
        QTest::newRow("a folder") << u"folder"_qs << QByteArray() << std::optional<QString>();
    }
    void firmwareValuesAreReadBounded()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"product_name"_qs);
        // The kind "none" matches no branch, so nothing is made and the path stays missing.
        if (kind == u"file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == u"folder") {
            QVERIFY(QDir(folder.path()).mkdir(u"product_name"_qs));
        }
        QTEST(QVNDeviceModel::readDmi(u"product_name"_qs, folder.path()), "value");
    }

    // The one version text fills both version and buildNumber. Empty texts leave their keys out,
    // so with neither given only buildMode remains.
    void theAppSnapshotNamesWhatTheAppHas_data()
    {
        QTest::addColumn<QString>("bundleId");
        QTest::addColumn<QString>("version");
        QTest::addColumn<Snapshot>("expected");
        QTest::newRow("both") << u"tavrin"_qs << u"1.4.0"_qs
                              << Snapshot{{u"buildMode"_qs, u"release"_qs},
                                          {u"bundleId"_qs, u"tavrin"_qs},
                                          {u"version"_qs, u"1.4.0"_qs},
                                          {u"buildNumber"_qs, u"1.4.0"_qs}};
        QTest::newRow("neither") << QString() << QString() << Snapshot{{u"buildMode"_qs, u"release"_qs}};
    }
    void theAppSnapshotNamesWhatTheAppHas()
    {
        QFETCH(QString, bundleId);
        QFETCH(QString, version);
        QTEST(DefaultSnapshotProvider::appFacts(bundleId, version, u"release"_qs), "expected");
    }

    // The build mode is the build's own, as the identifier the program chose at its start says.
    void theBuildModeIsTheBuilds_data()
    {
        QTest::addColumn<std::optional<QString>>("identifier");
        QTest::addColumn<QString>("mode");
        QTest::newRow("release") << std::optional(tavrin::locations::releaseBundleIdentifier()) << u"release"_qs;
        QTest::newRow("development") << std::optional(tavrin::locations::developmentBundleIdentifier()) << u"debug"_qs;
        // Beginning with the release identifier is not enough to be a release: with this suffix
        // the mode is test.
        QTest::newRow("test bundle") << std::optional<QString>(tavrin::locations::releaseBundleIdentifier()
                                                               + u".rovivotest"_qs)
                                     << u"test"_qs;
        // A program without an identifier counts as a debug build.
        QTest::newRow("unbundled") << std::optional<QString>() << u"debug"_qs;
    }
    void theBuildModeIsTheBuilds()
    {
        QFETCH(std::optional<QString>, identifier);
        QTEST(DefaultSnapshotProvider::buildModeOf(identifier), "mode");
        // The provider takes no identifier as an argument, so the test swaps the process-wide one
        // around the call.
        const std::optional<QString> before = tavrin::locations::bundleIdentifier();
        tavrin::locations::setBundleIdentifier(identifier);
        const Snapshot app = kittest::finish(DefaultSnapshotProvider().appSnapshot());
        // Put back before the checks, because a failing QTEST returns from the function at once
        // and would leave the changed identifier to later tests.
        tavrin::locations::setBundleIdentifier(before);
        QTEST(app.value(u"buildMode"_qs), "mode");
        // Without an identifier the key is absent and value() gives an empty string, which is what
        // value_or() supplies on the other side.
        QCOMPARE(app.value(u"bundleId"_qs), identifier.value_or(QString()));
    }

    void aStaticProviderAnswersWhatItWasGiven()
    {
        const Snapshot device{{u"platform"_qs, u"linux"_qs}};
        const Snapshot app{{u"version"_qs, u"2"_qs}};
        StaticSnapshotProvider provider(device, app);
        QCOMPARE(kittest::finish(provider.deviceSnapshot()), device);
        QCOMPARE(kittest::finish(provider.appSnapshot()), app);
        // Asked a second time, the provider still has its answer: reading does not use it up.
        QCOMPARE(kittest::finish(provider.deviceSnapshot()), device);
    }

    void aBreadcrumbWithoutScreenLeavesTheKeyOut()
    {
        const ReportBreadcrumb crumb{u"user_action"_qs, u"2025-03-04T05:06:07.089Z"_qs, u"Tap"_qs, std::nullopt};
        const QJsonObject written = crumb.toJson();
        // An absent screen must leave no key at all, not a null. QJsonObject::keys() is sorted, so
        // the expected list is alphabetical and not in the order of the fields.
        QCOMPARE(written.keys(), (QStringList{u"message"_qs, u"timestamp"_qs, u"type"_qs}));
        QCOMPARE(ReportBreadcrumb::fromJson(written), crumb);
        ReportBreadcrumb onScreen = crumb;
        onScreen.screen = u"Home"_qs;
        // The round trip is made with and without a screen, so reading must accept both forms and
        // give back an equal breadcrumb.
        QCOMPARE(ReportBreadcrumb::fromJson(onScreen.toJson()), onScreen);
    }

    // Type and message must be there and be texts. A wrong kind is refused, not converted: the
    // number 4 does not become "4".
    void aBreadcrumbWithoutMessageIsNotRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no message") << QByteArray(R"({"type":"navigation","timestamp":"t","screen":"Home"})");
        QTest::newRow("no type") << QByteArray(R"({"timestamp":"t","message":"m"})");
        QTest::newRow("a number for a text") << QByteArray(R"({"type":"a","timestamp":"t","message":4})");
        QTest::newRow("not an object") << QByteArray(R"(["type"])");
    }
    void aBreadcrumbWithoutMessageIsNotRead()
    {
        QFETCH(QByteArray, json);
        // Each row is valid JSON, so it is the shape that is refused, including an array where an
        // object belongs.
        QVERIFY_THROWS_EXCEPTION(json::DecodeError, ReportBreadcrumb::fromJson(json::parseValue(json)));
    }
};

TAVRIN_TEST(ReportContextTest)
#include "ReportContextTest.moc"
