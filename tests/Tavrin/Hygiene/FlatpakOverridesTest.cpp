#include "Tavrin/Hygiene/FlatpakOverrides.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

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
        QTest::newRow("the home, read only")
            << QByteArray("[Context]\nfilesystems=home:ro;\n") << QStringList{u"kTCCServiceSystemPolicyAllFiles"_qs};
        QTest::newRow("host and home are one grant")
            << QByteArray("[Context]\nfilesystems=host;home;\n") << QStringList{u"kTCCServiceSystemPolicyAllFiles"_qs};
        QTest::newRow("a negation takes away") << QByteArray("[Context]\nfilesystems=!home;!host;\n") << QStringList{};
        QTest::newRow("folders, devices and sockets")
            << QByteArray("[Context]\nshared=network;\nsockets=x11;pulseaudio;\ndevices=all;\n"
                          "filesystems=xdg-download;xdg-documents:create;/media;~/Notes;\n")
            << QStringList{u"kTCCServiceCamera"_qs,
                           u"kTCCServiceListenEvent"_qs,
                           u"kTCCServiceMicrophone"_qs,
                           u"kTCCServiceSystemPolicyDocumentsFolder"_qs,
                           u"kTCCServiceSystemPolicyDownloadsFolder"_qs,
                           u"kTCCServiceSystemPolicyRemovableVolumes"_qs};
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
        QCOMPARE(FlatpakOverrides::read(folder, false), std::nullopt);
        test::writeFile(folder + u"/org.example.Chat"_qs, "[Context]\ndevices=all;\n");
        test::writeFile(folder + u"/org.example.Notes"_qs, "[Context]\nfilesystems=home;\n");
        test::writeFile(folder + u"/global"_qs, "[Context]\nfilesystems=host;\n");
        const std::optional<std::vector<Freigaben::Grant>> grants = FlatpakOverrides::read(folder, false);
        QVERIFY(grants);
        QStringList seen;
        for (const Freigaben::Grant& grant : *grants)
            seen << grant.client + u':' + grant.service;
        QCOMPARE(seen,
                 (QStringList{u"org.example.Chat:kTCCServiceCamera"_qs,
                              u"org.example.Notes:kTCCServiceSystemPolicyAllFiles"_qs}));
    }
};

TAVRIN_TEST(FlatpakOverridesTest)
#include "FlatpakOverridesTest.moc"
