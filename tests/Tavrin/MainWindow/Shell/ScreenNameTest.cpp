/*
 * Checks the one-line name that screenName::of makes from a selection, the sidebar list, the
 * project tab and the settings sections. Qt Test pairs name_data() with name() by the suffix and
 * runs the body once per row. The body gives every row the same two settings sections, so the
 * expected texts of the settings rows rest on that fixed list.
 */
#include "Tavrin/MainWindow/ScreenName.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ScreenNameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void name_data()
    {
        // Each column type must be exactly the one QFETCH names in name(), or the fetch fails at
        // run time.
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<MainList>("list");
        QTest::addColumn<ProjectTab>("tab");
        QTest::addColumn<QString>("expected");
        const std::optional<QString> none;
        QTest::newRow("no selection") << none << MainList::Laeuft << ProjectTab::Overview << u"Still Running"_qs;
        // The list is Heute, yet its title is missing from the result: a known tool is named under
        // "Tool".
        QTest::newRow("known tool") << std::optional(u"tool:brain"_qs) << MainList::Heute << ProjectTab::Overview
                                    << u"Tool › Idea Brain"_qs;
        // A tool that is not known falls back to the list's title and the key's first piece:
        // "tool:hammer" gives "tool".
        QTest::newRow("unknown tool") << std::optional(u"tool:hammer"_qs) << MainList::Mac << ProjectTab::Overview
                                      << u"This Mac › tool"_qs;
        QTest::newRow("table") << std::optional(u"table"_qs) << MainList::Alle << ProjectTab::Overview
                               << u"Project Table"_qs;
        QTest::newRow("calendar") << std::optional(u"calendar"_qs) << MainList::Ziele << ProjectTab::Overview
                                  << u"Calendar"_qs;
        // A bare UUID counts as a project. This is the one row with a tab other than Overview, and
        // the tab ends the name.
        QTest::newRow("project on launch")
            << std::optional(u"0f8fad5b-d9cb-469f-a165-70867728950e"_qs) << MainList::Weiter << ProjectTab::Launch
            << u"Continuing › Project › Launch"_qs;
        // A settings pane by its section's title; a raw text nobody registered as it is.
        QTest::newRow("settings section") << std::optional(u"settings:Allgemein"_qs) << MainList::Einstellungen
                                          << ProjectTab::Overview << u"Settings › General"_qs;
        // Only the first colon separates: the rest, "Mail:Konten", is looked up whole.
        QTest::newRow("settings section with a colon")
            << std::optional(u"settings:Mail:Konten"_qs) << MainList::Einstellungen << ProjectTab::Overview
            << u"Settings › Mail Accounts"_qs;
        // "Mail" is merely the beginning of the registered "Mail:Konten" and must not match it.
        QTest::newRow("settings section nobody registered")
            << std::optional(u"settings:Mail"_qs) << MainList::Einstellungen << ProjectTab::Overview
            << u"Settings › Mail"_qs;
        QTest::newRow("key without entry")
            << std::optional(u"cf:zone:z1"_qs) << MainList::Cloudflare << ProjectTab::Overview << u"Cloudflare › cf"_qs;
        // The empty piece before the first colon is skipped, so "left" decides the name.
        QTest::newRow("leading colon") << std::optional(u":left:x"_qs) << MainList::Abraeumen << ProjectTab::Overview
                                       << u"Left to Clear › Build Leftovers"_qs;
        // No piece is left to name, so the whole text stands as it is.
        QTest::newRow("only colons") << std::optional(u"::"_qs) << MainList::Heute << ProjectTab::Overview
                                     << u"Decide Today › ::"_qs;
    }
    void name()
    {
        QFETCH(std::optional<QString>, selection);
        QFETCH(MainList, list);
        QFETCH(ProjectTab, tab);
        QFETCH(QString, expected);
        const std::vector<SettingsSection> settings{
            {.raw = u"Allgemein"_qs, .order = 10, .title = u"General"_qs},
            {.raw = u"Mail:Konten"_qs, .order = 20, .title = u"Mail Accounts"_qs}};
        QCOMPARE(screenName::of(selection, list, tab, settings), expected);
    }
};

TAVRIN_TEST(ScreenNameTest)

#include "ScreenNameTest.moc"
