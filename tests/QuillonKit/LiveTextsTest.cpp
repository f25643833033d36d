/*
 * Checks the texts that the live link shows and sends: the items read from a screen, the snapshot
 * document built from them and from the kit's context, and the hints shown while an action runs.
 * The item tests write normalized items out as short strings, so a row states content, place and
 * order at once. The document tests set fields and look at the JSON from toJson, including which
 * keys are left out. The hint tests depend on an event loop for the timed clearing and on the
 * process-wide default locale for the language.
 */
#include "QuillonKit/Live/QVNLiveActionHint.h"
#include "QuillonKit/Live/QVNLiveSnapshotDocument.h"
#include "QuillonKit/Live/QVNScreenItems.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// The identifier is empty and isSecure is false here; the test for hidden items sets them
// afterwards.
QVNScreenItem item(QString tag, QString text, double x, double y, double width = 20, double height = 10)
{
    return QVNScreenItem{std::move(tag), std::move(text), x, y, width, height, QString(), false};
}

// The items as "tag:text@x,y", in order.

struct LocaleScope {
    // The default locale belongs to the whole process, so it is put back in a destructor, which
    // also runs when a failed QCOMPARE returns early. What is put back is US English and not the
    // locale that was set before.
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

class LiveTextsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Places in the expected strings are rounded, but repeats are judged on the items as they
    // came. The items at 10.2,5 and 10.9,5.5 print as 10,5 and 11,6 and still count as one place,
    // where the button replaces the plain text. White space around a text is cut before texts are
    // compared.
    void theReaderKeepsWhatAPersonReads_data()
    {
        QTest::addColumn<QList<QVNScreenItem>>("items");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a control's text at its place")
            << QList<QVNScreenItem>{item("text", "Save", 10.2, 5), item("button", "Save", 10.9, 5.5)} << 10
            << QStringList{"button:Save@11,6"};
        QTest::newRow("a text elsewhere stays")
            << QList<QVNScreenItem>{item("text", "Save", 40, 5), item("button", "Save", 10, 5)} << 10
            << QStringList{"button:Save@10,5", "text:Save@40,5"};
        QTest::newRow("repeats") << QList<QVNScreenItem>{item("text", "Hi", 1.2, 2), item("text", " Hi\n", 1.7, 2.9)}
                                 << 10 << QStringList{"text:Hi@1,2"};
        // "Gone" has a width of 0 and the second item is only spaces, so neither can be read by a
        // person and both are dropped.
        QTest::newRow("zero size and empty")
            << QList<QVNScreenItem>{item("text", "Gone", 1, 1, 0, 10), item("text", "  ", 1, 20),
                                    item("text", "Kept", 1, 30)}
            << 10 << QStringList{"text:Kept@1,30"};
        // Sorting uses the rounded y: 9.6 and 10.4 both become 10 and form one row, in which x
        // puts a before b, although b's raw y is smaller. 10.6 becomes 11, so c comes last despite
        // its small x.
        QTest::newRow("rows by rounded y, then x")
            << QList<QVNScreenItem>{item("text", "b", 50, 9.6), item("text", "a", 10, 10.4), item("text", "c", 5, 10.6)}
            << 10 << QStringList{"text:a@10,10", "text:b@50,10", "text:c@5,11"};
        QTest::newRow("limit") << QList<QVNScreenItem>{item("text", "one", 0, 1), item("text", "two", 0, 2),
                                                       item("text", "three", 0, 3)}
                               << 2 << QStringList{"text:one@0,1", "text:two@0,2"};
        // 2.5 becomes 3 and -0.5 becomes -1; rounding halves upwards would give 0 for the second.
        QTest::newRow("halves away from zero")
            << QList<QVNScreenItem>{item("text", "h", 2.5, -0.5)} << 10 << QStringList{"text:h@3,-1"};
    }
    void theReaderKeepsWhatAPersonReads()
    {
        QFETCH(QList<QVNScreenItem>, items);
        QFETCH(int, limit);
        QFETCH(QStringList, expected);
        QCOMPARE(saidTexts(screenItems::normalize(items, limit)), expected);
    }

    // A secure item's whole text, label included, is replaced by four bullets whatever its length.
    // A blank secure item is dropped and does not turn into bullets, and the item with the
    // identifier "qvn_button" is left out altogether.
    void secureAndOwnItemsAreNeverRead()
    {
        QVNScreenItem secret = item("textfield", "Password · hunter2", 1, 1);
        secret.isSecure = true;
        QVNScreenItem emptySecret = item("textfield", " ", 1, 40);
        emptySecret.isSecure = true;
        QVNScreenItem own = item("button", "Report a bug", 1, 80);
        own.identifier = QStringLiteral("qvn_button");
        QCOMPARE(saidTexts(screenItems::normalize({secret, emptySecret, own}, 10)),
                 QStringList{QStringLiteral("textfield:\u2022\u2022\u2022\u2022@1,1")});
    }

