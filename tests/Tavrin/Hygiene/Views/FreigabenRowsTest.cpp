/*
 * Checks how FreigabenRows turns a permissions report into rows, questions, tiles and a summary
 * line. Apps are built by a helper with one grant per service and dates counted back from a fixed
 * moment. Rows carry keys by which the tests find them again and from which target() works out
 * what a button revokes. Two distinctions run through the cases: whether an app can be revoked
 * from here or is a bare path that leads to the settings, and whether a status is off or merely
 * unknown.
 */
#include "Tavrin/Hygiene/Views/FreigabenRows.h"

#include "tests/Tavrin/Hygiene/HygieneMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using Freigaben::App;
using Freigaben::Grant;
using Origin = App::Origin;

namespace {

const QDateTime frNow = QDateTime(QDate(2026, 5, 20), QTime(12, 0), Qt::UTC);
const QString frCamera = u"kTCCServiceCamera"_qs;
const QString frScreen = u"kTCCServiceScreenCapture"_qs;
const QString frAllFiles = u"kTCCServiceSystemPolicyAllFiles"_qs;

// The client id is always "org." plus the name. Without daysAgo the grants have no date, which
// keeps an app out of the recent ones and leaves the date out of its detail text.
App frApp(const QString& name, Origin origin, const QStringList& services, std::optional<int> daysAgo = std::nullopt)
{
    App made{.client = u"org."_qs + name, .name = name, .origin = origin};
    for (const QString& service : services) {
        Grant grant{.service = service, .client = made.client};
        if (daysAgo)
            grant.granted = frNow.addDays(-*daysAgo);
        made.grants.push_back(grant);
    }
    return made;
}

QStringList frTitles(const std::vector<ListRow>& rows)
{
    QStringList shown;
    for (const ListRow& row : rows)
        shown << row.title + (row.actions.isEmpty() ? QString() : u" ["_qs + row.actions.front().caption + u']');
    return shown;
}

} // namespace

class FreigabenRowsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void detail_data()
    {
        QTest::addColumn<App>("frApp");
        QTest::addColumn<QString>("detail");
        // With no date, project or path there is just the origin, and the client id stands in for
        // the path.
        App bare = frApp(u"Chat"_qs, Origin::programme, {frCamera});
        QTest::newRow("id only") << bare << u"Applications · org.Chat"_qs;
        App full = frApp(u"Viewer"_qs, Origin::projekt, {frCamera, frScreen}, 3);
        // The two grants now differ: Camera is 3 days old, Screen Recording 40. The detail shows
        // the earliest, and 40 days before May 20, 2026 is Apr 10.
        full.grants[1].granted = frNow.addDays(-40);
        full.project = u"beta"_qs;
        full.verdict = u"Park"_qs;
        full.path = u"/home/u/w/beta/viewer"_qs;
        QTest::newRow("project, earliest day, path")
            << full << u"from a project · project beta (Park) · granted Apr 10, 2026 · ~/w/beta/viewer"_qs;
        // For a client that is itself a path and no longer exists, the detail is reduced to
        // "gone"; no client id follows, unlike in the first case.
        App pathGone = frApp(u"tool"_qs, Origin::fehlt, {frCamera});
        pathGone.isPath = true;
        QTest::newRow("path client that is gone") << pathGone << u"gone"_qs;
    }
    void detail()
    {
        QFETCH(App, frApp);
        QFETCH(QString, detail);
        QCOMPARE(FreigabenRows::detail(frApp, u"/home/u"_qs), detail);
    }

    // The lists before the service groups; a gone frApp of a dormant project stands only under
    // the dormant ones; groups of services nobody holds are left out, the others' frTitles sorted.
    void rowsOfAReport()
    {
        App dormantGone = frApp(u"Old"_qs, Origin::fehlt, {frCamera});
        dormantGone.projectDormant = true;
        App pathTool = frApp(u"capture"_qs, Origin::fehlt, {frScreen});
        pathTool.isPath = true;
        Freigaben::Report report{.readable = true,
                                 .apps = {dormantGone, frApp(u"Gone1"_qs, Origin::fehlt, {u"kTCCServiceMicrophone"_qs}),
                                          frApp(u"Gone2"_qs, Origin::fehlt, {frCamera}), pathTool,
                                          frApp(u"Fresh"_qs, Origin::programme, {frAllFiles}, 1)}};
        // The second value lists the groups that are unfolded. All Files is in it, so it gets "▾",
        // a "Hide" button and its app below; the other groups stay folded with "Show".
        const std::vector<ListRow> rows = FreigabenRows::rows({report, {frAllFiles}, u"/home/u"_qs, frNow});
        // Fresh appears twice, among the new ones and in its open group, while Old is left out of
        // the gone apps because it already stands under the dormant projects. The service groups
        // still count each holder: Camera has 2 apps, Old and Gone2. capture is a path, so it gets
        // the way to the settings instead of "Revoke…".
        QCOMPARE(
            frTitles(rows),
            (QStringList{u"New in the last 14 days"_qs,
                         u"What you allowed recently — often in passing, when an agent or an app asked. A glance "
                         "is enough: do you still need it?"_qs,
                         u"Fresh [Revoke…]"_qs, u"Belongs to dormant projects"_qs, u"Old [Revoke…]"_qs,
                         u"Apps that are gone [revoke all…]"_qs, u"Gone1 [Revoke…]"_qs, u"Gone2 [Revoke…]"_qs,
                         u"capture [Settings ›]"_qs, u"Far-reaching permissions"_qs, u"▾ All Files · 1 app [Hide]"_qs,
                         u"Fresh [Revoke…]"_qs, u"▸ Screen Recording · 1 app [Show]"_qs, u"Other permissions"_qs,
                         u"▸ Camera · 2 apps [Show]"_qs, u"▸ Microphone · 1 app [Show]"_qs}));
        const auto cameraGroup = std::ranges::find(rows, u"grp:kTCCServiceCamera"_qs, &ListRow::key);
        QCOMPARE(cameraGroup->subtitle, u"Old, Gone2"_qs);
        const auto fullDisk = std::ranges::find(rows, u"grp:"_qs + frAllFiles, &ListRow::key);
        // A far-reaching group first says what the permission allows and then names its holders;
        // the Camera group above has the names alone.
        QCOMPARE(fullDisk->subtitle, u"may read and change any file — your mail, documents and photos too — Fresh"_qs);
        // A row in a group takes back that group's service only.
        const auto inGroup = FreigabenRows::target({report, {}, {}, frNow}, u"svc:"_qs + frAllFiles + u":org.Fresh"_qs);
        QVERIFY(inGroup);
        QCOMPARE(inGroup->services, QStringList{frAllFiles});
    }

    void revokeAllNeedsTwoRevocable()
    {
        App pathTool = frApp(u"capture"_qs, Origin::fehlt, {frScreen});
        pathTool.isPath = true;
        // Three gone apps, but two of them are paths that cannot be revoked here. That leaves one,
        // and "revoke all…" would do no more than its own button, so the heading has no action.
        Freigaben::Report report{.apps = {frApp(u"Gone"_qs, Origin::fehlt, {frCamera}), pathTool, pathTool}};
        const std::vector<ListRow> rows = FreigabenRows::rows({report, {}, {}, frNow});
        const auto gone = std::ranges::find(rows, ListRow::section(u"gone"_qs, {}).key, &ListRow::key);
        QVERIFY(gone != rows.end());
        QVERIFY(gone->actions.isEmpty());
    }

    void questions()
    {
        const App one = frApp(u"Chat"_qs, Origin::programme, {frCamera, frScreen});
        QCOMPARE(FreigabenRows::question(one, {frCamera}).message, u"“Chat”: revoke Camera?"_qs);
        // The question goes by the services passed in, not by the app's own grants: Microphone is
        // counted and listed although this app was built with two services.
        const FreigabenRows::Question three = FreigabenRows::question(
            one, {frCamera, frScreen, u"kTCCServiceMicrophone"_qs});
        QCOMPARE(three.message, u"“Chat”: revoke 3 permissions?"_qs);
        QVERIFY(three.detail.startsWith(u"• Camera\n• Screen Recording\n• Microphone\n\nThe app asks again"_qs));

        std::vector<App> gone;
        for (int i = 0; i < 13; ++i)
            gone.push_back(frApp(u"G%1"_qs.arg(i), Origin::fehlt, {frScreen, frCamera}));
        const FreigabenRows::Question all = FreigabenRows::questionAll(gone);
        QCOMPARE(all.message, u"Revoke the permissions of 13 apps that are gone?"_qs);
        const QStringList lines = all.detail.split(u'\n');
        QCOMPARE(lines.first(), u"G0 — Screen Recording, Camera"_qs);
        QCOMPARE(lines[11], u"G11 — Screen Recording, Camera"_qs);
        QCOMPARE(lines[12], u"… and 1 more"_qs);
        // With exactly 12 apps each has its line, so there must be no closing "more" line.
        gone.pop_back();
        QVERIFY(!FreigabenRows::questionAll(gone).detail.contains(u"more"_qs));
    }

    void tiles()
    {
        // The status values are not in the order of the tiles: the last one belongs to the
        // firewall, the first tile, and the first one to Encryption, the second tile.
        const std::vector<FreigabenRows::Tile> tiles = FreigabenRows::tiles({std::nullopt, true, false, std::nullopt});
        QCOMPARE(tiles.size(), std::size_t(4));
        QCOMPARE(tiles[0].title + u' ' + tiles[0].state + u'/' + tiles[0].hint, u"Firewall ?/unknown"_qs);
        // An unknown status must not be marked as off, or the page would warn about something it
        // could not read.
        QVERIFY(!tiles[0].off);
        QCOMPARE(tiles[2].title + u' ' + tiles[2].state + u'/' + tiles[2].hint, u"Secure Boot on/ok"_qs);
        QCOMPARE(tiles[3].title + u' ' + tiles[3].state + u'/' + tiles[3].hint, u"AppArmor off/Open Settings"_qs);
        QVERIFY(tiles[3].off);
        QCOMPARE(tiles[1].title + u' ' + tiles[1].state + u'/' + tiles[1].hint, u"Encryption ?/unknown"_qs);
    }

    void meta()
    {
        // One app with two services gives 2 permissions in 1 app. It has no date, is not gone and
        // belongs to no dormant project, so the app itself adds nothing to review.
        Freigaben::Report report{.apps = {frApp(u"A"_qs, Origin::programme, {frCamera, frScreen})}};
        report.status.firewall = true;
        QCOMPARE(FreigabenRows::meta(report, frNow), std::optional(u"2 permissions in 1 apps"_qs));
        // The firewall being off is what adds the 1 to review. The other status values stay unset
        // here and are not counted, so unknown does not mean a problem.
        report.status.firewall = false;
        QCOMPARE(FreigabenRows::meta(report, frNow), std::optional(u"2 permissions in 1 apps · 1 to review"_qs));
    }
};

TAVRIN_TEST(FreigabenRowsTest)
#include "FreigabenRowsTest.moc"
