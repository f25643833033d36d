/*
 * Pins down the rules that decide what a live action may do and which element it hits, using plain
 * values and no window or service. A frame is first read into an action or a refusal, labels are
 * held against the deny patterns, and wanted texts are scored against the names of elements to
 * choose one. The expected refusals are compared as whole texts, patterns included, so rewording a
 * message or a pattern means changing its row here. Most tests are driven by tables, one run for
 * each row.
 */
#include "QuillonKit/Live/QVNLiveActionRequest.h"
#include "QuillonKit/Live/QVNLiveDeny.h"
#include "QuillonKit/Live/QVNTextMatch.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QtTest>

using namespace tavrin::quillon;

namespace {

// Text that does not parse gives an empty object and no error, so a typo in a row's JSON shows up
// as the refusal "unsupported action kind ''".
QJsonObject frame(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// An allowed label gives a null QString, which compares equal to the empty text used in the rows.
QString refusalTextOf(const QString& text)
{
    const auto refused = liveDeny::refusal(text);
    return refused ? refused->description() : QString();
}

// With the default frame all elements have the same area, so size decides nothing unless a row
// passes its own frame.
QVNMatchable element(QStringList names, QString tag, QRectF frame = QRectF(0, 0, 10, 10))
{
    return QVNMatchable{std::move(names), std::move(tag), frame};
}

} // namespace

class LiveRulesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The order of the patterns matters. "Delete Account" also fits \bdelete\b and "Stop
    // subscription" also fits \bstop\b, yet the longer pattern has to be the one reported, so it
    // must be tried first. Case is ignored, and \s* lets "Signout" and "sign out" meet the same
    // pattern.
    void labelsAreBlockedByTheFirstMatchingPattern_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("refusal");
        const QString block = QStringLiteral("safety-block: label matches ");
        QTest::newRow("delete account") << "Delete Account"
                                        << block + R"(\bdelete\s+(account|profile|user|workspace)\b)";
        QTest::newRow("abmelden") << "Abmelden" << block + R"(\b(löschen|kündigen|abmelden)\b)";
        QTest::newRow("signout") << "Signout" << block + R"(\bsign\s*out\b)";
        QTest::newRow("sign out") << "sign out" << block + R"(\bsign\s*out\b)";
        QTest::newRow("log out") << "Log Out" << block + R"(\blog\s*out\b)";
        QTest::newRow("stop subscription")
            << "Stop subscription" << block + R"(\b(cancel|stop)\s+(subscription|plan|membership)\b)";
        QTest::newRow("move to trash") << "Move to Trash" << block + R"(\bmove\s+to\s+trash\b)";
        QTest::newRow("delete") << "Delete" << block + R"(\bdelete\b)";
        QTest::newRow("archive") << "Archive" << block + R"(\barchive\b)";
        // The ellipsis is no word character, so the closing \b still holds right after "Trash".
        QTest::newRow("empty trash") << "Empty Trash…" << block + R"(\bempty\s+trash\b)";
        QTest::newRow("apply") << "Apply" << block + R"(\bapply\b)";
        QTest::newRow("stop") << "Stop" << block + R"(\bstop\b)";
        // This application's own commands that remove or change what the user keeps.
        QTest::newRow("remove") << "Remove Portfolio from Watched Folders" << block + R"(\bremove\b)";
        QTest::newRow("retire") << "Retire" << block + R"(\bretire\b)";
        QTest::newRow("discard") << "Discard" << block + R"(\bdiscard\b)";
        QTest::newRow("free up") << "Free Up 1.2 GB…" << block + R"(\bfree\s+up\b)";
        QTest::newRow("clean up") << "Clean Up 3…" << block + R"(\bclean\s*up\b)";
        QTest::newRow("quit") << "Quit Tavrin" << block + R"(\bquit\b)";
        QTest::newRow("reset") << "Reset to Default" << block + R"(\breset\b)";
        QTest::newRow("shut down") << "Shut Down" << block + R"(\bshut\s*down\b)";
        QTest::newRow("revoke") << "Revoke…" << block + R"(\brevoke\b)";
        QTest::newRow("turn off") << "Turn Off" << block + R"(\bturn\s+off\b)";
        QTest::newRow("merge") << "Merge into atlas" << block + R"(\bmerge\b)";
        QTest::newRow("forget") << "Forget It" << block + R"(\bforget\b)";
        QTest::newRow("fresh settings") << "Start with Fresh Settings" << block + R"(\bfresh\s+settings\b)";
        // From here on the labels must pass. The word boundaries do the work: "Removed" goes on
        // after "remove", "Undelete" has letters before "delete", and "Design outline" and "Dialog
        // output" hold "sign out" and "log out" only in the middle of words.
        QTest::newRow("removed is a state") << "Removed" << QString();
        QTest::newRow("restart") << "Restart" << QString();
        QTest::newRow("reactivate") << "Reactivate" << QString();
        QTest::newRow("design outline") << "Design outline" << QString();
        QTest::newRow("dialog output") << "Dialog output" << QString();
        QTest::newRow("undelete") << "Undelete" << QString();
        QTest::newRow("save") << "Save" << QString();
        QTest::newRow("empty") << "" << QString();
    }
    void labelsAreBlockedByTheFirstMatchingPattern()
    {
        QFETCH(QString, label);
        QFETCH(QString, refusal);
        QCOMPARE(refusalTextOf(label), refusal);
    }

    void everyNameOfAnElementIsChecked()
    {
        try {
            // "Plan" on its own is harmless, because the pattern needs "cancel" or "stop" before
            // it, and the empty name passes as well. Only the third name is refused, so a check
            // that stopped at the first name would reach QFAIL.
            liveDeny::checkNames({QStringLiteral("Plan"), QString(), QStringLiteral("Cancel subscription")});
            QFAIL("a value naming a cancellation went through");
        } catch (const QVNLiveActionError& refused) {
            QCOMPARE(
                refused.description(),
                QStringLiteral(R"(safety-block: label matches \b(cancel|stop)\s+(subscription|plan|membership)\b)"));
        }
    }

    // Each row fills either refusal or action and leaves the other empty. Kinds and directions are
    // case-sensitive, so "Tap" and "Down" are refused, and a value of the wrong type counts as
    // missing: "x":"10" is no coordinate and "submit":"yes" reads as false.
    void framesReadAsActionsOrRefusals_data()
    {
        // Qt Test stores a plain literal as a QString, and a value must have its column's type, so
        // the JSON in each row is wrapped in QByteArray while the other columns take bare
        // literals.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("action");
        QTest::newRow("kind in capitals")
            << QByteArray(R"({"kind":"Tap","target":{"text":"OK"}})") << "unsupported action kind 'Tap'"
            << "";
        QTest::newRow("no kind") << QByteArray(R"({"type":"action"})") << "unsupported action kind ''"
                                 << "";
        QTest::newRow("kind not a string") << QByteArray(R"({"kind":7})") << "unsupported action kind ''"
                                           << "";
        // A text of spaces only counts as no text, so the tap falls back to 10,20; in the next row
        // " OK " is trimmed to "OK" and wins over the same point.
        QTest::newRow("blank text taps the point")
            << QByteArray(R"({"kind":"tap","target":{"text":"   ","x":10,"y":20}})") << ""
            << "point 10,20";
        QTest::newRow("text wins") << QByteArray(R"({"kind":"tap","target":{"text":" OK ","x":10,"y":20}})") << ""
                                   << "text OK";
        QTest::newRow("x as a string") << QByteArray(R"({"kind":"tap","target":{"x":"10","y":20}})")
                                       << "tap needs target.text or target.x and target.y"
                                       << "";
        QTest::newRow("no target") << QByteArray(R"({"kind":"tap"})")
                                   << "tap needs target.text or target.x and target.y"
                                   << "";
        // 1e300 is a valid JSON number, so the range is checked apart from the type, and a point
        // outside it is refused in the same words as a missing one.
        QTest::newRow("point out of range") << QByteArray(R"({"kind":"tap","target":{"x":1e300,"y":2}})")
                                            << "tap needs target.text or target.x and target.y"
                                            << "";
        // An empty text is a real request and empties the field, whereas a frame with no text at
        // all is refused further down.
        QTest::newRow("empty text clears") << QByteArray(R"({"kind":"type","text":""})") << ""
                                           << "type '' into - submit 0";
        // Only the label is trimmed. The text to type keeps its spaces, since they are part of
        // what gets typed.
        QTest::newRow("text as sent, label trimmed")
            << QByteArray(R"({"kind":"type","text":"  a ","target":{"text":" Name "},"submit":true})") << ""
            << "type '  a ' into Name submit 1";
        QTest::newRow("submit not a boolean") << QByteArray(R"({"kind":"type","text":"a","submit":"yes"})") << ""
                                              << "type 'a' into - submit 0";
        QTest::newRow("type without text")
            << QByteArray(R"({"kind":"type","target":{"text":"Name"}})") << "type needs text"
            << "";
        QTest::newRow("Down") << QByteArray(R"({"kind":"scroll","direction":"Down"})")
                              << "scroll needs direction up, down, left or right"
                              << "";
        QTest::newRow("left") << QByteArray(R"({"kind":"scroll","direction":"left"})") << ""
                              << "scroll left";
        QTest::newRow("back") << QByteArray(R"({"kind":"back","requestId":"r1"})") << ""
                              << "back";
    }
    void framesReadAsActionsOrRefusals()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, refusal);
        QFETCH(QString, action);
        const auto read = QVNLiveActionRequest::read(frame(json.constData()));
        // The result holds either the error or an Action, and Action is itself a variant, so it is
        // unpacked in two steps.
        if (const auto* refused = std::get_if<QVNLiveActionError>(&read)) {
            QCOMPARE(refused->description(), refusal);
            QVERIFY(action.isEmpty());
            return;
        }
        QVERIFY2(refusal.isEmpty(), "the frame was taken");
        const auto& taken = std::get<QVNLiveActionRequest::Action>(read);
        // The action is written out as one line so that a row can state it as text. The last
        // branch takes whatever is left as "back", so a new kind of action needs its own branch
        // here or it would be reported as "back".
        QString said;
        if (const auto* tap = std::get_if<QVNLiveActionRequest::TapText>(&taken))
            said = QStringLiteral("text ") + tap->text;
        else if (const auto* point = std::get_if<QVNLiveActionRequest::TapPoint>(&taken))
            said = QStringLiteral("point %1,%2").arg(point->point.x()).arg(point->point.y());
        else if (const auto* typing = std::get_if<QVNLiveActionRequest::Type>(&taken))
            said = QStringLiteral("type '%1' into %2 submit %3")
                       .arg(typing->text, typing->fieldLabel.value_or(QStringLiteral("-")))
                       .arg(int(typing->submit));
        else if (const auto* scrolling = std::get_if<QVNLiveActionRequest::Scroll>(&taken))
            said = QStringLiteral("scroll ") + scrolling->direction;
        else
            said = QStringLiteral("back");
        QCOMPARE(said, action);
    }

    // A lower score is better: 0 for equal texts, 1 when the name holds the wanted text, 2 when
    // the wanted text holds the name, 3 for a match that allows for misread characters, such as
    // "0pen Iog" for "Open log". Case, runs of white space and a trailing "(selected)" do not
    // count.
    void textsScoreAgainstNames_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("score"); // -1: no match
        QTest::newRow("equal") << "save" << QStringList{"Save"} << 0;
        QTest::newRow("name holds it") << "save" << QStringList{"Save draft"} << 1;
        QTest::newRow("it holds the name") << "save" << QStringList{"Sav"} << 2;
        // A name needs more than two letters to score 2: "Sav" inside "save" does, "Sa" does not,
        // and "OK" must not match "okay".
        QTest::newRow("too short a name") << "save" << QStringList{"Sa"} << -1;
        QTest::newRow("two letters never score 2") << "okay" << QStringList{"OK"} << -1;
        QTest::newRow("selected") << "week" << QStringList{"Week (selected)"} << 0;
        QTest::newRow("spaces and a line break") << "save changes" << QStringList{"Save   \nchanges"} << 0;
        // "A" and "B" are too short to score alone, so the names are joined as "A: B" and are
        // equal. In the next row "Volume" alone already scores 2, so the joined form, which would
        // score 0, is not used.
        QTest::newRow("joined names") << "A: B" << QStringList{"A", "B"} << 0;
        QTest::newRow("joined only without a single score") << "Volume: Loud" << QStringList{"Volume", "Loud"} << 2;
        QTest::newRow("recognition misreadings") << "Open log" << QStringList{"0pen Iog"} << 3;
        QTest::newRow("empty names are skipped") << "save" << QStringList{"", "Save"} << 0;
        QTest::newRow("best of the names") << "save" << QStringList{"Save draft", "Save"} << 0;
    }
    void textsScoreAgainstNames()
    {
        QFETCH(QString, wanted);
        QFETCH(QStringList, names);
        QFETCH(int, score);
        QCOMPARE(textMatch::score(wanted, names).value_or(-1), score);
    }

    // The score comes first, then a button before plain text, then the smaller area, then the
    // earlier place in the list. The expected number is the index in candidates.
    void tiesGoToActionableThenSmallerThenEarlier_data()
    {
        QTest::addColumn<QList<QVNMatchable>>("candidates");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::newRow("button over text")
            << QList<QVNMatchable>{element({"Delete"}, "text"), element({"Delete"}, "button")} << "delete" << 1;
        // The areas are 50 × 20 = 1000 and 40 × 20 = 800, so the second button wins although it
        // comes later.
        QTest::newRow("smaller button") << QList<QVNMatchable>{element({"Delete"}, "button", QRectF(0, 0, 50, 20)),
                                                               element({"Delete"}, "button", QRectF(0, 0, 40, 20))}
                                        << "delete" << 1;
        QTest::newRow("first of equals") << QList<QVNMatchable>{element({"Delete"}, "button"),
                                                                element({"Delete"}, "button")}
                                         << "delete" << 0;
        // "Save draft" scores 1 and "Save" scores 0, and being a button does not make up for the
        // worse score.
        QTest::newRow("better score beats a button")
            << QList<QVNMatchable>{element({"Save draft"}, "button"), element({"Save"}, "text")} << "save" << 1;
        // Blank wanted text chooses nothing, even though one candidate has a blank name that would
        // otherwise be equal to it.
        QTest::newRow("blank wanted text")
            << QList<QVNMatchable>{element({"Save"}, "button"), element({"  "}, "button")} << "   " << -1;
        QTest::newRow("nothing fits") << QList<QVNMatchable>{element({"Open"}, "button")} << "close" << -1;
    }
    void tiesGoToActionableThenSmallerThenEarlier()
    {
        QFETCH(QList<QVNMatchable>, candidates);
        QFETCH(QString, wanted);
        QFETCH(int, chosen);
        const auto best = textMatch::best(wanted, candidates);
        // best gives an optional index, and 0 is a valid one, so "none" has to be shown as -1.
        QCOMPARE(best ? int(*best) : -1, chosen);
    }
};

TAVRIN_TEST(LiveRulesTest)
#include "LiveRulesTest.moc"