    // A recognised line is dropped when it holds a known text or is held by one, ignoring case:
    // "SAVE changes" holds "save", and "draft" is part of "Save draft". Lines without a letter or
    // digit are dropped too, while a single "Ä" or "7" is enough to stay.
    void recognitionAddsOnlyWhatTheWalkMissed_data()
    {
        QTest::addColumn<QStringList>("recognised");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("punctuation only")
            << QStringList{"—", "* * *", "Total 12"} << QStringList{} << QStringList{"Total 12"};
        QTest::newRow("contains a known text")
            << QStringList{"SAVE changes", "Open"} << QStringList{"save"} << QStringList{"Open"};
        QTest::newRow("contained in a known text")
            << QStringList{"draft"} << QStringList{"Save draft"} << QStringList{};
        // The known text is empty here. Every string contains the empty one, so it has to be
        // skipped or nothing would ever be added.
        QTest::newRow("nothing known") << QStringList{"Ä", "7"} << QStringList{""} << QStringList{"Ä", "7"};
    }
    void recognitionAddsOnlyWhatTheWalkMissed()
    {
        QFETCH(QStringList, recognised);
        QFETCH(QStringList, known);
        QFETCH(QStringList, added);
        // All items sit at 0,0, since only their texts matter to this comparison.
        QList<QVNScreenItem> lines;
        for (const QString& text : recognised)
            lines.append(item("text", text, 0, 0));
        QList<QVNScreenItem> walked;
        for (const QString& text : known)
            walked.append(item("button", text, 0, 0));
        QCOMPARE(textsOf(screenItems::missing(lines, walked)), added);
    }

