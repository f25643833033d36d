/*
 * Fixes the texts by which tool pages and project tabs are named in routes, titles and parsing.
 * Raw value, title and route of each tool are written out, and parsing must lead back to the same
 * tool. The wide page functions build on those routes: one gives a heading, the other a key that
 * tells whether two showings are the same page. Project tabs go through the general enum
 * conversion, with their label as raw text.
 */
#include "Tavrin/MainWindow/MainTool.h"
#include "Tavrin/Store/ProjectTab.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Needed for use as QTest columns; the optional form is a type of its own and has to be declared
// too.
Q_DECLARE_METATYPE(tavrin::MainTool)
Q_DECLARE_METATYPE(std::optional<tavrin::ProjectTab>)

// The tool pages' and the project tabs' raw texts, titles and parsing, and the wide page's title.
class MainToolTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Raw value and title are separate texts: the raw one goes into routes and is parsed, the
    // title is only displayed. Changing a title leaves routes alone, changing a raw value does
    // not.
    void tools_data()
    {
        QTest::addColumn<MainTool>("tool");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::newRow("chat") << MainTool::Chat << u"chat"_qs << u"Chat"_qs;
        QTest::newRow("brain") << MainTool::Brain << u"brain"_qs << u"Idea Brain"_qs;
        QTest::newRow("karte") << MainTool::Karte << u"karte"_qs << u"Thought Map"_qs;
        QTest::newRow("portfolio") << MainTool::Portfolio << u"portfolio"_qs << u"Portfolio Knowledge"_qs;
        QTest::newRow("resonanz") << MainTool::Resonanz << u"resonanz"_qs << u"Resonances"_qs;
        QTest::newRow("calibrate") << MainTool::Calibrate << u"calibrate"_qs << u"Calibrate"_qs;
        // A title can be far from the raw value, so neither can be derived from the other.
        QTest::newRow("inbox") << MainTool::Inbox << u"inbox"_qs << u"My Reports & Notes"_qs;
        QTest::newRow("scan") << MainTool::Scan << u"scan"_qs << u"Scan"_qs;
        QTest::newRow("web") << MainTool::Web << u"web"_qs << u"Website"_qs;
        QTest::newRow("hilfe") << MainTool::Hilfe << u"hilfe"_qs << u"Help"_qs;
        QTest::newRow("mirevo") << MainTool::Mirevo << u"mirevo"_qs << u"Send to Mirevo"_qs;
    }
    void tools()
    {
        QFETCH(MainTool, tool);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QCOMPARE(mainTools::rawValue(tool), raw);
        QCOMPARE(mainTools::title(tool), title);
        // The route is the raw value behind the prefix "tool:", for example "tool:scan".
        QCOMPARE(mainTools::route(tool), u"tool:"_qs + raw);
        // The way back must give the same tool, or a stored raw value would open another page.
        QCOMPARE(mainTools::fromRawValue(raw), std::optional(tool));
        // The wide page titles a tool as the window does, except the web page (below).
        if (tool != MainTool::Web)
            QCOMPARE(mainTools::widePageTitle(u"tool:"_qs + raw, u"ignored"_qs), title);
    }

    // Parsing takes the exact raw value only: no trimming, no change of case and no titles.
    void unknownTools_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << u"Chat"_qs;
        QTest::newRow("padded") << u" scan"_qs;
        QTest::newRow("title, not raw") << u"Help"_qs;
        // The prefix has to be taken off before parsing; a whole route is no raw value.
        QTest::newRow("with prefix") << u"tool:chat"_qs;
    }
    void unknownTools()
    {
        QFETCH(QString, text);
        QVERIFY(!mainTools::fromRawValue(text));
    }

    void widePageTitle_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("webTitle");
        QTest::addColumn<QString>("title");
        // The web title is ignored on pages other than the web page.
        QTest::newRow("table") << u"table"_qs << u"Docs"_qs << u"Project Table"_qs;
        QTest::newRow("calendar") << u"calendar"_qs << QString() << u"Calendar"_qs;
        QTest::newRow("web with title") << u"tool:web"_qs << u"Release notes"_qs << u"Release notes"_qs;
        // Without a title of its own the web page has an empty heading; it does not fall back to
        // the tool's title "Website".
        QTest::newRow("web without title") << u"tool:web"_qs << QString() << QString();
        // The prefix with nothing behind it names no tool, and the web title is not used in its
        // place.
        QTest::newRow("tool: alone") << u"tool:"_qs << u"Docs"_qs << QString();
        // Routes are matched with their letter case, as raw values are, and an unknown one gives
        // an empty heading rather than an error.
        QTest::newRow("tool in other case") << u"tool:Brain"_qs << QString() << QString();
        QTest::newRow("no such tool") << u"tool:hammer"_qs << QString() << QString();
        QTest::newRow("table in other case") << u"Table"_qs << QString() << QString();
        QTest::newRow("not wide") << u"mac:memory"_qs << QString() << QString();
    }
    void widePageTitle()
    {
        QFETCH(QString, route);
        QFETCH(QString, webTitle);
        QFETCH(QString, title);
        QCOMPARE(mainTools::widePageTitle(route, webTitle), title);
    }

    // The same web address keeps its page whatever the heading; another address, or none,
    // is another page. Other routes are told apart by the route alone.
    void widePageKey_data()
    {
        // An empty address text stands for none.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("otherRoute");
        QTest::addColumn<QString>("otherAddress");
        QTest::addColumn<bool>("same");
        // Two addresses that differ only in their path are enough to make two pages.
        const QString a = u"https://example.org/a"_qs;
        const QString b = u"https://example.org/b"_qs;
        QTest::newRow("web, same address") << u"tool:web"_qs << a << u"tool:web"_qs << a << true;
        QTest::newRow("web, other address") << u"tool:web"_qs << a << u"tool:web"_qs << b << false;
        // Losing the address changes the key, so the page counts as another one.
        QTest::newRow("web, address gone") << u"tool:web"_qs << a << u"tool:web"_qs << QString() << false;
        // A missing address equals a missing address, so showing the empty web page again keeps
        // it.
        QTest::newRow("web, no address twice") << u"tool:web"_qs << QString() << u"tool:web"_qs << QString() << true;
        QTest::newRow("scan ignores the address") << u"tool:scan"_qs << a << u"tool:scan"_qs << b << true;
        QTest::newRow("table ignores the address") << u"table"_qs << a << u"table"_qs << QString() << true;
        // Only the exact route "tool:web" takes the address into its key; with a capital letter it
        // is treated like any other route, and a and b give the same key.
        QTest::newRow("web in other case is no web page") << u"tool:Web"_qs << a << u"tool:Web"_qs << b << true;
        // The route is part of the key, so a shared address does not join two tools.
        QTest::newRow("another tool, same address") << u"tool:web"_qs << a << u"tool:scan"_qs << a << false;
    }
    void widePageKey()
    {
        QFETCH(QString, route);
        QFETCH(QString, address);
        QFETCH(QString, otherRoute);
        QFETCH(QString, otherAddress);
        QFETCH(bool, same);
        const auto url = [](const QString& text) {
            return text.isEmpty() ? std::optional<QUrl>() : std::optional(QUrl(text));
        };
        // Only equality is checked, so the form of the key itself may change freely.
        QCOMPARE(mainTools::widePageKey(route, url(address)) == mainTools::widePageKey(otherRoute, url(otherAddress)),
                 same);
    }

    void projectTabs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ProjectTab>>("tab");
        QTest::newRow("Overview") << u"Overview"_qs << std::optional(ProjectTab::Overview);
        // Label and enumerator differ here: the text "Report" stands for ProjectTab::Bericht, and
        // the enumerator's name is refused below.
        QTest::newRow("Report") << u"Report"_qs << std::optional(ProjectTab::Bericht);
        QTest::newRow("README") << u"README"_qs << std::optional(ProjectTab::Readme);
        QTest::newRow("Launch") << u"Launch"_qs << std::optional(ProjectTab::Launch);
        QTest::newRow("Mission") << u"Mission"_qs << std::optional(ProjectTab::Mission);
        // Tab labels are matched exactly, as the tools' raw values are: neither case nor spaces
        // are forgiven.
        QTest::newRow("lower case") << u"report"_qs << std::optional<ProjectTab>();
        QTest::newRow("case name") << u"bericht"_qs << std::optional<ProjectTab>();
        QTest::newRow("padded") << u"Launch "_qs << std::optional<ProjectTab>();
    }
    void projectTabs()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ProjectTab>, tab);
        QCOMPARE(enumFromString<ProjectTab>(text), tab);
        if (tab)
            QCOMPARE(enumToString(*tab), text); // the raw text is the label, in declaration order
    }

    // The order of EnumText's values is checked apart from the conversions, which would pass in
    // any order.
    void projectTabOrder()
    {
        QStringList labels;
        for (const auto& [tab, label] : EnumText<ProjectTab>::values)
            labels << QString::fromUtf8(label);
        QCOMPARE(labels, (QStringList{u"Overview"_qs, u"Report"_qs, u"README"_qs, u"Launch"_qs, u"Mission"_qs}));
    }
};

TAVRIN_TEST(MainToolTest)
#include "MainToolTest.moc"
