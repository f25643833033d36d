/*
 * Pins down the two texts that describe a callout: a one-line label made from its title or raw
 * words, and the name of the place it is filed under. The place is looked up in a fixed order,
 * project first, then area, then Inbox. In the data rows a null string means that the field is not
 * set, and the test bodies then leave the Find as the fixture made it.
 */
#include "Tavrin/Callouts/CalloutNames.h"
#include "tests/Tavrin/Callouts/Routing/RoutingFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class CalloutNamesTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void label_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("label");
        const QString fortyEight(48, QLatin1Char('a'));
        QTest::newRow("exactly 48 stays whole") << fortyEight << u"raw"_qs << fortyEight;
        QTest::newRow("49 is cut") << fortyEight + u"b"_qs << u"raw"_qs << fortyEight + u"…"_qs;
        // The thumb and its skin tone are a surrogate pair each, so one visible character takes
        // four QChars. A limit of 48 QChars would cut after 12 thumbs and could split one in the
        // middle.
        QTest::newRow("counted in characters")
            << QString(u"👍🏽"_qs).repeated(49) << u"raw"_qs << QString(u"👍🏽"_qs).repeated(48) + u"…"_qs;
        QTest::newRow("line breaks become blanks") << u"one\ntwo"_qs << u"raw"_qs << u"one two"_qs;
        QTest::newRow("no title: the raw text") << QString() << u"buy milk"_qs << u"buy milk"_qs;
    }
    void label()
    {
        QFETCH(QString, title);
        QFETCH(QString, raw);
        QFETCH(QString, label);
        Find find = test::textCallout(raw);
        // Only a null title stays unset; the last row needs that to reach the raw text.
        if (!title.isNull())
            find.title = title;
        QCOMPARE(CalloutNames::label(find), label);
    }

    void placeName_data()
    {
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<bool>("areaDeleted");
        QTest::addColumn<QString>("place");
        QTest::newRow("known project") << u"/p/shop"_qs << false << false << u"Shop"_qs;
        QTest::newRow("first of two rows with the path") << u"/p/twice"_qs << false << false << u"First"_qs;
        // The path is in no project, so the name comes from the path itself. The slash at the end
        // must not lead to an empty last component.
        QTest::newRow("unknown project: last component") << u"/elsewhere/tool/"_qs << false << false << u"tool"_qs;
        QTest::newRow("project wins over area") << u"/p/shop"_qs << true << false << u"Shop"_qs;
        QTest::newRow("area") << QString() << true << false << u"Area Clients"_qs;
        QTest::newRow("deleted area") << QString() << true << true << u"Inbox"_qs;
        QTest::newRow("neither") << QString() << false << false << u"Inbox"_qs;
    }
    void placeName()
    {
        QFETCH(QString, project);
        QFETCH(bool, inArea);
        QFETCH(bool, areaDeleted);
        QFETCH(QString, place);
        const std::vector<FolderCache> projects{test::knownProject(u"Shop"_qs, u"/p/shop"_qs),
                                                test::knownProject(u"First"_qs, u"/p/twice"_qs),
                                                test::knownProject(u"Second"_qs, u"/p/twice"_qs)};
        ParaBook book;
        // The result can be dereferenced because the book is empty and the name is not blank.
        const QUuid clients = *book.addArea(u"Clients"_qs);
        Find find = test::textCallout(u"x"_qs);
        if (!project.isNull())
            find.project = project;
        // A random id is in no book, which is how a callout looks once its area has been deleted.
        if (inArea)
            find.area = areaDeleted ? QUuid::createUuid() : clients;
        QCOMPARE(CalloutNames::placeName(find, projects, book), place);
    }

    // Without a path there is no name at all, not an empty one and not a fallback such as Inbox.
    void projectNameWithoutAPath() { QCOMPARE(CalloutNames::projectName(std::nullopt, {}), std::nullopt); }
};

TAVRIN_TEST(CalloutNamesTest)

#include "CalloutNamesTest.moc"