    void theDocumentCarriesTheKitsContext()
    {
        QVNLiveSnapshotDocument document;
        // The zone is 3600 seconds ahead of UTC, so 10:15:27.640 must come out as 09:15:27Z, with
        // the milliseconds dropped.
        document.capturedAt = QDateTime(QDate(2025, 3, 4), QTime(10, 15, 27, 640), QTimeZone(3600));
        document.context.currentScreen = QStringLiteral("Inbox");
        document.context.recentScreens = {QStringLiteral("Home"), QStringLiteral("Inbox")};
        // Only the first entry gains a "screen" key, taken from what follows "Screen: ". The
        // second is a navigation without that prefix, and the third has the prefix but another
        // type. An entry without a time gets no "at" key.
        document.context.breadcrumbs = {
            BreadcrumbEntry{QStringLiteral("navigation"), QStringLiteral("Screen: Inbox"), QStringLiteral("t1")},
            BreadcrumbEntry{QStringLiteral("navigation"), QStringLiteral("Opened Inbox"), std::nullopt},
            BreadcrumbEntry{QStringLiteral("user_action"), QStringLiteral("Screen: x"), std::nullopt}};
        document.app = QVNLiveApp{QStringLiteral("Tavrin"), QStringLiteral("1.4"), QStringLiteral("77")};
        for (int line = 1; line <= 45; ++line)
            document.logs.append(QStringLiteral("line %1").arg(line));
        const QJsonObject json = document.toJson();
        QCOMPARE(json.value(u"captured_at").toString(), QStringLiteral("2025-03-04T09:15:27Z"));
        QCOMPARE(json.value(u"screen").toString(), QStringLiteral("Inbox"));
        const QJsonArray logs = json.value(u"logs").toArray();
        QCOMPARE(logs.size(), 30);
        QCOMPARE(logs.first().toString(), QStringLiteral("line 16"));
        QCOMPARE(logs.last().toString(), QStringLiteral("line 45"));
        const QJsonArray crumbs = json.value(u"breadcrumbs").toArray();
        // The parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(
            crumbs.at(0).toObject(),
            (QJsonObject{{"type", "navigation"}, {"message", "Screen: Inbox"}, {"at", "t1"}, {"screen", "Inbox"}}));
        QCOMPARE(crumbs.at(1).toObject(), (QJsonObject{{"type", "navigation"}, {"message", "Opened Inbox"}}));
        QCOMPARE(crumbs.at(2).toObject(), (QJsonObject{{"type", "user_action"}, {"message", "Screen: x"}}));
        QCOMPARE(json.value(u"app").toObject(), (QJsonObject{{"name", "Tavrin"}, {"version", "1.4"}, {"build", "77"}}));
        // Parts that were not set are absent from the object and are not written as null.
        QVERIFY(!json.contains(u"note"));
        QVERIFY(!json.contains(u"screenshot"));
        QVERIFY(!json.contains(u"app_state"));
    }

    void withoutAWindowTheDocumentSaysWhy()
    {
        QVNLiveSnapshotDocument document;
        document.capturedAt = QDateTime(QDate(2025, 3, 4), QTime(9, 15, 27), Qt::UTC);
        document.hasWindow = false;
        // The length is given, so the array takes exactly these six bytes. Six bytes make eight
        // base64 characters without padding, which is the "iVBORw0K" expected below.
        document.screenshotPNG = QByteArray("\x89PNG\r\n", 6);
        const QJsonObject json = document.toJson();
        QCOMPARE(json.value(u"note").toString(),
                 QStringLiteral("No app window is open (menu-bar app?) — open the app's main window to get a "
                                "screenshot and screen texts."));
        QCOMPARE(json.value(u"screenshot").toString(), QStringLiteral("iVBORw0K"));
        QVERIFY(!json.contains(u"screen"));
        QCOMPARE(json.value(u"texts").toArray(), QJsonArray());
    }

    // The number in each row is an index into the list of providers in the test, so the rows and
    // that list must stay in step. Undefined means there is no state at all, while null is a state
    // and is kept.
    void theAppStateIsTheProvidersJson_data()
    {
        QTest::addColumn<int>("provider");
        QTest::addColumn<QByteArray>("state"); // empty: absent
        QTest::newRow("none set") << 0 << QByteArray();
        QTest::newRow("nothing to say") << 1 << QByteArray();
        QTest::newRow("a plain string") << 2 << QByteArray(R"(["ready"])");
        QTest::newRow("an object") << 3 << QByteArray(R"([{"tab":"Heute","rows":3}])");
        QTest::newRow("null") << 4 << QByteArray("[null]");
        QTest::newRow("a failure") << 5 << QByteArray(R"([{"error":"liveStateProvider failed: store is locked"}])");
    }
    void theAppStateIsTheProvidersJson()
    {
        QFETCH(int, provider);
        QFETCH(QByteArray, state);
        // The provider that throws states its return type, because a lambda with only a throw
        // would be deduced to return void. Its exception must not escape appStateOf; it becomes an
        // object with an "error" text.
        const QList<LiveStateProvider> providers{
            LiveStateProvider(),
            [] { return QJsonValue(QJsonValue::Undefined); },
            [] { return QJsonValue(QStringLiteral("ready")); },
            [] {
                return QJsonValue(QJsonObject{{"tab", "Heute"}, {"rows", 3}});
            },
            [] { return QJsonValue(QJsonValue::Null); },
            []() -> QJsonValue { throw std::runtime_error("store is locked"); },
        };
        const std::optional<QJsonValue> value = QVNLiveSnapshotDocument::appStateOf(providers.at(provider));
        if (state.isEmpty()) {
            QVERIFY(!value);
            return;
        }
        QVERIFY(value);
        // QJsonDocument reads only an object or an array at the top level, so a plain "ready" or
        // null is wrapped in an array on both sides.
        QCOMPARE(QJsonArray{*value}, QJsonDocument::fromJson(state).array());
    }

    void aNewHintKeepsItsFullTime()
    {
        QVNLiveActionHint hint;
        QSignalSpy changes(&hint, &QVNLiveActionHint::textChanged);
        hint.show(QStringLiteral("Claude taps: Save"));
        // Started only after the second show, so the measured time can fall slightly short of the
        // hint's real one; the check below allows 5 ms for that. showFor has to count in
        // milliseconds to be compared with elapsed(), and must stay below the 5000 ms wait.
        QElapsedTimer sinceSecond;
        hint.show(QStringLiteral("Claude goes back"));
        sinceSecond.start();
        QCOMPARE(hint.text(), std::optional<QString>(QStringLiteral("Claude goes back")));
        QVERIFY(changes.wait(5000)); // the one clearing, not the first hint's
        // Two hints shown and one clearing make three changes; a separate clearing for the first
        // hint would add a fourth.
        QCOMPARE(changes.size(), 3);
        QVERIFY(!hint.text());
        QVERIFY2(sinceSecond.elapsed() >= QVNLiveActionHint::showFor.count() - 5,
                 "cleared before its time after the second hint");
    }

    // The names passed in, "Save" and "text field", appear unchanged in both languages, while the
    // direction "left" is translated and becomes "nach links".
    void hintTextsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("scroll");
        QTest::addColumn<QString>("back");
        QTest::newRow("en") << false << "Claude taps: Save"
                            << "Claude types into: text field"
                            << "Claude scrolls left"
                            << "Claude goes back";
        QTest::newRow("de") << true << "Claude tippt: Save"
                            << "Claude schreibt in: text field"
                            << "Claude scrollt nach links"
                            << "Claude geht zurück";
    }
    void hintTextsFollowTheLanguage()
    {
        QFETCH(bool, german);
        QFETCH(QString, tap);
        QFETCH(QString, type);
        QFETCH(QString, scroll);
        QFETCH(QString, back);
        // The scope needs a name: an unnamed one would be destroyed at the end of this statement,
        // and the texts below would be made in US English again.
        const LocaleScope locale(german ? QLocale(QLocale::German, QLocale::Germany)
                                        : QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(QVNLiveActionHint::tapText(QStringLiteral("Save")), tap);
        QCOMPARE(QVNLiveActionHint::typeText(QStringLiteral("text field")), type);
        QCOMPARE(QVNLiveActionHint::scrollText(QStringLiteral("left")), scroll);
        QCOMPARE(QVNLiveActionHint::backText(), back);
    }
};

TAVRIN_TEST(LiveTextsTest)
#include "LiveTextsTest.moc"
