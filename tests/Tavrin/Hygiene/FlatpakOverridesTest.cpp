/*
 * Checks how Flatpak override files become grants and how a single grant is taken back out of such
 * a file. Parsing is tested on bytes in memory, reading on a folder with one file per app, and
 * revoking on a file that is compared byte for byte afterwards. The folder tests build their paths
 * with userFolder below a temporary home, so the user's own overrides are not touched. Parsing and
 * revoking have to agree: a value that gives no grant, such as a negation, is also nothing to
 * revoke.
 */
#include "Tavrin/Hygiene/FlatpakOverrides.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// Sorted, so the rows need not follow the order in which parse finds the grants. Duplicates are
// kept, which lets a row notice a service that is granted twice.
QStringList overrideServices(const std::vector<Freigaben::Grant>& grants)
{
    QStringList services;
    for (const Freigaben::Grant& grant : grants)
        services << grant.service;
    services.sort();
    return services;
}

} // namespace

class FlatpakOverridesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("services");
        // The ":ro" suffix makes no difference: reading the whole home already counts as access to
        // all files.
        QTest::newRow("the home, read only")
            << QByteArray("[Context]\nfilesystems=home:ro;\n") << QStringList{u"kTCCServiceSystemPolicyAllFiles"_qs};
        QTest::newRow("host and home are one grant")
            << QByteArray("[Context]\nfilesystems=host;home;\n") << QStringList{u"kTCCServiceSystemPolicyAllFiles"_qs};
        QTest::newRow("a negation takes away") << QByteArray("[Context]\nfilesystems=!home;!host;\n") << QStringList{};
        // Eight values give six grants. The expected names stand in alphabetical order because
        // overrideServices sorts what it collects.
        QTest::newRow("folders, devices and sockets")
            << QByteArray("[Context]\nshared=network;\nsockets=x11;pulseaudio;\ndevices=all;\n"
                          "filesystems=xdg-download;xdg-documents:create;/media;~/Notes;\n")
            << QStringList{u"kTCCServiceCamera"_qs,
                           u"kTCCServiceListenEvent"_qs,
                           u"kTCCServiceMicrophone"_qs,
                           u"kTCCServiceSystemPolicyDocumentsFolder"_qs,
                           u"kTCCServiceSystemPolicyDownloadsFolder"_qs,
                           u"kTCCServiceSystemPolicyRemovableVolumes"_qs};
        // The key and value would be a grant below [Context]; the group alone decides that they
        // are none.
        QTest::newRow("only the context group counts")
            << QByteArray("[Environment]\nfilesystems=home\n[Session Bus Policy]\norg.example.Bus=talk\n")
            << QStringList{};
        QTest::newRow("a single device is no camera") << QByteArray("[Context]\ndevices=dri;\n") << QStringList{};
        QTest::newRow("no file") << QByteArray() << QStringList{};
    }
    void parse()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, services);
        const std::vector<Freigaben::Grant> grants = FlatpakOverrides::parse(u"org.example.Chat"_qs, file, true);
        QCOMPARE(overrideServices(grants), services);
        // The client is the id handed to parse, since the file's contents do not name the app. The
        // true passed as the last argument is expected back in system.
        for (const Freigaben::Grant& grant : grants) {
            QCOMPARE(grant.client, u"org.example.Chat"_qs);
            QVERIFY(grant.system);
            QVERIFY(!grant.isPath);
        }
    }

    // One file per app, named by its id; what every app gets is no app's own.
    void aFolderOfOverridesIsRead()
    {
        QTemporaryDir home;
        const QString folder = FlatpakOverrides::userFolder(home.path());
        // A folder that does not exist gives nullopt, which a caller can tell from an empty list
        // of grants.
        QCOMPARE(FlatpakOverrides::read(folder, false), std::nullopt);
        test::writeFile(folder + u"/org.example.Chat"_qs, "[Context]\ndevices=all;\n");
        test::writeFile(folder + u"/org.example.Notes"_qs, "[Context]\nfilesystems=home;\n");
        test::writeFile(folder + u"/global"_qs, "[Context]\nfilesystems=host;\n");
        const std::optional<std::vector<Freigaben::Grant>> grants = FlatpakOverrides::read(folder, false);
        QVERIFY(grants);
        QStringList seen;
        for (const Freigaben::Grant& grant : *grants)
            seen << grant.client + u':' + grant.service;
        // Compared without sorting, so the order of the apps counts here too. If "global" were
        // read, its filesystems=host would add a third entry.
        QCOMPARE(seen,
                 (QStringList{u"org.example.Chat:kTCCServiceCamera"_qs,
                              u"org.example.Notes:kTCCServiceSystemPolicyAllFiles"_qs}));
    }

    // Taking a grant back edits only the values that give it; every other line keeps its bytes.
    void revokeTakesOutWhatGrants_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("taken");
        const QByteArray others = "[Session Bus Policy]\norg.example.Bus=talk\n";
        QTest::newRow("the camera, beside another device")
            << u"kTCCServiceCamera"_qs << QByteArray("[Context]\ndevices=dri;all;\nsockets=pulseaudio;\n" + others)
            << QByteArray("[Context]\ndevices=dri;\nsockets=pulseaudio;\n" + others) << true;
        // Once its only value is gone the whole line goes, rather than staying behind as an empty
        // "sockets=".
        QTest::newRow("the microphone, the line's only value")
            << u"kTCCServiceMicrophone"_qs << QByteArray("[Context]\nsockets=pulseaudio;\ndevices=all;\n")
            << QByteArray("[Context]\ndevices=all;\n") << true;
        // Both home:ro and host have to go in one call, because either one alone still gives the
        // grant. The folder between them is not part of it and stays.
        QTest::newRow("the home, however it is named")
            << u"kTCCServiceSystemPolicyAllFiles"_qs << QByteArray("[Context]\nfilesystems=home:ro;~/Notes;host;\n")
            << QByteArray("[Context]\nfilesystems=~/Notes;\n") << true;
        QTest::newRow("a negation is no grant") << u"kTCCServiceCamera"_qs << QByteArray("[Context]\ndevices=!all;\n")
                                                << QByteArray("[Context]\ndevices=!all;\n") << false;
        QTest::newRow("another group's key is left")
            << u"kTCCServiceCamera"_qs << QByteArray("[Environment]\ndevices=all;\n")
            << QByteArray("[Environment]\ndevices=all;\n") << false;
    }
    void revokeTakesOutWhatGrants()
    {
        QFETCH(QString, service);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(bool, taken);
        QTemporaryDir home;
        const QString file = FlatpakOverrides::userFolder(home.path()) + u"/org.example.Chat"_qs;
        test::writeFile(file, before);
        // The return value says whether anything was taken out; where it is false, the file has to
        // hold the same bytes as before.
        QCOMPARE(FlatpakOverrides::revoke(file, u"org.example.Chat"_qs, service), taken);
        QCOMPARE(test::readFile(file), after);
    }

    // A link in the override folder is not followed: its target stays as it was.
    void revokeLeavesALinkAlone()
    {
        QTemporaryDir home;
        const QString target = home.filePath(u"elsewhere"_qs);
        test::writeFile(target, "[Context]\ndevices=all;\n");
        const QString file = FlatpakOverrides::userFolder(home.path()) + u"/org.example.Chat"_qs;
        // QFile::link does not create missing folders, so the override folder has to exist first.
        QVERIFY(QDir().mkpath(FlatpakOverrides::userFolder(home.path())));
        QVERIFY(QFile::link(target, file));
        QVERIFY(!FlatpakOverrides::revoke(file, u"org.example.Chat"_qs, u"kTCCServiceCamera"_qs));
        QCOMPARE(test::readFile(target), QByteArray("[Context]\ndevices=all;\n"));
        // Checked besides the target's bytes: writing a new file in the link's place would leave
        // the target as it was and still lose the link.
        QVERIFY(QFileInfo(file).isSymLink());
    }
};

TAVRIN_TEST(FlatpakOverridesTest)
#include "FlatpakOverridesTest.moc"
