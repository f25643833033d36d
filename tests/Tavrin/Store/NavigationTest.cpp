#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/MainList.h"
#include "Tavrin/Store/MainTableRequest.h"
#include "tests/support/TestRegistry.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

class NavigationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void catalogue_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("subtitle");
        const auto row = [](MainList list, const char* raw, const char* title, const char* icon, const char* subtitle) {
            QTest::newRow(raw) << list << QString::fromUtf8(raw) << QString::fromUtf8(title) << QString::fromUtf8(icon)
                               << QString::fromUtf8(subtitle);
        };
        row(MainList::Heute, "heute", "Decide Today", "sun.max",
            "What is yours to decide, and the stacks to look through.");
        row(MainList::Arbeit, "arbeit", "What You’re Working On", "waveform.path.ecg",
            "The last seven days — and what is open right now.");
        row(MainList::Stopp, "stopp", "Stopped", "stop",
            "Can go — to the Trash in one go, or delete one by typing its name on its page.");
        row(MainList::OhneGit, "ohneGit", "Without Git", "folder",
            "Folders in your watch folders that aren’t repos. Only shown here: Tavrin makes no proposal for them.");
        row(MainList::ParaProjekte, "paraProjekte", "Projects", "folder",
            "What is active: Continue, open callouts and recently edited projects.");
        row(MainList::Ressourcen, "ressourcen", "Resources", "link",
            "Links, repos and videos — shared from the iPhone or captured with ⌘⇧M.");
        row(MainList::Einstellungen, "einstellungen", "Settings", "gearshape", "Open here, not in a separate window.");
    }

    void catalogue()
    {
        QFETCH(MainList, list);
        QFETCH(QString, raw);
        QCOMPARE(mainLists::rawValue(list), raw);
        QCOMPARE(mainLists::fromRawValue(raw), std::optional(list));
        QTEST(mainLists::title(list), "title");
        QTEST(mainLists::icon(list), "icon");
        QTEST(mainLists::subtitle(list), "subtitle");
    }

    void everyListReadsBackAndTitlesDiffer()
    {
        const auto& lists = mainLists::all();
        QCOMPARE(lists.front(), MainList::Heute);
        QCOMPARE(lists.back(), MainList::Einstellungen);
        QSet<QString> titles;
        for (MainList list : lists) {
            QCOMPARE(mainLists::fromRawValue(mainLists::rawValue(list)), std::optional(list));
            QVERIFY(!mainLists::subtitle(list).isEmpty());
            titles.insert(mainLists::title(list));
        }
        QCOMPARE(titles.size(), qsizetype(lists.size()));
    }

    void unknownTextsNameNoList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << QStringLiteral("Heute");
        QTest::newRow("empty") << QString();
        QTest::newRow("route") << QStringLiteral("tool:scan");
        QTest::newRow("spaced") << QStringLiteral(" alle");
    }

    void unknownTextsNameNoList()
    {
        QFETCH(QString, text);
        QVERIFY(!mainLists::fromRawValue(text));
    }

    void tableSpecsCompareAllFourFields()
    {
        const MainTableRequest plain;
        MainTableRequest searched = plain;
        searched.search = QStringLiteral("Park");
        QVERIFY(plain != searched);
        QVERIFY(qHash(plain) != qHash(searched));
        MainTableRequest continuing = plain;
        continuing.verdict = PortfolioDecision::Verdict::Weiter;
        QVERIFY(plain != continuing);
        QVERIFY(qHash(plain) != qHash(continuing));
        MainTableRequest same = plain;
        QCOMPARE(same, plain);
        QCOMPARE(qHash(same), qHash(plain));
    }

    void storeStartsOnTodayAndTellsOnlyRealChanges()
    {
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QCOMPARE(store.state().mainList, MainList::Heute);
        QCOMPARE(store.state().mainTable, MainTableRequest{});
        QCOMPARE(store.state().mainTable.source, SourceFilter::Local);
        QSignalSpy changes(&store, &WibbeltStore::changed);
        store.set(&StoreState::mainTable, MainTableRequest{});
        store.set(&StoreState::mainList, MainList::Heute);
        QCOMPARE(changes.count(), 0);
        store.set(&StoreState::mainList, MainList::Alle);
        QCOMPARE(changes.count(), 1);
    }

    void aNewSelectionOpensOnTheOverview()
    {
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString route = QStringLiteral("tool:scan");
        store.setMainSelection(route);
        store.set(&StoreState::mainTab, ProjectTab::Readme);
        QSignalSpy changes(&store, &WibbeltStore::changed);
        store.setMainSelection(route); // the same route: the open tab stays
        QCOMPARE(store.state().mainTab, ProjectTab::Readme);
        QCOMPARE(changes.count(), 0);
        store.setMainSelection(std::nullopt);
        QCOMPARE(store.state().mainTab, ProjectTab::Overview);
        QCOMPARE(store.state().mainSelection, std::nullopt);
        QCOMPARE(changes.count(), 1);
    }
};

TAVRIN_TEST(NavigationTest)
#include "NavigationTest.moc"
