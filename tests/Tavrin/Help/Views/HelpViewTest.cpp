/*
 * Drives the help widgets against a PelorHost and reads the result back from child widgets found
 * by type or object name. A test takes its host from newHost(), which uses the shipped texts by
 * default, or from smallHost(), whose register is written out here, then builds a tab, row, view
 * or page on it. A click or a change in the host's progress reaches the widgets through the event
 * loop, so settle() has to run before the next look. The host is declared ahead of the widgets
 * because they are handed its library and progress and must be destroyed first.
 */
#include "Tavrin/Help/HelpContent.h"
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/Help/Views/ChartTab.h"
#include "Tavrin/Help/Views/CompassTab.h"
#include "Tavrin/Help/Views/FeatureChip.h"
#include "Tavrin/Help/Views/FeatureRow.h"
#include "Tavrin/Help/Views/LogbookTab.h"
#include "Tavrin/Help/Views/PelorHelpPage.h"
#include "Tavrin/Help/Views/PelorHelpView.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

namespace {

// Shared by both host builders and only ever counted up, so no two hosts in one run get the same
// Defaults domain and what one test marks as discovered does not show up in another.
int viewDomains = 0;

// Only the register text can be swapped; the release texts are the shipped ones in either case.
// That lets a test pair them with an older or an unreadable register.
std::unique_ptr<PelorHost> newHost(const QByteArray& registerText = HelpContent::registerText())
{
    return std::make_unique<PelorHost>(Defaults(u"test.help.views."_qs + QString::number(++viewDomains)), registerText,
                                       HelpContent::releaseTexts());
}

// The rows shown, top to bottom, by name.
QStringList rowNames(const QWidget& view)
{
    // findChildren() follows the object tree, not the screen, hence the sort by position. Rows
    // with equal y come out in no fixed order, as std::sort is not stable.
    QList<FeatureRow*> rows = view.findChildren<FeatureRow*>();
    std::sort(rows.begin(), rows.end(), [](FeatureRow* a, FeatureRow* b) {
        // A row's own y is relative to its parent, so both are mapped to the window before they
        // are compared.
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    QStringList names;
    for (FeatureRow* row : rows)
        names << row->feature().name;
    return names;
}

// Takes in labels at any depth, hidden ones too, in object-tree order. Callers therefore ask with
// contains() and do not rely on positions.
QStringList labelTexts(const QWidget& view)
{
    QStringList texts;
    for (const QLabel* label : view.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A register of three features in two areas, one of them empty, a third feature in no area,
// and a log whose entries are of a removed feature and of one the register lacks.
std::unique_ptr<PelorHost> smallHost()
{
    // Only the id and the area vary: feature("a", "full") is named "A" and has the benefit "Does
    // a". The area is not checked here, which is how "c" can point to "nowhere", an area the
    // document does not declare.
    const auto feature = [](const char* id, const char* area) {
        return QJsonObject{{u"id"_qs, QString::fromLatin1(id)},
                           {u"name"_qs, QString::fromLatin1(id).toUpper()},
                           {u"area"_qs, QString::fromLatin1(area)},
                           {u"benefit"_qs, QString(u"Does "_qs + QString::fromLatin1(id))},
                           {u"keywords"_qs, QJsonArray{}},
                           {u"location"_qs, QJsonObject{{u"route"_qs, u"main"_qs}, {u"path"_qs, u"Somewhere"_qs}}},
                           {u"proof"_qs, QJsonObject{}},
                           {u"claims"_qs, QJsonArray{}},
                           {u"status"_qs, u"confirmed"_qs},
                           {u"since"_qs, u"1.0"_qs}};
    };
    const QJsonObject document{
        {u"schema_version"_qs, 0},
        {u"app"_qs, QJsonObject{{u"id"_qs, u"x"_qs}, {u"name"_qs, u"Tavrin"_qs}, {u"version"_qs, u"1.0"_qs}}},
        {u"areas"_qs,
         QJsonArray{QJsonObject{{u"id"_qs, u"full"_qs}, {u"name"_qs, u"Full Area"_qs}},
                    QJsonObject{{u"id"_qs, u"empty"_qs}, {u"name"_qs, u"Empty Area"_qs}}}},
        {u"features"_qs, QJsonArray{feature("a", "full"), feature("b", "full"), feature("c", "nowhere")}},
    };
    // The log has the same version as the app above. logbookListsShippedReleases() shows that
    // lowering the register's version empties the logbook, so change these two versions together.
    const QJsonObject log{
        {u"version"_qs, u"1.0"_qs},
        {u"date"_qs, u"2026-10-30"_qs},
        {u"entries"_qs,
         QJsonArray{QJsonObject{{u"feature"_qs, u"a"_qs}, {u"kind"_qs, u"removed"_qs}, {u"text"_qs, u"Gone."_qs}},
                    QJsonObject{{u"feature"_qs, u"zz"_qs}, {u"kind"_qs, u"new"_qs}, {u"text"_qs, u"Lost."_qs}},
                    QJsonObject{{u"feature"_qs, u"b"_qs}, {u"kind"_qs, u"fixed"_qs}, {u"text"_qs, u"Fine."_qs}}}},
    };
    return std::make_unique<PelorHost>(Defaults(u"test.help.small."_qs + QString::number(++viewDomains)),
                                       QJsonDocument(document).toJson(),
                                       std::vector<QByteArray>{QJsonDocument(log).toJson()});
}

void settle()
{
    // processEvents() alone does not deliver the deletions asked for with deleteLater(), so they
    // are sent first. Without this, findChildren() could still return widgets that have already
    // been replaced.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// QtTest runs the private slots in order of declaration, and a slot ending in _data fills the
// table for the slot it is named after. Each test makes its own host, so the order carries no
// meaning.
class HelpViewTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With an empty question the tab suggests four undiscovered features. Once Autostart is
    // discovered it drops out and Mail moves in at the end, so the number stays at four.
    void compassOffersFourUndiscoveredNewFirst()
    {
        auto host = newHost();
        CompassTab compass(*host->library(), host->progress(), QString(), {});
        // The tab is sized and shown so that its layouts place the rows, because rowNames() sorts
        // by position.
        compass.resize(760, 2000);
        compass.show();
        QVERIFY(labelTexts(compass).contains(u"Ask in your own words. Not discovered yet:"_qs));
        QCOMPARE(rowNames(compass),
                 (QStringList{u"Agent Permissions"_qs, u"Autostart"_qs, u"Cloudflare"_qs, u"Folders Without Git"_qs}));
        // Nothing is called on the tab itself: the change in progress alone has to refresh it.
        host->progress().markDiscovered(u"autostart"_qs);
        settle();
        QCOMPARE(rowNames(compass),
                 (QStringList{u"Agent Permissions"_qs, u"Cloudflare"_qs, u"Folders Without Git"_qs, u"Mail"_qs}));
        for (const FeatureRow* row : compass.findChildren<FeatureRow*>())
            QVERIFY(!row->findChild<QLabel*>(u"discoveredMark"_qs));
        QVERIFY(compass.findChildren<FeatureRow*>().front()->findChild<QLabel*>(u"badge"_qs));
    }

    // The question is searched without its outer spaces, but query() hands it back exactly as
    // typed.
    void compassSearchesTheTrimmedQuestion()
    {
        auto host = newHost();
        // Unlike the suggestions, search hits include discovered features, and those carry the
        // mark.
        host->progress().markDiscovered(u"speicher-karte"_qs);
        CompassTab compass(*host->library(), host->progress(), u" disk full "_qs, {});
        QCOMPARE(compass.query(), u" disk full "_qs);
        const QStringList names = rowNames(compass);
        // At least two hits are needed so that the loop below meets an unmarked row as well as the
        // marked one.
        QVERIFY(names.size() >= 2 && names.size() <= 8);
        QCOMPARE(names.front(), u"Disk Map"_qs);
        const QList<FeatureRow*> rows = compass.findChildren<FeatureRow*>();
        for (const FeatureRow* row : rows)
            QCOMPARE(row->findChild<QLabel*>(u"discoveredMark"_qs) != nullptr,
                     row->feature().id == u"speicher-karte"_qs);
        // Spaces alone count as no question, so the four suggestions return.
        compass.findChild<QLineEdit*>(u"compassQuestion"_qs)->setText(u"   "_qs);
        settle();
        QCOMPARE(compass.findChildren<FeatureRow*>().size(), 4);
        // A question without hits does not fall back to the suggestions; it gets a message and no
        // rows.
        compass.findChild<QLineEdit*>(u"compassQuestion"_qs)->setText(u"qqqq"_qs);
        settle();
        QVERIFY(compass.findChildren<FeatureRow*>().isEmpty());
        QVERIFY(labelTexts(compass).contains(u"Tavrin knows nothing about that yet. Try other words."_qs));
    }

    void everythingDiscoveredIsSaid()
    {
        auto host = newHost();
        QSet<QString> all;
        // The ids come from the library itself, so the set stays complete when the register grows.
        // The 47 in the expected text has to be changed by hand.
        for (const auto& feature : host->library()->features())
            all.insert(feature.id);
        host->progress().setDiscovered(all);
        CompassTab compass(*host->library(), host->progress(), QString(), {});
        QVERIFY(compass.findChildren<FeatureRow*>().isEmpty());
        QVERIFY(labelTexts(compass).contains(u"You know all 47 features. Ask in your own words anyway."_qs));
    }

    void showMeCallsBackOnceWithTheRowsFeature()
    {
        auto host = newHost();
        QStringList called;
        // The callback holds a reference to the list, so the list is declared before the tab.
        CompassTab compass(*host->library(), host->progress(), u"still running"_qs,
                           [&called](const PelorRegister::Feature& feature) { called << feature.id; });
        FeatureRow* first = compass.findChildren<FeatureRow*>().front();
        QTest::mouseClick(first->findChild<QPushButton*>(u"showMe"_qs), Qt::LeftButton);
        QCOMPARE(called, QStringList{first->feature().id});
        // Asking to be shown a feature does not count as discovering it.
        QVERIFY(host->progress().discovered().isEmpty());
    }

    void chartCountsRanksAndPicks()
    {
        auto host = newHost();
        // The set starts with an id the register lacks. Filled up to 13 entries it holds 12 real
        // features, and the chart must count 12, not 13.
        QSet<QString> twelve{u"not-in-register"_qs};
        for (const auto& feature : host->library()->features()) {
            if (twelve.size() == 13)
                break;
            twelve.insert(feature.id);
        }
        host->progress().setDiscovered(twelve);
        ChartTab chart(*host->library(), host->progress(), {});
        QCOMPARE(chart.findChild<QLabel*>(u"chartCount"_qs)->text(), u"12 of 47 features discovered"_qs);
        QCOMPARE(chart.findChild<QLabel*>(u"rankName"_qs)->text(), u"Rank: Sailor"_qs);
        // The next rank is announced with an arrow in front of its name.
        QVERIFY(labelTexts(chart).contains(u"→ Boatswain"_qs));
        const QList<FeatureChip*> chips = chart.findChildren<FeatureChip*>();
        QCOMPARE(chips.size(), 47);
        QCOMPARE(std::count_if(chips.begin(), chips.end(), [](const FeatureChip* chip) { return chip->found(); }), 12);

        // The switch is stored in the progress and takes the rank away, but the check box has to
        // remain or the ranks could not be brought back.
        chart.findChild<QCheckBox*>(u"showRanks"_qs)->click();
        settle();
        QVERIFY(!host->progress().showRanks());
        QVERIFY(!chart.findChild<QLabel*>(u"rankName"_qs));
        QVERIFY(chart.findChild<QCheckBox*>(u"showRanks"_qs));

        // The chips are looked up again after settle(), as the earlier pointers may be gone. The
        // last chip is one of the 35 features not discovered.
        FeatureChip* chip = chart.findChildren<FeatureChip*>().back();
        // The text is copied before the click because the chip may be replaced by it.
        const QString name = chip->text();
        QVERIFY(chip->toolTip().startsWith(u"Not discovered yet: "_qs));
        chip->click();
        settle();
        QCOMPARE(rowNames(chart), QStringList{name});
        QCOMPARE(chart.picked().has_value(), true);
        const auto picked = chart.findChildren<FeatureChip*>();
        QCOMPARE(std::count_if(picked.begin(), picked.end(), [](const FeatureChip* c) { return c->picked(); }), 1);
        // Picking a chip shows its row but discovers nothing, so the count stays at 12.
        QCOMPARE(chart.findChild<QLabel*>(u"chartCount"_qs)->text(), u"12 of 47 features discovered"_qs);
    }

    void rowMarksInOrder()
    {
        auto host = newHost();
        const auto feature = *host->library()->feature(u"autostart"_qs);
        FeatureRow both(feature, true, true, {});
        QLabel* name = both.findChild<QLabel*>(u"featureName"_qs);
        QLabel* badge = both.findChild<QLabel*>(u"badge"_qs);
        QLabel* mark = both.findChild<QLabel*>(u"discoveredMark"_qs);
        QVERIFY(name && badge && mark);
        QCOMPARE(badge->text(), u"New"_qs);
        QCOMPARE(mark->toolTip(), u"Already discovered"_qs);
        // The wrapped benefit text makes the height depend on the width. The x positions below
        // mean something only after the row has been laid out, hence the resize and show.
        both.resize(600, both.heightForWidth(600));
        both.show();
        QVERIFY(name->x() < badge->x() && badge->x() < mark->x());
        QVERIFY(both.findChild<QLabel*>(u"featureBenefit"_qs)->wordWrap());
        // Without the flags the two labels are not created at all, rather than created and hidden.
        FeatureRow plain(feature, false, false, {});
        QVERIFY(!plain.findChild<QLabel*>(u"badge"_qs));
        QVERIFY(!plain.findChild<QLabel*>(u"discoveredMark"_qs));
    }

    // The register writes the Mac's places and keys; rows and chart show this desktop's words.
    void placesAndKeysReadAsTheWindowSaysThem_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("a place") << u"autostart"_qs << u"Autostart"_qs << u"This Computer › Security › Autostart"_qs;
        // The shortcut is part of the displayed name, so the chip has to show it as well as the
        // row.
        QTest::newRow("a shortcut") << u"merken"_qs << u"Capture (Ctrl+Shift+M)"_qs << u"Inbox"_qs;
    }

    void placesAndKeysReadAsTheWindowSaysThem()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, path);
        auto host = newHost();
        const auto feature = host->library()->feature(id);
        QVERIFY(feature);
        const FeatureRow row(*feature, false, false, {});
        QCOMPARE(row.findChild<QLabel*>(u"featureName"_qs)->text(), name);
        QCOMPARE(row.findChild<QLabel*>(u"featurePath"_qs)->text(), path);
        const ChartTab chart(*host->library(), host->progress(), {});
        const QList<FeatureChip*> chips = chart.findChildren<FeatureChip*>();
        QVERIFY(
            std::any_of(chips.begin(), chips.end(), [&name](const FeatureChip* chip) { return chip->text() == name; }));
        // The area headings need the same change of wording as the paths, so both the new and the
        // old form are checked.
        QVERIFY(labelTexts(chart).contains(u"This Computer"_qs));
        QVERIFY(!labelTexts(chart).contains(u"This Mac"_qs));
    }

    void chartLeavesOutEmptyAreasAndUnplacedFeatures()
    {
        auto host = smallHost();
        host->progress().setDiscovered({u"a"_qs, u"b"_qs, u"c"_qs});
        ChartTab chart(*host->library(), host->progress(), {});
        // "c" has no declared area and gets no chip, yet it counts in the total: two chips, but 3
        // of 3 discovered.
        QCOMPARE(chart.findChildren<FeatureChip*>().size(), 2);
        QCOMPARE(chart.findChild<QLabel*>(u"chartCount"_qs)->text(), u"3 of 3 features discovered"_qs);
        QVERIFY(labelTexts(chart).contains(u"Full Area"_qs));
        QVERIFY(!labelTexts(chart).contains(u"Empty Area"_qs));
        QCOMPARE(chart.findChild<QLabel*>(u"rankName"_qs)->text(), u"Rank: Captain"_qs);
        // At the highest rank there is no next one to point to. The labels are joined because the
        // arrow is only the start of a label's text.
        QVERIFY(!labelTexts(chart).join(u' ').contains(u"→"_qs));
    }

    void logbookOffersShowMeOnlyForPresentFeatures()
    {
        auto host = smallHost();
        QStringList called;
        LogbookTab logbook(*host->library(), [&called](const PelorRegister::Feature& f) { called << f.id; });
        QVERIFY(labelTexts(logbook).contains(u"Removed"_qs));
        QVERIFY(labelTexts(logbook).contains(u"Oct 30, 2026"_qs));
        // Of the three entries only "b" earns a button: "a" is logged as removed, although the
        // register still has it, and "zz" is not in the register.
        const QList<QPushButton*> buttons = logbook.findChildren<QPushButton*>(u"logShowMe"_qs);
        QCOMPARE(buttons.size(), 1);
        buttons.front()->click();
        QCOMPARE(called, QStringList{u"b"_qs});
    }

    void logbookListsShippedReleases()
    {
        auto host = newHost();
        LogbookTab logbook(*host->library(), {});
        QCOMPARE(logbook.findChildren<QWidget*>(u"release"_qs).size(), 4);
        QVERIFY(labelTexts(logbook).contains(u"Version 2.0.0"_qs));
        QVERIFY(labelTexts(logbook).contains(u"Nov 7, 2026"_qs));
        // The sum is 61 buttons over the four releases.
        QCOMPARE(logbook.findChildren<QPushButton*>(u"logShowMe"_qs).size(), 8 + 12 + 7 + 34);

        QByteArray older = HelpContent::registerText();
        // The replacement needs this exact spelling, including the space after the colon. If the
        // shipped version changes, it matches nothing and the logbook below keeps its releases.
        older.replace("\"version\": \"2.0.0\"", "\"version\": \"1.0\"");
        auto early = newHost(older);
        LogbookTab none(*early->library(), {});
        QVERIFY(labelTexts(none).contains(u"No entries yet."_qs));
        QVERIFY(none.findChildren<QWidget*>(u"release"_qs).isEmpty());
    }

    void tabsKeepTheQuestion()
    {
        auto host = newHost();
        PelorHelpView view(*host->library(), host->progress(), PelorHelpTab::kompass, u"limit"_qs, {});
        view.setTab(PelorHelpTab::seekarte);
        view.setTab(PelorHelpTab::kompass);
        QCOMPARE(view.compass().query(), u"limit"_qs);
    }

    void pageOpensAnewOnTheStartQuestion()
    {
        test::StoreFixture fixture;
        auto host = newHost();
        PelorHelpPage page(*host, fixture.store());
        QVERIFY(page.view());
        QCOMPARE(page.view()->tab(), PelorHelpTab::kompass);
        // The start tab and question are set while the page is already open, and the page has to
        // follow. view() is called again afterwards, since the earlier pointer may belong to a
        // view that was replaced.
        host->setStartTab(PelorHelpTab::seekarte);
        host->setStartQuery(u"limit"_qs);
        settle();
        QCOMPARE(page.view()->tab(), PelorHelpTab::seekarte);
        QCOMPARE(page.view()->compass().query(), u"limit"_qs);
    }

    void unreadableRegisterShowsHelpNotAvailable()
    {
        test::StoreFixture fixture;
        // This is valid JSON but no register. The host can still be built, and the page shows a
        // message in place of the view.
        auto host = newHost(QByteArray("{}"));
        PelorHelpPage page(*host, fixture.store());
        QVERIFY(!page.view());
        QVERIFY(labelTexts(page).contains(u"Help Not Available"_qs));
        QVERIFY(labelTexts(page).contains(u"This version’s register can’t be read."_qs));
    }
};

TAVRIN_TEST(HelpViewTest)
#include "HelpViewTest.moc"
