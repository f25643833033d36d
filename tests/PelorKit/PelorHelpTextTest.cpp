/*
 * Pins the wording, order and parsing rules behind the help page. A small register is written as
 * JSON and read by the real PelorLibrary, and PelorHelpText is then asked with that library and a
 * set of discovered feature ids. The set is passed in with each call, so the slots need no setup
 * and no order. Dates and tab names are checked without a library.
 */
#include "PelorKit/PelorHelpText.h"
#include "PelorKit/PelorHelpTab.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Lets the enum be a column type in the table of tabs_data. The macro specialises a Qt template,
// so it has to stand at global scope, outside the anonymous namespace, and ahead of the first use.
Q_DECLARE_METATYPE(tavrin::PelorHelpTab)

namespace {

// The benefit is derived from the name, "Brings " + name, and the tooltip checks in lines() rely
// on that exact text.
QJsonObject feature(const QString& id, const QString& name, const QString& since)
{
    return QJsonObject{
        {u"id"_qs, id},
        {u"name"_qs, name},
        {u"area"_qs, u"a"_qs},
        {u"benefit"_qs, QString(u"Brings "_qs + name)},
        {u"keywords"_qs, QJsonArray{}},
        {u"location"_qs, QJsonObject{{u"route"_qs, u"main"_qs}, {u"path"_qs, name}}},
        {u"proof"_qs, QJsonObject{}},
        {u"claims"_qs, QJsonArray{}},
        {u"status"_qs, u"confirmed"_qs},
        {u"since"_qs, since},
    };
}

// Two new features (since 2.0.0) among older ones, in a register order that sorts differently.
PelorLibrary helpLibrary()
{
    // "2.0 version" is since "2.0" while the app is "2.0.0". New means equal text, so this feature
    // belongs to the older ones, although both versions have the same numeric value.
    const QJsonObject document{
        {u"schema_version"_qs, 0},
        {u"app"_qs, QJsonObject{{u"id"_qs, u"x"_qs}, {u"name"_qs, u"Tavrin"_qs}, {u"version"_qs, u"2.0.0"_qs}}},
        {u"areas"_qs, QJsonArray{QJsonObject{{u"id"_qs, u"a"_qs}, {u"name"_qs, u"A"_qs}}}},
        {u"features"_qs,
         QJsonArray{feature(u"old-b"_qs, u"beta"_qs, u"1.0.0"_qs), feature(u"new-z"_qs, u"zulu"_qs, u"2.0.0"_qs),
                    feature(u"old-Z"_qs, u"Zed"_qs, u"1.3.0"_qs), feature(u"new-a"_qs, u"alpha"_qs, u"2.0.0"_qs),
                    feature(u"old-v"_qs, u"2.0 version"_qs, u"2.0"_qs)}},
    };
    return PelorLibrary(QJsonDocument(document).toJson(), {});
}

QStringList featureIds(const std::vector<PelorRegister::Feature>& features)
{
    QStringList out;
    for (const auto& f : features)
        out << f.id;
    return out;
}

} // namespace

class PelorHelpTextTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void questionTrimsSpacesAndTabsOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("question");
        QTest::newRow("spaces") << u" disk full "_qs << u"disk full"_qs;
        QTest::newRow("tabs") << u"\tlimit\t"_qs << u"limit"_qs;
        QTest::newRow("only spaces") << u"   "_qs << QString();
        // Only spaces and tabs are cut, at both ends. QString::trimmed would also remove the line
        // break and fail this row.
        QTest::newRow("line break stays") << u"\nlimit "_qs << u"\nlimit"_qs;
    }
    void questionTrimsSpacesAndTabsOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, question);
        QCOMPARE(PelorHelpText::question(typed), question);
    }

    void undiscoveredNewFirstThenByScalarValues()
    {
        const PelorLibrary lib = helpLibrary();
        // The new ones come first, alpha before zulu. The rest follow by the code of their first
        // character: "2" (50), "Z" (90), "b" (98). An order that ignores case would put beta
        // before Zed.
        QCOMPARE(featureIds(PelorHelpText::undiscovered(lib, {})),
                 (QStringList{u"new-a"_qs, u"new-z"_qs, u"old-v"_qs, u"old-Z"_qs, u"old-b"_qs}));
        QCOMPARE(featureIds(PelorHelpText::undiscovered(lib, {u"new-a"_qs, u"old-v"_qs})),
                 (QStringList{u"new-z"_qs, u"old-Z"_qs, u"old-b"_qs}));
        QCOMPARE(PelorHelpText::discoveryLine(lib, {}), u"Ask in your own words. Not discovered yet:"_qs);
    }

    void everythingKnown()
    {
        const PelorLibrary lib = helpLibrary();
        // Holds the five ids of the register plus "gone", which is in no feature. discoveredCount
        // still gives 5, so ids that have left the register are not counted.
        const QSet<QString> all{u"old-b"_qs, u"new-z"_qs, u"old-Z"_qs, u"new-a"_qs, u"old-v"_qs, u"gone"_qs};
        QVERIFY(PelorHelpText::undiscovered(lib, all).empty());
        QCOMPARE(PelorHelpText::discoveryLine(lib, all), u"You know all 5 features. Ask in your own words anyway."_qs);
        QCOMPARE(PelorHelpText::discoveredCount(lib, all), 5);
        QCOMPARE(PelorHelpText::chartHeader(5, 47), u"5 of 47 features discovered"_qs);
    }

    void lines()
    {
        const PelorLibrary lib = helpLibrary();
        QCOMPARE(PelorHelpText::noMatchLine(lib), u"Tavrin knows nothing about that yet. Try other words."_qs);
        // The lookup result is dereferenced unchecked, so the id has to be one that helpLibrary
        // contains.
        const auto zed = *lib.feature(u"old-Z"_qs);
        QCOMPARE(PelorHelpText::chipTooltip(zed, false), u"Not discovered yet: Brings Zed"_qs);
        QCOMPARE(PelorHelpText::chipTooltip(zed, true), u"Brings Zed"_qs);
        QCOMPARE(PelorHelpText::placeholder(), u"How do I…? For example: disk full, limit, server still running"_qs);
    }

    void showMe_data()
    {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("offered");
        QTest::newRow("new") << u"old-b"_qs << u"new"_qs << true;
        // Two things rule the offer out: the kind "removed", compared with exact case as the next
        // row shows, and a feature id the library does not know.
        QTest::newRow("removed") << u"old-b"_qs << u"removed"_qs << false;
        QTest::newRow("Removed is another kind") << u"old-b"_qs << u"Removed"_qs << true;
        QTest::newRow("feature gone") << u"gone"_qs << u"improved"_qs << false;
    }
    void showMe()
    {
        QFETCH(QString, feature);
        QFETCH(QString, kind);
        QFETCH(bool, offered);
        QCOMPARE(PelorHelpText::offersShowMe(helpLibrary(), {feature, kind, u"t"_qs}), offered);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        QTest::newRow("release day") << u"2026-11-07"_qs << u"Nov 7, 2026"_qs;
        QTest::newRow("january") << u"2026-01-30"_qs << u"Jan 30, 2026"_qs;
        // The text is split at hyphens and empty pieces are dropped, which leaves 2026, 12 and 01.
        // Exactly this makes the "negative day" row work too: "2026-02--3" gives the day 3, not
        // -3.
        QTest::newRow("doubled hyphens") << u"-2026--12-01-"_qs << u"Dec 1, 2026"_qs;
        // A month outside 1 to 12 has no name, so the input comes back unchanged. The same happens
        // when there are not three pieces or one is not a number.
        QTest::newRow("month 13") << u"2026-13-01"_qs << u"2026-13-01"_qs;
        QTest::newRow("month 0") << u"2026-00-01"_qs << u"2026-00-01"_qs;
        // The day has to be a number but is not checked against the month: "+45" is read as 45.
        QTest::newRow("day any number") << u"2026-02-+45"_qs << u"Feb 45, 2026"_qs;
        QTest::newRow("negative day") << u"2026-02--3"_qs << u"Feb 3, 2026"_qs;
        // The year is copied as text and not expanded, while month and day lose their leading
        // zeros.
        QTest::newRow("year kept as written") << u"26-3-4"_qs << u"Mar 4, 26"_qs;
        QTest::newRow("two pieces") << u"2026-11"_qs << u"2026-11"_qs;
        QTest::newRow("not a number") << u"2026-11-x"_qs << u"2026-11-x"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void dates()
    {
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QCOMPARE(PelorHelpText::displayDate(date), shown);
    }

    void tabs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PelorHelpTab>("tab");
        QTest::newRow("Seekarte") << u"Seekarte"_qs << PelorHelpTab::seekarte;
        QTest::newRow("lower case") << u"logbuch"_qs << PelorHelpTab::logbuch;
        // loosely ignores case but does not know display labels: "Chart" falls back to kompass, as
        // empty text does.
        QTest::newRow("label") << u"Chart"_qs << PelorHelpTab::kompass;
        QTest::newRow("empty") << QString() << PelorHelpTab::kompass;
    }
    void tabs()
    {
        QFETCH(QString, text);
        QFETCH(PelorHelpTab, tab);
        QCOMPARE(pelorHelpTabs::loosely(text), tab);
        // enumFromString is the strict counterpart: it wants the exact case and gives an empty
        // optional for anything else, where loosely would pick a tab.
        QCOMPARE(enumFromString<PelorHelpTab>(u"Seekarte"_qs), std::optional(PelorHelpTab::seekarte));
        QVERIFY(!enumFromString<PelorHelpTab>(u"seekarte"_qs));
        QVERIFY(!enumFromString<PelorHelpTab>(u"Chart"_qs));
        QCOMPARE(pelorHelpTabs::label(PelorHelpTab::logbuch), u"Logbook"_qs);
    }
};

TAVRIN_TEST(PelorHelpTextTest)
#include "PelorHelpTextTest.moc"
