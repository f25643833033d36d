/*
 * Follows a settings link from its address to a started program: placeOf turns the address into a
 * place, opening picks a program and its arguments for that place, and XdgDesktopOpener starts it.
 * The programs are small scripts written into folders under the test home, so the outcome does not
 * depend on what the machine has installed. The first two steps are checked by tables, the third
 * by reading the arguments that the started script wrote down. The last test covers the words
 * shown when no program fits.
 */
#include "Tavrin/Platform/DesktopSettings.h"

#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/StandInScript.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using DesktopSettings::Opening;
using DesktopSettings::Place;

namespace {

// A folder of fake programs by those names, each recording its arguments in `<name>.args`.
QString toolFolder(const QString& name, const QStringList& programs)
{
    const QString folder = test::homeDir() + u"/settings-bin/"_qs + name;
    // Programs and recorded arguments of an earlier call with the same name must go first, or a
    // later check would find them.
    QDir(folder).removeRecursively();
    // The folder is made again even for an empty program list, so "nothing installed" means an
    // existing folder with nothing in it.
    QDir().mkpath(folder);
    for (const QString& program : programs) {
        // Inside the script $0 is its own path, so the record lands beside it. Each argument gets
        // a line of its own, so a single argument "camera" is stored as "camera" and a newline.
        test::writeStandIn(folder + u'/' + program, "printf '%s\\n' \"$@\" | record \"$0.args\"\n");
    }
    return folder;
}

} // namespace

// Lets places and optional places be used as table columns, which store their cells in QVariant.
Q_DECLARE_METATYPE(tavrin::DesktopSettings::Place)
Q_DECLARE_METATYPE(std::optional<tavrin::DesktopSettings::Place>)

