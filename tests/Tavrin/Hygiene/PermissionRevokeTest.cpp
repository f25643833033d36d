/*
 * Checks that a revoke edits the user's own Flatpak override and reports whatever it could not
 * take back. Each test writes override files into temporary folders, reads them as the grants of
 * an App and hands that App to the revoke. The outcome is judged twice: by the returned list,
 * which names the services that were kept, and by the exact bytes left in the files.
 */
#include "Tavrin/Hygiene/PermissionRevoke.h"

#include "Tavrin/Hygiene/FlatpakOverrides.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using Freigaben::App;
using Freigaben::Grant;

// Each permission is taken back where it lives; what lives where this program may not write
// is reported as kept, and its file stays as it was.
class PermissionRevokeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachGrantGoesWhereItLives()
    {
        QTemporaryDir home;
        QTemporaryDir machine;
        const QString user = FlatpakOverrides::userFolder(home.path()) + u"/org.example.Chat"_qs;
        const QString system = machine.filePath(u"org.example.Chat"_qs);
        test::writeFile(user, "[Context]\nsockets=pulseaudio;wayland;\ndevices=all;\n");
        test::writeFile(system, "[Context]\nfilesystems=home;\n");
        App app{.client = u"org.example.Chat"_qs, .name = u"Chat"_qs, .origin = App::Origin::programme};
        for (const std::vector<Grant>& read :
             {*FlatpakOverrides::read(FlatpakOverrides::userFolder(home.path()), false),
              *FlatpakOverrides::read(machine.path(), true)})
            app.grants.insert(app.grants.end(), read.begin(), read.end());
        // This grant comes from neither override file, so there is no line to edit for it and it
        // has to come back as kept.
        app.grants.push_back({.service = u"kTCCServiceScreenCapture"_qs, .client = app.client});

        // Microphone and camera come from pulseaudio and devices=all in the user's file, all files
        // from filesystems=home in the machine's. The kept ones are expected in the order asked
        // for here.
        const QStringList services{u"kTCCServiceMicrophone"_qs, u"kTCCServiceSystemPolicyAllFiles"_qs,
                                   u"kTCCServiceScreenCapture"_qs, u"kTCCServiceCamera"_qs};
        QCOMPARE(PermissionRevoke::revoke(app, services),
                 (QStringList{u"kTCCServiceSystemPolicyAllFiles"_qs, u"kTCCServiceScreenCapture"_qs}));
        // Only pulseaudio leaves the sockets list; the devices line goes altogether, since all was
        // its one value.
        QCOMPARE(test::readFile(user), QByteArray("[Context]\nsockets=wayland;\n"));
        QCOMPARE(test::readFile(system), QByteArray("[Context]\nfilesystems=home;\n"));
        QVERIFY(PermissionRevoke::onlyElsewhere(app, {u"kTCCServiceSystemPolicyAllFiles"_qs}));
        QVERIFY(!PermissionRevoke::onlyElsewhere(app, {u"kTCCServiceCamera"_qs}));
    }

    // The machine's own apps and option-like ids are never touched.
    void refusedAppsKeepTheirOverride()
    {
        QTemporaryDir home;
        const QString user = FlatpakOverrides::userFolder(home.path()) + u"/-org.example.Chat"_qs;
        test::writeFile(user, "[Context]\ndevices=all;\n");
        App app{.client = u"-org.example.Chat"_qs, .name = u"Chat"_qs, .origin = App::Origin::programme};
        app.grants = *FlatpakOverrides::read(FlatpakOverrides::userFolder(home.path()), false);
        // The grant must have been read, or the refusal below would pass merely because there was
        // nothing to revoke.
        QCOMPARE(app.grants.size(), size_t(1));
        QCOMPARE(PermissionRevoke::revoke(app, {u"kTCCServiceCamera"_qs}), QStringList{u"kTCCServiceCamera"_qs});
        QCOMPARE(test::readFile(user), QByteArray("[Context]\ndevices=all;\n"));
    }
};

TAVRIN_TEST(PermissionRevokeTest)
#include "PermissionRevokeTest.moc"
