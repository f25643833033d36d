/*
 * Checks the wording and small decisions ListTexts makes for the project list: the count label,
 * the result of the select-all toggle, button texts and the empty state. Three of the tests are
 * slot pairs: Qt Test calls the _data slot once to fill a table, then runs the slot of the same
 * name for each row, where QFETCH reads the columns back by name. Enum values travel through the
 * tables as int and are cast back just before the call. The toggle test names projects by plain
 * words and turns them into ids with idOf.
 */
#include "Tavrin/Projects/ListTexts.h"
#include "tests/Tavrin/Projects/Table/TableFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using EmptyKind = ListTexts::EmptyState::Kind;

class ListTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countLabel_data()
    {
        // Values streamed into a row must follow the order and types of these columns. Plain
        // string literals may fill a QString column: Qt Test converts them from UTF-8, so the
        // middle dots survive.
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("local");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("remoteShown");
        QTest::addColumn<int>("remote");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("expected");
        // Shown and total agree for both kinds (5 of 5, 2 of 2), so the label gives one number
        // each instead of "5 of 5".
        QTest::newRow("all parts") << 5 << 5 << int(SourceFilter::All) << 2 << 2 << 1
                                   << "5 local · 2 GitHub · 1 selected";
        // A part whose count is 0 drops out with its separator, so the label becomes empty and not
        // "0 GitHub".
        QTest::newRow("GitHub only, nothing there") << 0 << 0 << int(SourceFilter::Github) << 0 << 0 << 0 << "";
        // The 3 repositories exist but the source is Local, so not even "0 of 3 GitHub" may
        // appear.
        QTest::newRow("local never names GitHub") << 12 << 12 << int(SourceFilter::Local) << 0 << 3 << 0 << "12 local";
        QTest::newRow("GitHub only with a selection")
            << 4 << 4 << int(SourceFilter::Github) << 3 << 3 << 2 << "3 GitHub · 2 selected";
        QTest::newRow("no grouping of thousands")
            << 1200 << 1200 << int(SourceFilter::Local) << 0 << 0 << 0 << "1200 local";
        // A retired project and an archived repository the filters hide: the sidebar's 20 and
        // the 7 repositories stay in sight beside the rows shown.
        QTest::newRow("hidden ones named")
            << 19 << 20 << int(SourceFilter::All) << 6 << 7 << 0 << "19 of 20 local · 6 of 7 GitHub";
        // Same counts as the row before; only the source differs, and that alone removes "19 of 20
        // local".
        QTest::newRow("GitHub only, an archived one hidden")
            << 19 << 20 << int(SourceFilter::Github) << 6 << 7 << 0 << "6 of 7 GitHub";
    }

    void countLabel()
    {
        QFETCH(int, visible);
        QFETCH(int, local);
        QFETCH(int, source);
        QFETCH(int, remoteShown);
        QFETCH(int, remote);
        QFETCH(int, selected);
        QFETCH(QString, expected);
        // Each brace pair is shown first, total second: {19, 20} reads "19 of 20".
        QCOMPARE(ListTexts::countLabel({visible, local}, SourceFilter(source), {remoteShown, remote}, selected),
                 expected);
    }

    void selectToggled_data()
    {
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("expected");
        // SkipEmptyParts keeps stray blanks from turning into a project with an empty name, which
        // idOf would still give an id.
        const auto l = [](const char* names) { return QString::fromUtf8(names).split(u' ', Qt::SkipEmptyParts); };
        // Both a and b are already ticked, so the toggle clears. The hidden tick goes too, not
        // just the visible ones.
        QTest::newRow("all visible selected, plus a hidden one: empties")
            << l("a b") << l("a b hidden") << QStringList();
        // b is missing, so the result is a and b. It replaces the old selection and does not add
        // to it: "hidden" is dropped.
        QTest::newRow("some unselected: exactly the visible") << l("a b") << l("a hidden") << l("a b");
        // With no visible rows there is nothing to select, and the tick on the hidden project is
        // cleared as well.
        QTest::newRow("nothing visible: empties") << QStringList() << l("hidden") << QStringList();
    }

    void selectToggled()
    {
        QFETCH(QStringList, visible);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, expected);
        // The visible rows go in as an ordered list, the selection as a set. idOf gives equal ids
        // for equal names, which is what lets the three word lists be compared.
        std::vector<QUuid> shown;
        for (const QString& name : visible)
            shown.push_back(idOf(name));
        QSet<QUuid> ticked;
        for (const QString& name : selected)
            ticked.insert(idOf(name));
        QSet<QUuid> wanted;
        for (const QString& name : expected)
            wanted.insert(idOf(name));
        QCOMPARE(ListTexts::selectToggled(shown, ticked), wanted);
    }

    void labelsAndReturn()
    {
        // A count of 0 leaves the brackets out, while the inventory tip below spells its 0.
        QCOMPARE(ListTexts::deepLabel(0), u"Deep Analysis"_qs);
        QCOMPARE(ListTexts::deepLabel(3), u"Deep Analysis (3)"_qs);
        QCOMPARE(ListTexts::inventoryTip(0), u"Reload the GitHub inventory (now: 0 repos not cloned)"_qs);
        // Blanks and tabs alone do not count as a question, but a lone line break does.
        QVERIFY(!ListTexts::returnAsksAI(u" \t "_qs));
        QVERIFY(ListTexts::returnAsksAI(u"\n"_qs)); // line breaks are the store's to trim
        QVERIFY(ListTexts::returnAsksAI(u" shop "_qs));
    }

    void emptyState_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("steering");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<bool>("foundNothing");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("askable");
        const int none = int(SteeringFilter::None);
        // No folder is watched here, yet the kind is Search and not ChooseFolder: the search text
        // is looked at first.
        QTest::newRow("a search wins even without a watch folder")
            << "shop" << none << int(SourceFilter::Local) << false << false << int(EmptyKind::Search)
            << "Nothing for “shop”" << true;
        QTest::newRow("the AI found nothing either: no second call")
            << "shop" << none << int(SourceFilter::Local) << true << true << int(EmptyKind::Search)
            << "Nothing for “shop”" << false;
        QTest::newRow("no watch folder") << "" << none << int(SourceFilter::Local) << false << false
                                         << int(EmptyKind::ChooseFolder) << "" << false;
        // Steering is None here, so the source decides the kind. The next row sets Klar with the
        // same source and gets Slice, so a steering filter outranks the GitHub-only one.
        QTest::newRow("GitHub only without repositories")
            << "" << none << int(SourceFilter::Github) << true << false << int(EmptyKind::GitHubOnly)
            << "No GitHub-only repos" << false;
        QTest::newRow("GitHub only in a slice names the slice")
            << "" << int(SteeringFilter::Klar) << int(SourceFilter::Github) << true << false << int(EmptyKind::Slice)
            << "Nothing clear left" << false;
        QTest::newRow("archive slice") << "" << int(SteeringFilter::Archivieren) << int(SourceFilter::Local) << true
                                       << false << int(EmptyKind::Slice) << "Nothing to archive" << false;
    }

    void emptyState()
    {
        QFETCH(QString, search);
        QFETCH(int, steering);
        QFETCH(int, source);
        QFETCH(bool, watching);
        QFETCH(bool, foundNothing);
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, askable);
        ListFilters filters;
        filters.search = search;
        filters.steering = SteeringFilter(steering);
        filters.source = SourceFilter(source);
        const ListTexts::EmptyState state = ListTexts::emptyState(filters, watching, false, foundNothing);
        QCOMPARE(int(state.kind), kind);
        QCOMPARE(state.title, title);
        QCOMPARE(state.searchEnabled, askable);
        // This description belongs to the state after an AI search without a result, so it is
        // compared just for rows that set foundNothing.
        if (foundNothing)
            QCOMPARE(state.description, u"The AI found nothing that fits in your projects either."_qs);
    }
};

// Q_OBJECT inside a .cpp needs the moc output included after the class; without it the class's
// meta-object would be undefined at link time.
TAVRIN_TEST(ListTextsTest)
#include "ListTextsTest.moc"
