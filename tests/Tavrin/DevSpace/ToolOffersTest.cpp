/*
 * Checks the finders of disk offers against fake docker and brew scripts and against small files
 * laid out under the test HOME. Parsers are called directly with sample text first, then the
 * finders run over the same kind of input through the tool folder. A fresh ToolFolder comes before
 * each test and is dropped after it. Ages are counted back from one fixed moment, so limits can be
 * tested to the second.
 */
#include "Tavrin/DevSpace/ToolOffers.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/ModelOffers.h"
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

QString toolHome()
{
    return test::homeDir();
}

// The moment the finders judge at; the files they judge by carry times stamped from it.
QDateTime fixtureNow()
{
    return {QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc()};
}

QStringList titlesOf(const std::vector<DiskOffer>& offers)
{
    QStringList titles;
    for (const DiskOffer& offer : offers)
        titles.append(offer.title);
    return titles;
}

} // namespace

// The finders of tools, models and packages on Linux, with fake tools that record their calls.
class ToolOffersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    // The default tools include neither docker nor brew; a test that needs one adds a fake.
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup()
    {
        // The old folder has to go before init() makes the next one. Otherwise the new one would
        // set TAVRIN_TOOL_PATH first and the old one's destructor would then overwrite it with the
        // earlier value.
        m_tools.reset();
        for (const QString& folder : {u"/.ollama"_qs, u"/.nvm"_qs, u"/Android"_qs, u"/.android"_qs, u"/.codex"_qs,
                                      u"/.cache/huggingface"_qs, u"/work"_qs, u"/avds"_qs, u"/androiduser"_qs})
            QDir(toolHome() + folder).removeRecursively();
    }

    void sizesFromDocker_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        // Units count in thousands, not in 1024s, and the share in brackets is passed over: 2.5GB
        // gives 2,500,000,000.
        QTest::newRow("with share") << u"2.5GB (45%)"_qs << qint64(2'500'000'000);
        QTest::newRow("kB") << u"512.3kB"_qs << qint64(512'300);
        QTest::newRow("space") << u"1.2 MB"_qs << qint64(1'200'000);
        QTest::newRow("spaced kB") << u"1.5 kB"_qs << qint64(1'500);
        QTest::newRow("zero") << u"0B"_qs << qint64(0);
        QTest::newRow("bytes") << u"7B"_qs << qint64(7);
        // The -1 stands for "no value", which keeps unreadable text apart from a real size of 0.
        QTest::newRow("unreadable") << u"N/A"_qs << qint64(-1);
        QTest::newRow("two dots") << u"..GB"_qs << qint64(-1);
    }
    void sizesFromDocker()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QCOMPARE(DockerOffers::parseDockerSize(text).value_or(-1), bytes);
    }

    void dockerCleanupEstimate()
    {
        const QString df =
            uR"json({"Type":"Images","TotalCount":"5","Active":"1","Size":"2GB","Reclaimable":"1GB (50%)"}
not json
{"Type":"Containers","TotalCount":"3","Active":"1","Size":"10MB","Reclaimable":"10MB"}
{"Type":"Local Volumes","TotalCount":"4","Active":"1","Size":"1GB","Reclaimable":"0B"}
)json"_qs;
        const QMap<QString, DockerOffers::Row> rows = DockerOffers::parseDockerRows(df);
        // The line that is not JSON is skipped and the three rows around it still count.
        QCOMPARE(rows.size(), 3);
        // Containers add their reclaimable 10 MB. Images add their full 2 GB less the 432 MB of
        // the image named as kept, not the 1 GB docker calls reclaimable: 1,578,000,000 in all.
        // The line with too few columns is ignored.
        QCOMPARE(DockerOffers::cleanupBytes(rows, u"web:latest\tabc\t432MB\nbad\tline\n"_qs, {u"web:latest"_qs}),
                 qint64(10'000'000 + 2'000'000'000 - 432'000'000));
        // The kept image may also be named by its ID, the second column.
        QCOMPARE(DockerOffers::cleanupBytes(rows, u"web:latest\tabc\t432MB\n"_qs, {u"abc"_qs}),
                 qint64(10'000'000 + 2'000'000'000 - 432'000'000));
        // A kept image larger than the total of 2 GB brings the image part down to 0, not below
        // it, so the containers' 10 MB remain.
        QCOMPARE(DockerOffers::cleanupBytes(rows, u"web:latest\tabc\t9GB\n"_qs, {u"abc"_qs}), qint64(10'000'000));
        QCOMPARE(DockerOffers::cleanupBytes(rows, u"web:latest\tabc\t432MB\n"_qs, {}), qint64(2'010'000'000));

        // The fake gives this same text whatever it is asked, so each later docker call of the
        // finders reads it too.
        m_tools->addFake(u"docker"_qs, df);
        const std::vector<DiskOffer> offers = DockerOffers::dockerCleanup();
        QCOMPARE(offers.size(), std::size_t(1));
        QCOMPARE(offers.front().key, u"default"_qs);
        // Three containers less the one active leave 2 stopped.
        QVERIFY2(offers.front().detail.startsWith(u"Docker \u00B7 2 stopped containers \u00B7 "_qs),
                 qPrintable(offers.front().detail));
        QVERIFY(offers.front().detail.contains(u"4 volumes stay"_qs));
        QCOMPARE(m_tools->calls(u"docker"_qs).first(), u"--context default system df --format {{json .}}"_qs);
        const std::vector<DiskOffer> images = DockerOffers::dockerImages();
        QCOMPARE(images.size(), std::size_t(1));
        // Here the figure is the images' own reclaimable 1 GB, and 5 images less 1 active give the
        // 4 in the detail.
        QCOMPARE(images.front().bytes, qint64(1'000'000'000));
        QVERIFY(images.front().detail.startsWith(u"Docker \u00B7 4 of 5 images"_qs));
    }

    void dockerNothingWorthOffering()
    {
        // Each row falls short in its own way: the one container is active and has no sizes, the
        // build cache is 99,999,999 bytes, one short of 100 MB, and both images are in use.
        m_tools->addFake(u"docker"_qs, uR"json({"Type":"Containers","TotalCount":"1","Active":"1"}
{"Type":"Build Cache","TotalCount":"1","Active":"0","Size":"99.999999MB","Reclaimable":"99.999999MB"}
{"Type":"Images","TotalCount":"2","Active":"2","Size":"5GB","Reclaimable":"0B"})json"_qs);
        QVERIFY(DockerOffers::dockerCleanup().empty());
        QVERIFY(DockerOffers::dockerImages().empty());
        // A docker that fails gives no offers, just as one with nothing to clean up.
        m_tools->addFake(u"docker"_qs, QString(), 1);
        QVERIFY(DockerOffers::dockerCleanup().empty());
        // While this second folder lives, the tool path leads to a folder without docker. It ends
        // before cleanup() drops m_tools, so the variable is handed back in the reverse order of
        // its setting.
        const test::ToolFolder withoutDocker;
        QVERIFY(DockerOffers::dockerCleanup().empty());
        QVERIFY(!DockerOffers::localDocker());
    }

    void keptNodeVersions()
    {
        const QStringList installed{u"v16.20.2"_qs, u"v18.17.0"_qs, u"v18.19.1"_qs, u"v20.11.0"_qs, u"v21.0.0"_qs};
        // v21.0.0 stays as the newest installed. "18" keeps the highest version it fits, v18.19.1
        // and not v18.17.0, and "20.11" keeps v20.11.0 despite its line feed. Nothing asks for
        // v16.20.2.
        QCOMPARE(ToolOffers::keptNodeVersions(installed, {u"18"_qs, u"20.11\n"_qs}),
                 (QSet<QString>{u"v21.0.0"_qs, u"v18.19.1"_qs, u"v20.11.0"_qs}));
        // Versions compare by number: as text, v9.11.2 would come after v10.0.0 and be kept in its
        // place.
        QCOMPARE(ToolOffers::keptNodeVersions({u"v9.11.2"_qs, u"v10.0.0"_qs}, {}), QSet<QString>{u"v10.0.0"_qs});
        QCOMPARE(ToolOffers::keptNodeVersions({u"v1.0.0"_qs, u"v18.0.0"_qs}, {u"1"_qs, u"lts/iron"_qs}),
                 (QSet<QString>{u"v1.0.0"_qs, u"v18.0.0"_qs}));
    }

    void nodeVersionsOfNvm()
    {
        for (const QString& version : {u"v16.20.2"_qs, u"v18.17.0"_qs, u"v18.19.1"_qs, u"v20.11.0"_qs, u"v21.0.0"_qs})
            test::writeFile(toolHome() + u"/.nvm/versions/node/"_qs + version + u"/bin/node"_qs, "x");
        // The default alias keeps v18.19.1 and the project's .nvmrc keeps v20.11.0; v21.0.0 stays
        // as the newest. The other two are offered.
        test::writeFile(toolHome() + u"/.nvm/alias/default"_qs, "18\n");
        test::writeFile(toolHome() + u"/work/site/.nvmrc"_qs, "20.11\n");
        QStringList offered = titlesOf(ToolOffers::nodeVersions({toolHome() + u"/work"_qs}, toolHome()));
        // Sorted so that the comparison does not depend on the finder's order.
        offered.sort();
        QCOMPARE(offered, (QStringList{u"Node v16.20.2"_qs, u"Node v18.17.0"_qs}));
        // An alias that names no version number leaves open which version it means, so nothing is
        // offered, not even v16.20.2.
        test::writeFile(toolHome() + u"/.nvm/alias/default"_qs, "lts/*\n");
        QVERIFY(ToolOffers::nodeVersions({toolHome() + u"/work"_qs}, toolHome()).empty());
    }

    void androidImagesNoDeviceUses()
    {
        const QString images = toolHome() + u"/Android/Sdk/system-images/android-34"_qs;
        test::writeFile(images + u"/google_apis/x86_64/system.img"_qs, "x");
        test::writeFile(images + u"/google_apis/arm64-v8a/system.img"_qs, "x");
        // A plain file where the architecture folders lie must not turn up as an image.
        test::writeFile(images + u"/google_apis/.hidden"_qs, "x");
        // The device names its image relative to the SDK folder and with a slash at the end; it
        // still has to match the x86_64 folder, which leaves arm64-v8a to offer.
        test::writeFile(toolHome() + u"/.android/avd/Pixel.avd/config.ini"_qs,
                        "hw.lcd=1\nimage.sysdir.1=system-images/android-34/google_apis/x86_64/\n");
        QCOMPARE(titlesOf(ToolOffers::androidImages(toolHome())), QStringList{u"android-34/google_apis/arm64-v8a"_qs});
    }

    void androidImagesNamedByDevicesElsewhereStay_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("config");
        const QString home = toolHome();
        // ANDROID_AVD_HOME is the device folder itself, while ANDROID_USER_HOME is its parent,
        // with the devices in avd/ below it.
        QTest::newRow("ANDROID_AVD_HOME")
            << u"ANDROID_AVD_HOME"_qs << home + u"/avds"_qs << home + u"/avds/Pixel.avd/config.ini"_qs;
        QTest::newRow("ANDROID_USER_HOME") << u"ANDROID_USER_HOME"_qs << home + u"/androiduser"_qs
                                           << home + u"/androiduser/avd/Pixel.avd/config.ini"_qs;
        // The device's "NAME.ini" points at a folder outside the device folder.
        QTest::newRow("device folder elsewhere")
            << u"ANDROID_AVD_HOME"_qs << home + u"/avds"_qs << home + u"/work/devices/Pixel.avd/config.ini"_qs;
    }
    void androidImagesNamedByDevicesElsewhereStay()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QString, config);
        // Needs a name: an unnamed object would be destroyed at the end of this statement, before
        // the finder runs.
        const test::ScopedVariable set(qPrintable(variable), value.toUtf8());
        const QString images = toolHome() + u"/Android/Sdk/system-images/android-34/google_apis"_qs;
        test::writeFile(images + u"/x86_64/system.img"_qs, "x");
        test::writeFile(images + u"/arm64-v8a/system.img"_qs, "x");
        // The blanks around the equals sign are deliberate: the other tests write the line without
        // them, and both forms have to be read.
        test::writeFile(config, "image.sysdir.1 = system-images/android-34/google_apis/x86_64/\n");
        // The .ini lies in the device folder, and its path leads to the .avd folder that holds the
        // configuration. Without following it the finder would see no device.
        if (config.contains(u"/work/devices/"_qs))
            test::writeFile(toolHome() + u"/avds/Pixel.ini"_qs,
                            "avd.ini.encoding=UTF-8\npath=" + QFileInfo(config).absolutePath().toUtf8() + "\n");
        // A device that was missed would show here as a second title, the x86_64 image.
        QCOMPARE(titlesOf(ToolOffers::androidImages(toolHome())), QStringList{u"android-34/google_apis/arm64-v8a"_qs});
    }

    void androidImageRecheckSeesANewDevice()
    {
        const QString image = toolHome() + u"/Android/Sdk/system-images/android-35/default/x86_64"_qs;
        test::writeFile(image + u"/system.img"_qs, "x");
        const std::vector<DiskOffer> offers = ToolOffers::androidImages(toolHome());
        QCOMPARE(offers.size(), std::size_t(1));
        OfferRecheck::Context context;
        context.home = toolHome();
        // No value means the offer still holds; a text is the reason to keep the image.
        QCOMPARE(OfferRecheck::recheck(offers.front(), context), std::nullopt);
        // A device made after the scan names the image: the removal keeps it.
        test::writeFile(toolHome() + u"/.android/avd/Tablet.avd/config.ini"_qs,
                        "image.sysdir.1=system-images/android-35/default/x86_64/\n");
        // The offer is the one from before the device existed, so the recheck has to read the
        // devices again and not rely on what the scan saw.
        QCOMPARE(OfferRecheck::recheck(offers.front(), context), std::optional(u"an Android device uses it now"_qs));
    }

    void brewDryRun()
    {
        QCOMPARE(ToolOffers::parseBrewFree(u"This operation would free approximately 1.5GB of disk space."_qs),
                 std::optional(qint64(1'500'000'000)));
        QCOMPARE(ToolOffers::parseBrewFree(u"free approximately 12KB"_qs), std::optional(qint64(12'000)));
        QCOMPARE(ToolOffers::parseBrewFree(u"free approximately 3B"_qs), std::optional(qint64(3)));
        // Text without the phrase gives no value, which is not the same as 0 bytes.
        QCOMPARE(ToolOffers::parseBrewFree(u"nothing to do"_qs), std::nullopt);
        // The figure stands on the second line, so the whole output has to be searched.
        m_tools->addFake(u"brew"_qs,
                         u"Would remove: x\nThis operation would free approximately 350.3MB of disk space.\n"_qs);
        const std::vector<DiskOffer> offers = ToolOffers::brewCleanup();
        QCOMPARE(offers.size(), std::size_t(1));
        QCOMPARE(offers.front().bytes, qint64(350'300'000));
        // Finding the offer runs brew once, as a dry run that removes nothing.
        QCOMPARE(m_tools->calls(u"brew"_qs), QStringList{u"cleanup -n"_qs});
    }

    void ollamaManifests()
    {
        const QDateTime now = fixtureNow();
        const QString manifests = toolHome() + u"/.ollama/models/manifests"_qs;
        // The path below manifests is host, namespace, model and tag. The size is the
        // configuration plus the layers: 500 + 1000 + 2000 = 3500.
        test::writeFile(manifests + u"/registry.ollama.ai/library/llama3/latest"_qs,
                        R"({"config":{"size":500},"layers":[{"size":1000},{"size":2000}]})");
        test::writeFile(manifests + u"/example.com/team/coder/7b"_qs, R"({"config":{"size":1}})");
        // This file lies one level too high to have a tag, so it must give no offer.
        test::writeFile(manifests + u"/registry.ollama.ai/library/stray"_qs, "{}");
        // 2,592,000 seconds are exactly 30 days, which still counts as in use; one second more, as
        // for the next model, moves it to the other tier.
        test::stampFile(manifests + u"/registry.ollama.ai/library/llama3/latest"_qs, now.addSecs(-2'592'000));
        test::stampFile(manifests + u"/example.com/team/coder/7b"_qs, now.addSecs(-2'592'001));
        std::vector<DiskOffer> offers = ModelOffers::ollamaModels(now, toolHome());
        // Fixes the order for the indexes below: "example.com" sorts before "llama3".
        std::sort(offers.begin(), offers.end(),
                  [](const DiskOffer& a, const DiskOffer& b) { return a.title < b.title; });
        // The title leaves out the default host and its library namespace, but names another host
        // in full.
        QCOMPARE(titlesOf(offers), (QStringList{u"example.com/team/coder:7b"_qs, u"llama3:latest"_qs}));
        QCOMPARE(offers[1].bytes, qint64(3500));
        QCOMPARE(offers[0].tier, DevSpace::Tier::wahrscheinlich);
        QCOMPARE(offers[1].tier, DevSpace::Tier::inGebrauch);
    }

    void codexArchiveGathersOldFiles()
    {
        const QDateTime now = fixtureNow();
        const QString archive = toolHome() + u"/.codex/archived_sessions"_qs;
        // Five files one day short of the limit against three beyond it: the differing numbers
        // show which group was counted.
        for (int i = 0; i < 5; ++i) {
            test::writeFile(archive + u"/new-%1.jsonl"_qs.arg(i), "{}");
            test::stampFile(archive + u"/new-%1.jsonl"_qs.arg(i), now.addDays(-29));
        }
        for (int i = 0; i < 3; ++i) {
            // The old files lie in a subfolder, so the search has to go below the archive's top
            // level.
            test::writeFile(archive + u"/2025/old-%1.jsonl"_qs.arg(i), "{}");
            test::stampFile(archive + u"/2025/old-%1.jsonl"_qs.arg(i), now.addDays(-40));
        }
        const std::vector<DiskOffer> offers = ModelOffers::codexArchive(now, toolHome());
        QCOMPARE(offers.size(), std::size_t(1));
        // The three files come as one offer that lists them, not as three offers.
        QCOMPARE(offers.front().files.size(), 3);
        QVERIFY(offers.front().detail.startsWith(u"3 older than 30 days"_qs));
    }

    void cacheCandidates()
    {
        test::writeFile(toolHome() + u"/.cache/some-app/x"_qs, "x");
        test::writeFile(toolHome() + u"/.cache/ms-playwright/x"_qs, "x");
        test::writeFile(toolHome() + u"/.cache/pip/x"_qs, "x");
        test::writeFile(toolHome() + u"/.cache/.hidden/x"_qs, "x");
        test::writeFile(toolHome() + u"/.cache/Wibbelt/x"_qs, "x");
        // 27.0.12077973 is the newest and stays. 9.0 catches a comparison as text, which would
        // rank it above both others. A folder named "notes" has no version to compare.
        for (const QString& version : {u"25.2.9519653"_qs, u"9.0"_qs, u"27.0.12077973"_qs, u"notes"_qs})
            test::writeFile(toolHome() + u"/Android/Sdk/ndk/"_qs + version + u"/x"_qs, "x");
        QStringList titles;
        for (const ToolOffers::CacheCandidate& candidate : ToolOffers::comesBackFolders(toolHome()))
            titles.append(candidate.title);
        // Checks single titles and not the whole list, since the finder may name other folders
        // too.
        QVERIFY(titles.contains(u"App Cache: some-app"_qs));
        QVERIFY(titles.contains(u"Android NDK 9.0"_qs));
        QVERIFY(titles.contains(u"Android NDK 25.2.9519653"_qs));
        QVERIFY(!titles.contains(u"Android NDK 27.0.12077973"_qs));
        QVERIFY(!titles.contains(u"App Cache: ms-playwright"_qs));
        QVERIFY(!titles.contains(u"App Cache: pip"_qs));
        QVERIFY(!titles.contains(u"App Cache: .hidden"_qs));
        QVERIFY(!titles.contains(u"App Cache: Wibbelt"_qs));
        QVERIFY(ToolOffers::comesBackAllowed(toolHome() + u"/.cache/some-app"_qs, toolHome()));
        // The path leads to the same folder as the allowed one above, but the detour through ".."
        // is refused.
        QVERIFY(!ToolOffers::comesBackAllowed(toolHome() + u"/.cache/pip/../some-app"_qs, toolHome()));
        // Small caches are listed but not offered.
        QVERIFY(ToolOffers::comesBack(toolHome(), fixtureNow()).empty());
    }
};

TAVRIN_TEST(ToolOffersTest)
#include "ToolOffersTest.moc"