// The settings places the program links to, found in this desktop's own settings programs, and
// the program's own words where none fits.
class DesktopSettingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theAddressNamesItsPlace_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<std::optional<Place>>("place");
        // Ends at the question mark, so that the rows below differ only in the query they append.
        const QString privacy = u"x-apple.systempreferences:com.apple.preference.security?"_qs;
        QTest::newRow("firewall") << u"x-apple.systempreferences:com.apple.Network-Settings.extension?Firewall"_qs
                                  << std::optional(Place::firewall);
        QTest::newRow("disk encryption")
            << u"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?FileVault"_qs
            << std::optional(Place::diskEncryption);
        // The same address as in the row above but without its query: the query alone decides
        // between disk encryption and system protection.
        QTest::newRow("system protection")
            << u"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension"_qs
            << std::optional(Place::systemProtection);
        QTest::newRow("camera") << privacy + u"Privacy_Camera"_qs << std::optional(Place::camera);
        QTest::newRow("microphone") << privacy + u"Privacy_Microphone"_qs << std::optional(Place::microphone);
        QTest::newRow("full disk access") << privacy + u"Privacy_AllFiles"_qs << std::optional(Place::appPermissions);
        QTest::newRow("screen recording")
            << privacy + u"Privacy_ScreenCapture"_qs << std::optional(Place::appPermissions);
        // The general privacy page leads to the app permissions, as do the full disk access and
        // screen recording pages.
        QTest::newRow("privacy at large") << privacy + u"Privacy"_qs << std::optional(Place::appPermissions);
        // The word Firewall in the query is not enough. The rest of the address has to be that of
        // a settings page too.
        QTest::newRow("a web address") << u"https://example.com/?Firewall"_qs << std::optional<Place>();
        QTest::newRow("a file") << u"file:///etc/ufw/ufw.conf"_qs << std::optional<Place>();
    }
    void theAddressNamesItsPlace()
    {
        QFETCH(QString, address);
        QFETCH(std::optional<Place>, place);
        QCOMPARE(DesktopSettings::placeOf(QUrl(address)), place);
    }

    // Which program opens a place, from the programs a machine has and the desktop in use.
    void theDesktopsOwnSettingsOpenIt_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("program"); // empty: none fits
        QTest::addColumn<QStringList>("arguments");
        // With both settings programs present, only the desktop name can decide between them.
        const QStringList both{u"gnome-control-center"_qs, u"systemsettings"_qs};
        QTest::newRow("GNOME camera") << Place::camera << both << u"GNOME"_qs << u"gnome-control-center"_qs
                                      << QStringList{u"camera"_qs};
        // The desktop name may be a list separated by colons, and GNOME has to be recognised
        // inside it.
        QTest::newRow("GNOME microphone") << Place::microphone << both << u"ubuntu:GNOME"_qs
                                          << u"gnome-control-center"_qs << QStringList{u"microphone"_qs};
        QTest::newRow("GNOME app permissions") << Place::appPermissions << both << u"GNOME"_qs
                                               << u"gnome-control-center"_qs << QStringList{u"applications"_qs};
        QTest::newRow("GNOME device security") << Place::systemProtection << both << u"GNOME"_qs
                                               << u"gnome-control-center"_qs << QStringList{u"firmware-security"_qs};
        QTest::newRow("KDE first on KDE")
            << Place::camera << both << u"KDE"_qs << u"systemsettings"_qs << QStringList{u"kcm_flatpak"_qs};
        // gufw is installed here as well, so the row shows that the desktop's own firewall page
        // goes before it.
        QTest::newRow("KDE firewall") << Place::firewall << QStringList{u"systemsettings"_qs, u"gufw"_qs} << u"KDE"_qs
                                      << u"systemsettings"_qs << QStringList{u"kcm_firewall"_qs};
        QTest::newRow("Plasma 5's name") << Place::appPermissions << QStringList{u"systemsettings5"_qs} << u"KDE"_qs
                                         << u"systemsettings5"_qs << QStringList{u"kcm_flatpak"_qs};
        QTest::newRow("the other desktop's settings where the own are missing")
            << Place::camera << QStringList{u"systemsettings"_qs} << u"GNOME"_qs << u"systemsettings"_qs
            << QStringList{u"kcm_flatpak"_qs};
        // The GNOME settings are installed but are passed over for the firewall. gufw is started
        // without arguments, since it has no page to be told.
        QTest::newRow("GNOME firewall through ufw's front end")
            << Place::firewall << QStringList{u"gnome-control-center"_qs, u"gufw"_qs} << u"GNOME"_qs << u"gufw"_qs
            << QStringList();
        // The same machine without gufw: an installed settings program that has no page for the
        // place counts as no match, and it is not opened at some other page.
        QTest::newRow("GNOME has no firewall panel")
            << Place::firewall << QStringList{u"gnome-control-center"_qs} << u"GNOME"_qs << QString() << QStringList();
        QTest::newRow("disks") << Place::diskEncryption << QStringList{u"gnome-control-center"_qs, u"gnome-disks"_qs}
                               << u"GNOME"_qs << u"gnome-disks"_qs << QStringList();
        QTest::newRow("KDE has no device security")
            << Place::systemProtection << QStringList{u"systemsettings"_qs} << u"KDE"_qs << QString() << QStringList();
        QTest::newRow("nothing installed")
            << Place::camera << QStringList() << u"GNOME"_qs << QString() << QStringList();
    }
    void theDesktopsOwnSettingsOpenIt()
    {
        QFETCH(Place, place);
        QFETCH(QStringList, installed);
        QFETCH(QString, desktop);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        // Every row reuses this folder. toolFolder empties it first, so a row sees its own
        // programs and none from the row before.
        const QString folder = toolFolder(u"table"_qs, installed);
        // A folder that is not there counts for nothing.
        const std::optional<Opening> opening = DesktopSettings::opening(place, {folder + u"/missing"_qs, folder},
                                                                        desktop);
        // An empty program name in the row stands for the expectation that nothing fits.
        if (program.isEmpty()) {
            QCOMPARE(opening, std::nullopt);
            return;
        }
        // The program is expected with its full path in the second folder, which also shows that
        // the search went on past the missing one.
        QCOMPARE(opening, std::optional(Opening{folder + u'/' + program, arguments}));
    }

    // The desktop opener starts the settings program found in the tool folders; where there is
    // none it starts nothing, not even the handler of addresses, and says it opened nothing.
    void theOpenerStartsTheSettingsOrNothing()
    {
        const QString folder = toolFolder(u"opener"_qs, {u"xdg-open"_qs});
        // Both variables are held by named locals, so they last until the test returns. An unnamed
        // temporary would end with its own statement.
        const test::ScopedVariable toolPath("TAVRIN_TOOL_PATH", folder.toUtf8());
        const test::ScopedVariable desktopName("XDG_CURRENT_DESKTOP", "GNOME");
        XdgDesktopOpener desktop;
        const QUrl camera(u"x-apple.systempreferences:com.apple.preference.security?Privacy_Camera"_qs);
        // xdg-open is the one program in the folder at this point, and it must not be handed the
        // settings address.
        QVERIFY(!desktop.openLink(camera));
        // An address the handler takes, opened after it, is the only one recorded.
        QVERIFY(desktop.openLink(QUrl(u"https://example.com/"_qs)));
        // The script runs in a process of its own and may write after openLink has returned, so
        // the file is polled for.
        QTRY_COMPARE(test::readFile(folder + u"/xdg-open.args"_qs), QByteArray("https://example.com/\n"));

        // Using the same name empties and refills the folder that TAVRIN_TOOL_PATH already points
        // to. It also removes the xdg-open record from above, without which the last check of this
        // test would fail.
        toolFolder(u"opener"_qs, {u"xdg-open"_qs, u"gnome-control-center"_qs});
        QVERIFY(desktop.openLink(camera));
        QTRY_COMPARE(test::readFile(folder + u"/gnome-control-center.args"_qs), QByteArray("camera\n"));
        // Checked once the settings program has left its record, so that the opener has already
        // made its choice.
        QVERIFY(!QFile::exists(folder + u"/xdg-open.args"_qs));
    }

    // Where nothing opens a place, what to do instead is said in words, each place its own.
    void eachPlaceSaysWhereToLook()
    {
        QStringList said;
        // The camera is left out of this list because it shares its words with the app
        // permissions, and the check for repeated texts would fail on it. The comparison after the
        // loop covers it.
        for (const Place place :
             {Place::firewall, Place::diskEncryption, Place::systemProtection, Place::appPermissions}) {
            const QString text = DesktopSettings::whereToLook(place);
            QVERIFY2(text.startsWith(u"No "_qs) && text.endsWith(u'.'), qPrintable(text));
            QVERIFY2(!said.contains(text), qPrintable(text));
            said << text;
        }
        // The one intended repetition: both places give the same advice.
        QCOMPARE(DesktopSettings::whereToLook(Place::camera), DesktopSettings::whereToLook(Place::appPermissions));
    }
};

TAVRIN_TEST(DesktopSettingsTest)
#include "DesktopSettingsTest.moc"
