/*
 * Clicks through the real list widget with the mouse and watches two outcomes: what the desktop
 * opener was asked to open, and which page the store has selected. A status row may cause only the
 * first and an entry row only the second. The table test leaves out the list and calls
 * securityPanes::open directly, once with an opener that finds no settings program and once with a
 * recording one, to check the message on the status line.
 */
#include "Tavrin/Hygiene/Views/MacAreasList.h"

#include "Tavrin/DesignKit/RowLayout.h"
#include "Tavrin/DesignKit/RowListModel.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/Hygiene/FreigabenServices.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Hygiene/Views/SecurityPanes.h"
#include "Tavrin/Platform/XdgDesktopOpener.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/ClickRow.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The security rows of This Computer: a status row opens its setting on a click anywhere on it,
// once, and through its action once; an entry row opens its page and no setting.
class SecurityRowClickTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aStatusRowOpensItsSettingOnAClick()
    {
        test::StoreFixture fixture;
        QStringList opened;
        // The fake writes each request into `opened` as "link " and the address, so the list's
        // size counts the openings.
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        QTemporaryDir home;
        HygienePeers peers;
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        // These functions answer in place of the system, so the rows do not depend on the computer
        // the test runs on.
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{std::nullopt, std::nullopt, std::nullopt, false}; };
        peers.grantSources = [](const QString&) {
            // One source that answered with no grants. An empty optional in its place would be a
            // source without an answer.
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{std::vector<Freigaben::Grant>{}};
        };
        HygieneStore& hygiene = fixture.store().attach<HygieneStore>(peers);
        fixture.store().attach<DoormanStore>(DoormanPeers{});
        QCoro::Task<> scan = hygiene.scanFreigaben();
        // Runs the event loop until the report has arrived. Without a report there are no status
        // rows, and the clicks below would have nothing to hit.
        QTRY_VERIFY(hygiene.state().freigaben.has_value());

        MacAreasList list(fixture.store(), hygiene, MacArea::security);
        // The clicks are aimed at the rows' rectangles, so the list needs a size and must be on
        // screen first.
        list.resize(420, 900);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A status row's key is "pane:" followed by the address of its setting.
        const QString firewall = u"pane:"_qs + securityPanes::firewall().toString();
        QVERIFY(test::clickRow(list, firewall));
        QCOMPARE(opened, QStringList{u"link "_qs + securityPanes::firewall().toString()});
        QVERIFY(!fixture.store().state().mainSelection);

        const QModelIndex index = test::shownRow(list, firewall);
        // The button is not a widget of its own, so its place is worked out from the row, the
        // row's rectangle and the list's fonts. The rectangle is in viewport coordinates, which is
        // why the click goes to the viewport.
        const RowLayout layout = RowLayout::of(index.data(RowListModel::RowRole).value<ListRow>(),
                                               list.visualRect(index), RowFonts::of(&list));
        QCOMPARE(layout.buttons.size(), size_t(1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, layout.buttons.front().rect.center());
        // The button lies inside the row, so a click on it could count twice. Exactly one more
        // entry, 2 and not 3, shows that it does not.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.back(), opened.front());

        QVERIFY(test::clickRow(list, u"sec:agenten"_qs));
        QCOMPARE(fixture.store().state().mainSelection, std::optional(u"sec:agenten"_qs));
        // Still 2: the entry row changed the selection and opened nothing.
        QCOMPARE(opened.size(), 2);

        // A press that began on another row is no click on the status row.
        const QPoint elsewhere = list.visualRect(test::shownRow(list, u"sec:autostart"_qs)).center();
        // Press and release are sent separately, since mouseClick would put both on the same row.
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, elsewhere);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
        QCOMPARE(opened.size(), 2);
    }

    // On a desktop without a settings program for it, opening a setting says on the status line
    // where to look instead; one that opens says nothing.
    void aSettingThatCannotOpenSaysWhereToLook_data()
    {
        // `said` holds only the beginning of the message; the hint that follows the colon is not
        // compared.
        QTest::addColumn<QUrl>("pane");
        QTest::addColumn<QString>("said");
        QTest::newRow("firewall") << securityPanes::firewall() << u"No firewall settings on this desktop: "_qs;
        QTest::newRow("disk") << securityPanes::fileVault() << u"No disk settings on this desktop: "_qs;
        QTest::newRow("protection") << securityPanes::security() << u"No security settings on this desktop: "_qs;
        QTest::newRow("camera") << Freigaben::settingsURL(u"kTCCServiceCamera"_qs)
                                << u"No settings for app permissions on this desktop: "_qs;
    }
    void aSettingThatCannotOpenSaysWhereToLook()
    {
        QFETCH(QUrl, pane);
        QFETCH(QString, said);
        QTemporaryDir noTools;
        // Points the tool search at an empty folder, so that a settings program installed on the
        // test computer cannot be found. The variable is restored at the end of the function.
        const test::ScopedVariable toolPath("TAVRIN_TOOL_PATH", noTools.path().toUtf8());

        test::StoreFixture fixture;
        fixture.store().setDesktop(std::make_shared<XdgDesktopOpener>());
        securityPanes::open(fixture.store(), pane);
        QVERIFY2(fixture.store().state().statusLine().startsWith(said),
                 qPrintable(fixture.store().state().statusLine()));

        QStringList opened;
        // The first half left its message on the status line. It is reset here so that the last
        // comparison speaks only of the second opening.
        fixture.store().reportStatus(lcStore(), QString());
        fixture.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&opened));
        securityPanes::open(fixture.store(), pane);
        QCOMPARE(opened, QStringList{u"link "_qs + pane.toString()});
        QCOMPARE(fixture.store().state().statusLine(), QString());
    }
};

TAVRIN_TEST(SecurityRowClickTest)
#include "SecurityRowClickTest.moc"
