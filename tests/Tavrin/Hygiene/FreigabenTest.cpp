/*
 * Checks the rules for privacy grants on hand-built data, without starting the program: the
 * wording of a service, the identity and grouping of grants, the origin of an app, and which apps
 * are recent or need a look. The helpers build grants and apps relative to one fixed moment, so
 * results do not depend on the day the tests run. Table-driven tests take their rows from the
 * matching data slot. The last test runs a whole scan and needs real files, which it lays out in a
 * temporary home folder.
 */
#include "Tavrin/Hygiene/FreigabenApps.h"
#include "Tavrin/Hygiene/FreigabenGrouping.h"
#include "Tavrin/Hygiene/FreigabenReport.h"
#include "Tavrin/Hygiene/FreigabenServices.h"

#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::Freigaben;
using Origin = App::Origin;

// Qt Test carries table columns through the meta-type system, so both types must be declared
// before a column or fetch uses them. The macro specialises a Qt template and therefore has to
// stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Freigaben::App::Origin)
Q_DECLARE_METATYPE(std::vector<Freigaben::App>)

namespace {

// Midday in UTC keeps day arithmetic free of time zone and daylight saving shifts.
const QDateTime fzNow = QDateTime(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);

// Without an age the grant stays undated, which is a case of its own in the tests below. An age of
// 3 gives 17 May 2026, 12:00 UTC.
Grant fzGrant(const QString& service, const QString& client, std::optional<int> daysAgo = std::nullopt)
{
    Grant made{.service = service, .client = client};
    if (daysAgo)
        made.granted = fzNow.addDays(-*daysAgo);
    return made;
}

// The client doubles as the display name, and no path is set. The origin is given directly instead
// of being worked out, so the report tests do not depend on the origin rules.
App fzApp(const QString& client, Origin origin, std::vector<Grant> grants, bool dormant = false)
{
    return App{
        .client = client, .name = client, .origin = origin, .projectDormant = dormant, .grants = std::move(grants)};
}

const QString fzCamera = QStringLiteral("kTCCServiceCamera");
const QString fzAllFiles = QStringLiteral("kTCCServiceSystemPolicyAllFiles");
const QString fzAccessibility = QStringLiteral("kTCCServiceAccessibility");

} // namespace

class FreigabenTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vocabulary_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QString>("anchor");
        QTest::newRow("far-reaching") << fzAllFiles << "All Files"
                                      << "may read and change any file — your mail, documents and photos too"
                                      << "Privacy_AllFiles";
        // Two services may lead to the same settings pane: this one keeps its own name and
        // explanation but opens the accessibility pane.
        QTest::newRow("send input shares a pane") << "kTCCServicePostEvent"
                                                  << "Send Input"
                                                  << "may send key presses and clicks"
                                                  << "Privacy_Accessibility";
        QTest::newRow("camera has no explanation") << fzCamera << "Camera"
                                                   << ""
                                                   << "Privacy_Camera";
        // The name is known, since it gains a space, yet the link falls back to the general
        // privacy page.
        QTest::newRow("media library") << "kTCCServiceMediaLibrary"
                                       << "Media Library"
                                       << ""
                                       << "Privacy";
        // A service missing from the vocabulary is still shown: its common prefix is cut off, so
        // kTCCServiceLocation becomes Location.
        QTest::newRow("unknown with the prefix") << "kTCCServiceLocation"
                                                 << "Location"
                                                 << ""
                                                 << "Privacy";
        // With no prefix to cut, the raw service string is the name.
        QTest::newRow("unknown without it") << "wallpaper/wallpaper"
                                            << "wallpaper/wallpaper"
                                            << ""
                                            << "Privacy";
    }
    void vocabulary()
    {
        QFETCH(QString, service);
        QFETCH(QString, name);
        QFETCH(QString, explanation);
        QFETCH(QString, anchor);
        QCOMPARE(Freigaben::title(service), name);
        QCOMPARE(Freigaben::about(service), explanation);
        QCOMPARE(settingsURL(service).toString(),
                 QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + anchor);
    }

    void grantIdentity()
    {
        Grant automation = fzGrant(QStringLiteral("kTCCServiceAppleEvents"), QStringLiteral("org.a"));
        // The separator after the client stays even when there is no target, so an id has three
        // fields in both cases.
        QCOMPARE(automation.id(), QStringLiteral("kTCCServiceAppleEvents|org.a|"));
        automation.target = QStringLiteral("org.b");
        QCOMPARE(automation.id(), QStringLiteral("kTCCServiceAppleEvents|org.a|org.b"));
    }

    void groupsByReach()
    {
        Grant userCamera = fzGrant(fzCamera, QStringLiteral("org.a"));
        // A copy that differs only in its system flag; both must survive grouping, as neither
        // counts as a duplicate of the other.
        Grant systemCamera = userCamera;
        systemCamera.system = true;
        // The input is deliberately out of order, with the two far-reaching grants of org.a behind
        // camera and microphone, so the expected order can only come from sorting.
        const auto groups = group(
            {userCamera, fzGrant(QStringLiteral("kTCCServiceMicrophone"), QStringLiteral("org.a")),
             fzGrant(fzAccessibility, QStringLiteral("org.a")), systemCamera,
             fzGrant(fzAllFiles, QStringLiteral("org.a")), fzGrant(fzCamera, QStringLiteral("org.b"))});
        QCOMPARE(groups.size(), std::size_t(2));
        const std::vector<Grant>& a = groups.at(QStringLiteral("org.a"));
        QStringList order;
        // The suffix tells the two camera grants apart, which share service and client; the user's
        // own is expected before the system's.
        for (const Grant& g : a)
            order << g.service + (g.system ? QStringLiteral("@system") : QString());
        QCOMPARE(order,
                 (QStringList{fzAllFiles, fzAccessibility, fzCamera, fzCamera + QStringLiteral("@system"),
                              QStringLiteral("kTCCServiceMicrophone")}));
    }

    void origins_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<std::optional<QString>>("path");
        QTest::addColumn<Origin>("expected");
        const QString home = QStringLiteral("/home/u");
        // The client's id decides here. The same missing path with another id, as in the next row,
        // means the app is gone.
        QTest::newRow("apple id without a path") << "com.apple.Terminal" << std::optional<QString>() << Origin::apple;
        QTest::newRow("gone") << "org.gone" << std::optional<QString>() << Origin::fehlt;
        QTest::newRow("system folder") << "x" << std::optional(QStringLiteral("/System/Library/x")) << Origin::apple;
        QTest::newRow("homebrew") << "x" << std::optional(QStringLiteral("/usr/local/bin/tool")) << Origin::homebrew;
        QTest::newRow("cask") << "x" << std::optional(QStringLiteral("/opt/x/Caskroom/y")) << Origin::homebrew;
        // This path also lies in the applications folder, so the row fixes the precedence: the
        // agent rule has to win over the general one.
        QTest::newRow("agent before applications")
            << "x" << std::optional(QStringLiteral("/Applications/Claude.app/Contents/x")) << Origin::agent;
        // The optional's type is spelled out because adding two strings can yield a string-builder
        // type in Qt, and deduction would then miss the column's type.
        QTest::newRow("agent folder") << "x" << std::optional<QString>(home + QStringLiteral("/.codex/bin/x"))
                                      << Origin::agent;
        QTest::newRow("user applications")
            << "x" << std::optional<QString>(home + QStringLiteral("/Applications/A.app")) << Origin::programme;
        QTest::newRow("system flatpak") << "org.a" << std::optional(QStringLiteral("/var/lib/flatpak/app/org.a"))
                                        << Origin::programme;
        QTest::newRow("user flatpak") << "org.a"
                                      << std::optional<QString>(home
                                                                + QStringLiteral("/.local/share/flatpak/app/org.a"))
                                      << Origin::programme;
        // The folder lies outside the given home, /home/u, and matches no other rule, so it ends
        // in the catch-all origin.
        QTest::newRow("shared users folder")
            << "x" << std::optional(QStringLiteral("/Users/Shared/x")) << Origin::sonstiges;
    }
    void origins()
    {
        QFETCH(QString, client);
        QFETCH(std::optional<QString>, path);
        QFETCH(Origin, expected);
        QCOMPARE(toString(Freigaben::origin(client, path, QStringLiteral("/home/u"))), toString(expected));
    }

    void recentKeepsOnlyNewGrants()
    {
        // With a window of 14 days, org.a keeps its 13-day-old camera grant and loses both the
        // 15-day-old and the undated one.
        Report report{.apps = {fzApp(QStringLiteral("org.old"), Origin::programme, {fzGrant(fzCamera, "org.old", 3)}),
                               fzApp(QStringLiteral("org.a"), Origin::programme,
                                     {fzGrant(fzCamera, "org.a", 13), fzGrant(fzAllFiles, "org.a", 15),
                                      fzGrant(fzAccessibility, "org.a")}),
                               fzApp(QStringLiteral("org.new"), Origin::programme, {fzGrant(fzCamera, "org.new", 1)})}};
        const std::vector<App> recent = report.recent(fzNow, 14);
        QCOMPARE(recent.size(), std::size_t(3));
        // Apps come newest grant first, at 1, 3 and 13 days, although the report lists them as 3,
        // 13 and 1.
        QCOMPARE(recent[0].client, QStringLiteral("org.new"));
        QCOMPARE(recent[1].client, QStringLiteral("org.old"));
        QCOMPARE(recent[2].client, QStringLiteral("org.a"));
        QCOMPARE(recent[2].grants.size(), std::size_t(1));
        QCOMPARE(recent[2].grants[0].service, fzCamera);
    }

    void toReview_data()
    {
        QTest::addColumn<std::vector<App>>("apps");
        QTest::addColumn<std::optional<bool>>("firewall");
        QTest::addColumn<int>("count");
        // The firewall has three states, and only a known "off" adds to the count; unknown adds
        // nothing.
        QTest::newRow("firewall off alone") << std::vector<App>{} << std::optional(false) << 1;
        QTest::newRow("firewall unknown") << std::vector<App>{} << std::optional<bool>() << 0;
        // The app has two reasons to be looked at, but the count is of apps, not reasons, so the
        // result is 1.
        QTest::newRow("dormant with a new far-reaching grant counts once")
            << std::vector<App>{fzApp("org.a", Origin::projekt, {fzGrant(fzAllFiles, "org.a", 1)}, true)}
            << std::optional(true) << 1;
        QTest::newRow("new far-reaching grant")
            << std::vector<App>{fzApp("org.a", Origin::programme, {fzGrant(fzAccessibility, "org.a", 2)})}
            << std::optional(true) << 1;
        // A new grant counts only when it is far-reaching; the same age with accessibility gives 1
        // in the row above.
        QTest::newRow("new camera grant is no review")
            << std::vector<App>{fzApp("org.a", Origin::programme, {fzGrant(fzCamera, "org.a", 2)})}
            << std::optional(true) << 0;
        // The undated camera grants add nothing themselves: one app counts for being gone, the
        // other for its dormant project, which makes 2.
        QTest::newRow("gone and dormant apps")
            << std::vector<App>{fzApp("org.g", Origin::fehlt, {fzGrant(fzCamera, "org.g")}),
                                fzApp("org.d", Origin::projekt, {fzGrant(fzCamera, "org.d")}, true)}
            << std::optional(true) << 2;
    }
    void toReview()
    {
        QFETCH(std::vector<App>, apps);
        Report report{.apps = apps};
        QFETCH(std::optional<bool>, firewall);
        report.status.firewall = firewall;
        QFETCH(int, count);
        QCOMPARE(report.toReview(fzNow), count);
    }

    // Apps are located, named by their desktop entry, tied to the project they lie in, and
    // sorted: dormant projects, then gone apps, then by name.
    void appsOfAScan()
    {
        QTemporaryDir home;
        const QString flatpak = home.filePath(QStringLiteral(".local/share/flatpak/app/org.example.Viewer"));
        // The display name is expected from the Name line of this exported entry, not from the
        // flatpak's id.
        test::writeFile(flatpak
                            + QStringLiteral("/current/active/export/share/applications/org.example.Viewer.desktop"),
                        "[Desktop Entry]\nName=Picture Viewer\nExec=viewer\n");
        const QString tool = home.filePath(QStringLiteral("w/beta/bin/capture"));
        test::writeFile(tool, "#!/bin/sh\n");
        // The client here is a file path instead of an app id, and the flag says so. The file
        // exists and lies under the project folder passed below, which ties it to beta.
        Grant pathGrant = fzGrant(QStringLiteral("kTCCServiceScreenCapture"), tool);
        pathGrant.isPath = true;
        const std::vector<App> apps = Freigaben::apps(
            {fzGrant(fzCamera, QStringLiteral("org.example.Viewer")), fzGrant(fzCamera, QStringLiteral("org.gone.App")),
             pathGrant},
            home.path(),
            {{QStringLiteral("beta"), home.filePath(QStringLiteral("w/beta")), true, QStringLiteral("Park")}});
        QCOMPARE(apps.size(), std::size_t(3));
        // For a path client the name is the last part of the path.
        QCOMPARE(apps[0].name, QStringLiteral("capture"));
        QVERIFY(apps[0].origin == Origin::projekt);
        QCOMPARE(apps[0].project, std::optional(QStringLiteral("beta")));
        QCOMPARE(apps[0].verdict, std::optional(QStringLiteral("Park")));
        QVERIFY(apps[0].projectDormant);
        // Nothing was laid out for this id, so it is listed under its raw id as gone rather than
        // dropped.
        QCOMPARE(apps[1].name, QStringLiteral("org.gone.App"));
        QVERIFY(apps[1].origin == Origin::fehlt);
        QCOMPARE(apps[2].name, QStringLiteral("Picture Viewer"));
        QVERIFY(apps[2].origin == Origin::programme);
        // The path is the app's flatpak folder, not the desktop entry deep inside it.
        QCOMPARE(apps[2].path, std::optional(flatpak));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in a source file;
// without it the meta-object code would be missing at link time.
TAVRIN_TEST(FreigabenTest)
#include "FreigabenTest.moc"
