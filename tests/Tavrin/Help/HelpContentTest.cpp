/*
 * Pins down the embedded help register and its release logs: how many features there are, how they
 * spread over the areas, which hints they carry and what a search puts first. Most checks read the
 * raw texts through embedded(), while those on places and on wording go through a PelorHost, which
 * adds progress and rewords the register for this desktop. The expected numbers and ids are
 * written out by hand, so a change to the register's content has to be followed here. Data rows
 * feed the slot named like their _data slot.
 */
#include "Tavrin/Help/HelpContent.h"
#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/PelorHost.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Parses the texts as they are embedded, without the host's rewording. The last test relies on
// that difference.
PelorLibrary embedded()
{
    return PelorLibrary(HelpContent::registerText(), HelpContent::releaseTexts());
}

} // namespace

class HelpContentTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void registerAndLogsRead()
    {
        const PelorLibrary library = embedded();
        // This total is tied to the rows of areasHoldTheirFeatures: 10 + 13 + 10 + 4 + 6 + 4 = 47.
        // A feature added to the register changes this number, one of those rows and the two set
        // sizes further down.
        QCOMPARE(library.features().size(), size_t(47));
        QCOMPARE(library.registerDocument().areas.size(), size_t(6));
        QCOMPARE(library.registerDocument().app.version, u"2.0.0"_qs);
        QStringList versions;
        for (const auto& log : library.shippedReleases())
            versions << log.version;
        // Lists compare in order, so the newest version has to come first.
        QCOMPARE(versions, (QStringList{u"2.0.0"_qs, u"1.4.0"_qs, u"1.3.1"_qs, u"1.3.0"_qs}));
        const auto isNew = [&library](const auto& f) { return library.isNew(f); };
        // Depends on the register's current version as well as on its features, so expect the
        // count to move with a release.
        QCOMPARE(std::count_if(library.features().begin(), library.features().end(), isNew), 13);
    }

    void areasHoldTheirFeatures_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("count");
        QTest::newRow("entscheiden") << u"entscheiden"_qs << 10;
        QTest::newRow("arbeit") << u"arbeit"_qs << 13;
        QTest::newRow("mac") << u"mac"_qs << 10;
        QTest::newRow("agenten") << u"agenten"_qs << 4;
        QTest::newRow("ideen") << u"ideen"_qs << 6;
        QTest::newRow("hintergrund") << u"hintergrund"_qs << 4;
    }
    void areasHoldTheirFeatures()
    {
        QFETCH(QString, area);
        QFETCH(int, count);
        QCOMPARE(int(embedded().features(area).size()), count);
    }

    // Sets drop duplicates. With 47 features read, two sharing an id would leave 46 in the set and
    // fail the size check.
    void idsAndNamesAreDistinctAndEntriesNameThem()
    {
        const PelorLibrary library = embedded();
        QSet<QString> ids;
        QSet<QString> names;
        for (const auto& feature : library.features()) {
            ids.insert(feature.id);
            names.insert(feature.name);
            QVERIFY2(feature.isConfirmed(), qPrintable(feature.id));
            // Both ends are allowed: a benefit of 69 or 428 UTF-16 units passes, 68 or 429 fails
            // and prints the feature's id.
            QVERIFY2(feature.benefit.size() >= 69 && feature.benefit.size() <= 428, qPrintable(feature.id));
        }
        QCOMPARE(ids.size(), 47);
        QCOMPARE(names.size(), 47);
        // Runs after the loop above because it needs the full set of ids. A log entry naming a
        // renamed or removed feature fails here with its version and id.
        for (const auto& log : library.releases())
            for (const auto& entry : log.entries)
                QVERIFY2(ids.contains(entry.feature), qPrintable(log.version + u' ' + entry.feature));
    }

    // Sending a project to the idea service is built: the chart names it where the user finds it.
    void theIdeaSendingIsPresented()
    {
        const PelorLibrary library = embedded();
        const auto sending = std::find_if(library.features().begin(), library.features().end(),
                                          [](const auto& feature) { return feature.id == u"mirevo-send"_qs; });
        QVERIFY(sending != library.features().end());
        QCOMPARE(sending->location.path, u"All Projects › Project page › More actions › Send to Mirevo…"_qs);
        bool logged = false;
        // Once true, the flag stays true, so an entry in any one release is enough.
        for (const auto& log : library.releases())
            for (const auto& entry : log.entries)
                logged = logged || entry.feature == u"mirevo-send"_qs;
        QVERIFY(logged);
    }

    void hintsInRegisterOrder()
    {
        QStringList hinted;
        const PelorLibrary library = embedded();
        for (const auto& feature : library.features())
            if (feature.hint)
                hinted << feature.id + u'=' + feature.hint->situation;
        // The order matters as much as the pairs: when several situations hold at once, the host
        // offers the hint that comes first in the register. The part after the equals sign is the
        // situation name that HelpSituation::values is asked for.
        QCOMPARE(hinted,
                 (QStringList{u"laeuft-noch=running.servers"_qs, u"speicher-karte=disk.tight"_qs,
                              u"sichern-und-anhalten=limit.high"_qs}));
    }

    void placesDiscover_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<std::optional<QString>>("selection");
        QTest::addColumn<QStringList>("discovered");
        // Each value streamed into a row must have exactly its column's type, so the text is
        // wrapped as an optional string here. It is read as UTF-8 because one section name starts
        // with an umlaut.
        const auto select = [](const char* s) { return std::optional(QString::fromUtf8(s)); };
        // One place can discover several features at once.
        QTest::newRow("mac limits") << MainList::Mac << select("claude:limits")
                                    << QStringList{u"limits"_qs, u"sichern-und-anhalten"_qs};
        // The disk map is on the volume pages, not on the list's first page.
        QTest::newRow("mac alone") << MainList::Mac << std::optional<QString>() << QStringList{};
        QTest::newRow("a volume's page") << MainList::Mac << select("vol:/home") << QStringList{u"speicher-karte"_qs};
        QTest::newRow("eingang") << MainList::Eingang << std::optional<QString>()
                                 << QStringList{u"zuruf"_qs, u"eingang-para"_qs, u"merken"_qs};
        QTest::newRow("alle table") << MainList::Alle << select("table") << QStringList{u"steuerung"_qs};
        // The list is Heute, yet the settings section is what gets discovered: here the selection
        // decides, not the list beside it.
        QTest::newRow("watched folders") << MainList::Heute << select("settings:Überwachte Folder")
                                         << QStringList{u"ueberwachte-ordner"_qs};
        // Opening one section discovers that section's feature but not mcp-server, which belongs
        // to the settings list without a selection, as the last row shows.
        QTest::newRow("general settings only")
            << MainList::Alle << select("settings:Allgemein") << QStringList{u"shortcut"_qs};
        QTest::newRow("help tool") << MainList::Heute << select("tool:hilfe") << QStringList{u"hilfe"_qs};
        QTest::newRow("settings list") << MainList::Einstellungen << std::optional<QString>()
                                       << QStringList{u"mcp-server"_qs};
    }
    void placesDiscover()
    {
        QFETCH(MainList, list);
        QFETCH(std::optional<QString>, selection);
        QFETCH(QStringList, discovered);
        // The slot runs once per row, so the counter has to be static to give each row its own
        // domain. With a shared one, limits from the first row could turn up in the second, which
        // expects nothing.
        static int domain = 0;
        PelorHost host(Defaults(u"test.help.places."_qs + QString::number(++domain)), HelpContent::registerText(),
                       HelpContent::releaseTexts());
        host.visited(list, selection);
        QStringList found(host.progress().discovered().begin(), host.progress().discovered().end());
        // The discovered ids come from a set, whose order is not fixed, so both sides are sorted
        // before they are compared.
        found.sort();
        discovered.sort();
        QCOMPARE(found, discovered);
    }

    void searchFindsTheApplicationsFeatures_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("first");
        QTest::newRow("disk full") << u"disk full"_qs << u"speicher-karte"_qs;
        QTest::newRow("server still running") << u"server still running"_qs << u"laeuft-noch"_qs;
        QTest::newRow("limit") << u"limit"_qs << u"limits"_qs;
    }
    void searchFindsTheApplicationsFeatures()
    {
        QFETCH(QString, question);
        QFETCH(QString, first);
        const auto found = embedded().search(question, 8);
        // Must come before front(), which is undefined on an empty result. A failed QVERIFY leaves
        // the slot at once.
        QVERIFY(!found.empty());
        QCOMPARE(found.front().id, first);
        QVERIFY(found.size() <= 8);
    }

    // The application's help reads the register in this desktop's words, and finds what it shows:
    // the capture shortcut is searched as it is written on screen.
    void theHostsRegisterIsWordedForThisDesktop()
    {
        PelorHost host(Defaults(u"test.help.content.worded"_qs), HelpContent::registerText(),
                       HelpContent::releaseTexts());
        // A host whose register can't be read has no library, so this is checked before the
        // pointer is followed.
        QVERIFY(host.library());
        const PelorLibrary& library = *host.library();
        const auto capture = library.feature(u"merken"_qs);
        QVERIFY(capture);
        QCOMPARE(capture->name, u"Capture (Ctrl+Shift+M)"_qs);
        const auto mac = std::find_if(library.registerDocument().areas.begin(), library.registerDocument().areas.end(),
                                      [](const auto& area) { return area.id == u"mac"_qs; });
        QVERIFY(mac != library.registerDocument().areas.end());
        QCOMPARE(mac->name, u"This Computer"_qs);
        // Covers all features, so a newly added path that still says This Mac after the rewording
        // fails and is printed.
        for (const auto& feature : library.features())
            QVERIFY2(!feature.location.path.contains(u"This Mac"_qs), qPrintable(feature.location.path));
        const auto found = library.search(u"ctrl shift"_qs, 8);
        QVERIFY(!found.empty());
        QCOMPARE(found.front().id, u"merken"_qs);
        // The same question finds nothing in the raw register, which shows that the host's search
        // runs over the reworded text and not over the embedded one.
        QVERIFY(embedded().search(u"ctrl shift"_qs, 8).empty());
    }
};

TAVRIN_TEST(HelpContentTest)
#include "HelpContentTest.moc"
