/*
 * Pins how strictly the automation helpers read their input, mostly at the edges where Qt's own
 * conversions or a simple comparison would be more lenient. Nearly all tests are tables: a method
 * ending in _data adds rows, and the method of the same name runs once per row. An empty optional
 * means "no result", and where a column holds a QUuid the null id plays that part. Text is an
 * optional too, because a missing parameter and an empty one are different inputs. The project
 * lookup alone needs a store; the others call helpers directly with values.
 */
#include "Tavrin/Automation/AutomationBridge.h"
#include "Tavrin/Automation/WindowChoice.h"
#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QtTest>

#include <limits>

using namespace tavrin;

namespace {

using Text = std::optional<QString>;
using Port = std::optional<quint16>;
using Whole = std::optional<qint64>;
using Decimal = std::optional<double>;
using Position = std::optional<int>;
using Candidates = std::vector<WindowChoice::Candidate>;

// None of these ids may be null, since the tables use the null QUuid for "none". They must also
// differ, as the id is what tells two projects of the same name apart.
const QUuid first(QStringLiteral("{11111111-1111-4111-8111-111111111111}"));
const QUuid second(QStringLiteral("{22222222-2222-4222-8222-222222222222}"));
const QUuid third(QStringLiteral("{33333333-3333-4333-8333-333333333333}"));
const QUuid fourth(QStringLiteral("{44444444-4444-4444-8444-444444444444}"));

// The path is derived from the name, so two projects with the same name share a path and differ in
// their id alone. The lookup test also uses this link to check the record it gets back.
FolderCache project(const QUuid& id, const QString& name)
{
    return {id, name, QStringLiteral("/home/u/dev/") + name, std::nullopt, true};
}

} // namespace

