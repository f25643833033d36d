/*
 * Checks how the sidebar arranges lists into groups and remembers which groups the user has
 * folded. sidebarGroups::visible turns a placement map into titled groups, isOpen reads a group's
 * state from the toggled text, and toggle writes that text. The text holds only the titles whose
 * state differs from the default, joined by a bar. Most cases share the placement map below, which
 * gives each group one list.
 */
#include "Tavrin/MainWindow/SidebarGroups.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// One list in each group, as features place them.
const std::map<MainList, SidebarSection> placed = {
    {MainList::Arbeit, SidebarSection::Today},     {MainList::Weiter, SidebarSection::Steering},
    {MainList::Eingang, SidebarSection::Para},     {MainList::Kosten, SidebarSection::CleanUp},
    {MainList::Cloudflare, SidebarSection::Cloud}, {MainList::Mail, SidebarSection::Mail},
    {MainList::Prompts, SidebarSection::Tools},
};

} // namespace

class SidebarGroupsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupsOnFirstStart_data()
    {
        QTest::addColumn<bool>("mail");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("open");
        // The Mail group is missing here although the map places a list in it: the flag outranks
        // the placement.
        QTest::newRow("mail off") << false << QStringList{u"Today"_qs,    u"Steering"_qs, u"PARA"_qs,
                                                          u"Clean Up"_qs, u"Cloud"_qs,    u"Tools"_qs}
                                  << QStringList{u"Today"_qs, u"Steering"_qs};
        // The open column is what a first start shows unfolded. With mail on, its group stands
        // before Tools and starts open.
        QTest::newRow("mail on") << true << QStringList{u"Today"_qs, u"Steering"_qs, u"PARA"_qs, u"Clean Up"_qs,
                                                        u"Cloud"_qs, u"Mail"_qs,     u"Tools"_qs}
                                 << QStringList{u"Today"_qs, u"Steering"_qs, u"Mail"_qs};
    }
    void groupsOnFirstStart()
    {
        QFETCH(bool, mail);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, open);
        QStringList shown;
        QStringList opened;
        // The last argument says there are no tool rows; Tools still appears, because Prompts is
        // placed in it.
        for (const SidebarGroup& group : sidebarGroups::visible(mail, placed, false)) {
            shown << group.title;
            // An empty toggled text means nothing was toggled, so this yields each group's
            // default.
            if (sidebarGroups::isOpen(group, QString()))
                opened << group.title;
        }
        QCOMPARE(shown, titles);
        QCOMPARE(opened, open);
    }

    // A group's lists follow the catalogue's order, whatever order they were placed in; a group
    // without lists is left out, but for Tools while it has tool rows.
    void groupsHoldThePlacedListsInCatalogueOrder()
    {
        const std::map<MainList, SidebarSection> steering = {
            {MainList::Alle, SidebarSection::Steering},
            {MainList::Park, SidebarSection::Steering},
            {MainList::Weiter, SidebarSection::Steering},
        };
        const auto groups = sidebarGroups::visible(true, steering, false);
        // QCOMPARE wants both sides of one type, hence the size_t.
        QCOMPARE(groups.size(), size_t(1));
        QCOMPARE(groups.front().title, u"Steering"_qs);
        QCOMPARE(groups.front().pages, (std::vector{MainList::Weiter, MainList::Park, MainList::Alle}));
        // Same placement, but now with tool rows: Tools joins at the end with an empty page list.
        const auto withTools = sidebarGroups::visible(true, steering, true);
        QCOMPARE(withTools.size(), size_t(2));
        QCOMPARE(withTools.back().section, SidebarSection::Tools);
        QVERIFY(withTools.back().pages.empty());
        QVERIFY(sidebarGroups::visible(false, {}, false).empty());
    }

    void togglingKeepsASortedSet()
    {
        // The text grows and shrinks through the steps: "Steering", "PARA|Steering", then "PARA".
        // PARA is added second but comes first, since the pieces are sorted.
        QString toggled;
        toggled = sidebarGroups::toggle(toggled, u"Steering"_qs);
        QCOMPARE(toggled, u"Steering"_qs);
        toggled = sidebarGroups::toggle(toggled, u"PARA"_qs);
        QCOMPARE(toggled, u"PARA|Steering"_qs);
        toggled = sidebarGroups::toggle(toggled, u"Steering"_qs);
        QCOMPARE(toggled, u"PARA"_qs);
        // Unknown titles, empty pieces and repeats are read as the set of the pieces.
        QCOMPARE(sidebarGroups::toggle(u"|Tools||Tools|Gone"_qs, u"Cloud"_qs), u"Cloud|Gone|Tools"_qs);
    }

    void openStateFlipsTheDefault_data()
    {
        QTest::addColumn<QString>("toggled");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("open");
        QTest::newRow("default open") << u""_qs << u"Today"_qs << true;
        // A listed title means the opposite of its default: Steering starts open, so it is closed
        // here, while Tools in the next row starts closed and is open.
        QTest::newRow("open toggled closed") << u"Steering"_qs << u"Steering"_qs << false;
        QTest::newRow("closed toggled open") << u"PARA|Tools"_qs << u"Tools"_qs << true;
        // Neither a title without a group nor an empty piece affects Cloud, which keeps its
        // default.
        QTest::newRow("default closed") << u"Gone|"_qs << u"Cloud"_qs << false;
    }
    void openStateFlipsTheDefault()
    {
        QFETCH(QString, toggled);
        QFETCH(QString, group);
        QFETCH(bool, open);
        const auto groups = sidebarGroups::visible(true, placed, false);
        const auto found = std::ranges::find(groups, group, &SidebarGroup::title);
        // Ends the row if no group has this title, before the iterator is dereferenced below.
        QVERIFY(found != groups.end());
        QCOMPARE(sidebarGroups::isOpen(*found, toggled), open);
    }

    void sidebarTitles()
    {
        // The sidebar's own wording is shorter than the screen name, where ScreenNameTest expects
        // "Decide Today" for the same list.
        QCOMPARE(sidebarGroups::sidebarTitle(MainList::Heute), u"Today"_qs);
        QCOMPARE(sidebarGroups::sidebarTitle(MainList::Alle), u"All"_qs);
        QCOMPARE(sidebarGroups::sidebarTitle(MainList::Arbeit), u"What You’re Working On"_qs);
    }
};

TAVRIN_TEST(SidebarGroupsTest)

#include "SidebarGroupsTest.moc"