// The small readers the automation routes and actions rely on: the bridge's port, the text
// parameters, the window a screenshot shows, and projects found by their display name.
class AutomationHelpersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsePort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Port>("port");
        QTest::newRow("plain") << "8080" << Port(8080);
        // A sign is allowed as long as the value stays in range, so "-0" is accepted below as 0
        // while "-1" is not.
        QTest::newRow("plus sign") << "+8080" << Port(8080);
        QTest::newRow("minus zero") << "-0" << Port(0);
        QTest::newRow("zero") << "0" << Port(0);
        QTest::newRow("leading zeros") << "00080" << Port(80);
        QTest::newRow("highest") << "65535" << Port(65535);
        // The value must be checked before it is narrowed to 16 bits: 65536 would wrap to 0 and -1
        // to 65535, both of which look like valid ports.
        QTest::newRow("one above") << "65536" << Port();
        QTest::newRow("minus one") << "-1" << Port();
        QTest::newRow("letter after") << "80a" << Port();
        // Blanks are not trimmed, at either end.
        QTest::newRow("leading blank") << " 80" << Port();
        QTest::newRow("trailing blank") << "80 " << Port();
        QTest::newRow("empty") << "" << Port();
        QTest::newRow("sign only") << "+" << Port();
        QTest::newRow("two signs") << "+-1" << Port();
        QTest::newRow("exponent") << "8e3" << Port();
        // These are the Arabic-Indic digits for 80. Just the ASCII digits 0 to 9 count.
        QTest::newRow("other digits") << QStringLiteral("\u0668\u0660") << Port();
        // This is ten times 2^64, so arithmetic that wraps at 64 bits would arrive at 0 and accept
        // it. Overflow has to be noticed while the digits are read.
        QTest::newRow("beyond 64 bits") << "184467440737095516160" << Port();
    }
    void parsePort()
    {
        QFETCH(QString, text);
        QTEST(AutomationBridge::parsePort(text), "port");
    }

    void theKitConfigurationIsFixedButForThePort_data()
    {
        QTest::addColumn<Text>("variable");
        QTest::addColumn<quint16>("port");
        QTest::newRow("unset") << Text() << quint16(9333);
        QTest::newRow("a port") << Text(QStringLiteral("8080")) << quint16(8080);
        // A bad value falls back to 9333 without an error. The trailing blank is enough for that,
        // as in the port table above.
        QTest::newRow("a port that does not parse") << Text(QStringLiteral("80 ")) << quint16(9333);
        // The optional is filled but its text is empty, so the variable is set in the environment
        // with no content, unlike the unset row.
        QTest::newRow("empty") << Text(QString()) << quint16(9333);
    }
    void theKitConfigurationIsFixedButForThePort()
    {
        QFETCH(Text, variable);
        QFETCH(quint16, port);
        // A default-constructed QProcessEnvironment is empty, so a WIBBELT_BRIDGE_PORT set on the
        // machine that runs the tests has no influence.
        QProcessEnvironment environment;
        if (variable)
            environment.insert(QStringLiteral("WIBBELT_BRIDGE_PORT"), *variable);
        const runapp::HarniskRunAppConfig config = AutomationBridge::kitConfig(environment);
        QCOMPARE(config.debugServerPort, port);
        // From here on the expected values are the same for each row: the port variable may not
        // affect any other setting.
        QCOMPARE(config.deduplicationWindow, 2.0);
        QCOMPARE(config.maxLoggedErrors, 50);
        QVERIFY(!config.logToFile && !config.logFilePath);
        QCOMPARE(config.releaseScreenVariant, runapp::ReleaseScreenVariant::friendly);
        QCOMPARE(config.burstThreshold, 5);
        QVERIFY(config.debugServerEnabled);
        QCOMPARE(config.debugServerName, Text(QStringLiteral("Tavrin")));
        QVERIFY(!config.bugReportingEnabled);
        QVERIFY(!config.hasBugReportingSink());
        QVERIFY(!config.bugReportAPIKey && !config.bugReportEnvironment && !config.sentryDSN);
        QVERIFY(config.telegramDisableNotification);
    }

    void textIsTakenUnchanged()
    {
        const QMap<QString, QString> parameters{{QStringLiteral("empty"), QString()},
                                                {QStringLiteral("name"), QStringLiteral(" atlas ")}};
        QCOMPARE(ActionParameters::text(parameters, QStringLiteral("name")), Text(QStringLiteral(" atlas ")));
        // An empty parameter is present and gives an empty text; just a missing key gives no
        // value. The blanks around atlas stay as well.
        QCOMPARE(ActionParameters::text(parameters, QStringLiteral("empty")), Text(QString()));
        QCOMPARE(ActionParameters::text(parameters, QStringLiteral("missing")), Text());
    }

    void wholeNumber_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<Whole>("number");
        QTest::newRow("absent") << Text() << Whole();
        QTest::newRow("plain") << Text("12") << Whole(12);
        QTest::newRow("plus") << Text("+12") << Whole(12);
        QTest::newRow("minus") << Text("-12") << Whole(-12);
        QTest::newRow("empty") << Text("") << Whole();
        QTest::newRow("blank before") << Text(" 12") << Whole();
        QTest::newRow("blank after") << Text("12 ") << Whole();
        QTest::newRow("fraction") << Text("1.5") << Whole();
        QTest::newRow("largest") << Text("9223372036854775807") << Whole(std::numeric_limits<qint64>::max());
        // The smallest value has no positive counterpart in 64 bits: its digits alone are one
        // above the maximum. A reader that parses the digits first and negates afterwards would
        // refuse it.
        QTest::newRow("smallest") << Text("-9223372036854775808") << Whole(std::numeric_limits<qint64>::min());
        // One above the largest value is refused, neither wrapped nor clamped.
        QTest::newRow("overflow") << Text("9223372036854775808") << Whole();
        QTest::newRow("hexadecimal") << Text("0x10") << Whole();
    }
    void wholeNumber()
    {
        QFETCH(Text, text);
        QTEST(ActionParameters::wholeNumber(text), "number");
    }

    void decimal_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<bool>("decimalComma");
        QTest::addColumn<Decimal>("number");
        QTest::newRow("absent") << Text() << false << Decimal();
        QTest::newRow("point") << Text("1.5") << false << Decimal(1.5);
        QTest::newRow("negative") << Text("-0.25") << false << Decimal(-0.25);
        QTest::newRow("exponent") << Text("2e3") << false << Decimal(2000);
        QTest::newRow("comma, not allowed") << Text("1,5") << false << Decimal();
        // The comma is read as a decimal point just when the caller allows it: the same "1,5"
        // gives 1.5 here and nothing in the row before.
        QTest::newRow("comma, allowed") << Text("1,5") << true << Decimal(1.5);
        QTest::newRow("word") << Text("abc") << false << Decimal();
        QTest::newRow("empty") << Text("") << true << Decimal();
        // Common number parsers accept "inf" and "nan", so a result that isn't finite has to be
        // turned away on its own.
        QTest::newRow("infinity") << Text("inf") << false << Decimal();
        QTest::newRow("not a number") << Text("nan") << false << Decimal();
        // A double ends near 1.8e308, so 1e400 would become infinity; it counts as no number.
        QTest::newRow("overflow") << Text("1e400") << false << Decimal();
    }
    void decimal()
    {
        QFETCH(Text, text);
        QFETCH(bool, decimalComma);
        QTEST(ActionParameters::decimal(text, decimalComma), "number");
    }

    void flags_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<bool>("one"); // flagOne: only exactly "1"
        QTest::addColumn<bool>("on"); // flagOn: all but exactly "0"
        // The two readers differ in their default: a missing parameter is off for flagOne and on
        // for flagOn. They agree for exactly "1" and "0" and differ for the other rows, "true"
        // included.
        QTest::newRow("absent") << Text() << false << true;
        QTest::newRow("1") << Text("1") << true << true;
        QTest::newRow("0") << Text("0") << false << false;
        QTest::newRow("true") << Text("true") << false << true;
        QTest::newRow("01") << Text("01") << false << true;
        QTest::newRow("1 with a blank") << Text("1 ") << false << true;
        QTest::newRow("00") << Text("00") << false << true;
        QTest::newRow("empty") << Text("") << false << true;
    }
    void flags()
    {
        QFETCH(Text, text);
        QTEST(ActionParameters::flagOne(text), "one");
        QTEST(ActionParameters::flagOn(text), "on");
    }

    void uuid_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QUuid>("id"); // null: none
        QTest::newRow("upper case") << Text("11111111-1111-4111-8111-111111111111") << first;
        // Parsed ids are compared by value, so the case of the hex digits makes no difference.
        QTest::newRow("lower case") << Text("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee")
                                    << QUuid(QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"));
        // QUuid itself reads the form with braces, as the constants above show, but the parameter
        // has to be the bare form with hyphens.
        QTest::newRow("braces") << Text("{11111111-1111-4111-8111-111111111111}") << QUuid();
        QTest::newRow("without hyphens") << Text("11111111111141118111111111111111") << QUuid();
        QTest::newRow("trailing blank") << Text("11111111-1111-4111-8111-111111111111 ") << QUuid();
        QTest::newRow("too short") << Text("1111111-1111-4111-8111-111111111111") << QUuid();
        QTest::newRow("absent") << Text() << QUuid();
    }
    void uuid()
    {
        QFETCH(Text, text);
        QFETCH(QUuid, id);
        // The table's null id is turned into an empty optional here, so a result that is present
        // but null would not pass as "none".
        QCOMPARE(ActionParameters::uuid(text), id.isNull() ? std::nullopt : std::optional(id));
    }

    void windowChoice_data()
    {
        using C = WindowChoice::Candidate;
        // A candidate holds, in this order, whether it is visible, whether it is the key window,
        // its area and a number that is higher for newer windows. An area equal to largeArea
        // already counts as large, one below it does not.
        const qint64 large = WindowChoice::largeArea;
        QTest::addColumn<Candidates>("windows");
        QTest::addColumn<Position>("chosen");
        QTest::newRow("none") << Candidates() << Position();
        QTest::newRow("none visible") << Candidates{C{false, true, large, 1}, C{false, false, large, 2}} << Position();
        QTest::newRow("the large key window, though another is newer")
            << Candidates{C{true, false, large, 9}, C{true, true, large, 1}} << Position(1);
        // The key window misses the limit by 1 and drops out despite its number 9. Of the two
        // large ones the third has the higher number, 3 against 2, so position 2 is chosen.
        QTest::newRow("a small key window gives way to the newest large one")
            << Candidates{C{true, true, large - 1, 9}, C{true, false, large, 2}, C{true, false, large * 2, 3}}
            << Position(2);
        // Visibility is checked before anything else: the hidden window is the key window, larger
        // and newer, and still loses to position 1.
        QTest::newRow("an invisible key window does not count")
            << Candidates{C{false, true, large * 4, 9}, C{true, false, large, 1}} << Position(1);
        QTest::newRow("no large one: the largest")
            << Candidates{C{true, false, 100, 1}, C{true, true, 500, 2}, C{true, false, 300, 3}} << Position(1);
        // The hidden window with 900 is skipped, and the other two tie at 500. The earlier one
        // wins although the later has the higher number, so age doesn't decide among small
        // windows.
        QTest::newRow("no large one, equal sizes: the first")
            << Candidates{C{false, false, 900, 1}, C{true, false, 500, 2}, C{true, false, 500, 3}} << Position(1);
    }
    void windowChoice()
    {
        QFETCH(Candidates, windows);
        QFETCH(Position, chosen);
        const std::optional<size_t> position = WindowChoice::choose(windows);
        // The position refers to the list as it was passed in, hidden windows included. It is
        // converted because the table's column holds an optional int and choose returns an
        // optional size_t.
        QCOMPARE(position ? Position(int(*position)) : Position(), chosen);
    }

    void projectsByDisplayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QUuid>("id"); // null: none
        // first and third are both called atlas. The one stored earlier is returned, so the order
        // of the cached folders matters.
        QTest::newRow("the first of two with the same name") << "atlas" << first;
        QTest::newRow("case matters") << "Atlas" << second;
        QTest::newRow("no case folding") << "ATLAS" << QUuid();
        QTest::newRow("no trimming") << "atlas " << QUuid();
        QTest::newRow("no prefix match") << "atl" << QUuid();
        QTest::newRow("empty") << "" << QUuid();
        // The search text writes the last letter as e plus a combining accent, while the stored
        // name uses the single character U+00E9. Comparing code units would find them different,
        // so equivalent spellings must be brought together, though case is kept apart.
        QTest::newRow("canonically equal") << QStringLiteral("cafe\u0301") << fourth;
    }
    void projectsByDisplayName()
    {
        QFETCH(QString, name);
        QFETCH(QUuid, id);
        // The ledger is declared before the store that is built on it, so it is destroyed after
        // it.
        DecisionLedgerStore ledger(QDir::home().filePath(QStringLiteral("decisions.json")));
        WibbeltStore store(ledger);
        // Nothing may be found while no folders are cached. This also shows that a later match
        // comes from the list set next.
        QVERIFY(!AutomationBridge::findProject(store, name));
        store.setCachedFolders(std::vector<FolderCache>{
            project(first, QStringLiteral("atlas")), project(second, QStringLiteral("Atlas")),
            project(third, QStringLiteral("atlas")), project(fourth, QStringLiteral("caf\u00e9"))});
        const std::optional<FolderCache> found = AutomationBridge::findProject(store, name);
        QCOMPARE(found ? found->id : QUuid(), id);
        // A match must be one whole record: the path has to belong to the same project as the
        // name.
        if (found)
            QCOMPARE(found->path, QStringLiteral("/home/u/dev/") + found->displayName);
    }
};

TAVRIN_TEST(AutomationHelpersTest)

#include "AutomationHelpersTest.moc"
