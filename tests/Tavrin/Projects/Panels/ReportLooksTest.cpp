/*
 * Checks the functions that turn report values into what the user reads: tints, headlines, icons,
 * score texts, setup check lines and the progress line of the deep analysis banner. Mostly a _data
 * slot lists inputs with their expected results and the slot of the same name compares them row by
 * row. The expected wordings are written out here, so changing a visible text means changing its
 * row as well.
 */
#include "Tavrin/Projects/DeepAnalysisTexts.h"
#include "Tavrin/Projects/DemandLook.h"
#include "Tavrin/Projects/SetupCheckLook.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Lets the tint travel through a test data column, and must stand at global scope.
Q_DECLARE_METATYPE(ReportTint)

class ReportLooksTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The verdict is matched without regard to case but otherwise exactly. "PURSUE" is green,
    // while " pursue" with its blank matches nothing and falls back to orange and the "Park"
    // headline, as do an empty and an unknown word.
    void demandVerdictStyle_data()
    {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<ReportTint>("tint");
        QTest::addColumn<QString>("headline");
        const QString keep = u"Keep going — worth it"_qs;
        const QString retire = u"Retire — hardly worth it"_qs;
        const QString park = u"Park — validate first"_qs;
        QTest::newRow("pursue") << u"pursue"_qs << ReportTint::green << keep;
        QTest::newRow("Pursue") << u"Pursue"_qs << ReportTint::green << keep;
        QTest::newRow("PURSUE") << u"PURSUE"_qs << ReportTint::green << keep;
        QTest::newRow("Kill") << u"Kill"_qs << ReportTint::red << retire;
        QTest::newRow("park") << u"park"_qs << ReportTint::orange << park;
        QTest::newRow("empty") << u""_qs << ReportTint::orange << park;
        QTest::newRow("other word") << u"maybe"_qs << ReportTint::orange << park;
        QTest::newRow("pursue with a blank") << u" pursue"_qs << ReportTint::orange << park;
        QTest::newRow("pursue with a trailing blank") << u"pursue "_qs << ReportTint::orange << park;
    }

    void demandVerdictStyle()
    {
        QFETCH(QString, verdict);
        QFETCH(ReportTint, tint);
        QFETCH(QString, headline);
        const DemandLook::Style style = DemandLook::style(verdict);
        QCOMPARE(style.tint, tint);
        QCOMPARE(style.headline, headline);
    }

    void voiceIcons_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("icon");
        // These code points lie above U+FFFF, so each takes two UTF-16 units in the QString. The
        // sparkles below fit in one.
        const QString necktie = u"\U0001F454"_qs;
        const QString tools = u"\U0001F6E0"_qs;
        const QString eyebrow = u"\U0001F928"_qs;
        const QString sparkles = u"\u2728"_qs;
        QTest::newRow("CEO") << u"CEO"_qs << necktie;
        QTest::newRow("Lead Dev") << u"Lead Dev"_qs << tools;
        QTest::newRow("Product Lead") << u"Product Lead"_qs << tools;
        // This role fits both the necktie and the tools. The row fixes the order of the checks:
        // swapping them would turn the icon into the tools.
        QTest::newRow("CEO and Dev: ceo first") << u"CEO and Dev"_qs << necktie;
        QTest::newRow("Skeptic") << u"Skeptic"_qs << eyebrow;
        // "Skeptiker" does not contain "Skeptic": the two words share only "Skepti", yet both must
        // give the eyebrow.
        QTest::newRow("Skeptiker") << u"Skeptiker"_qs << eyebrow;
        // A role that matches none of the others gets the sparkles, and so does an empty one.
        QTest::newRow("Advocate") << u"Advocate"_qs << sparkles;
        QTest::newRow("empty") << u""_qs << sparkles;
    }

    void voiceIcons()
    {
        QFETCH(QString, role);
        QFETCH(QString, icon);
        QCOMPARE(DemandLook::voiceIcon(role), icon);
    }

    void scoreIsWrittenUnchanged()
    {
        QCOMPARE(DemandLook::scoreText(72), u"72/100"_qs);
        QCOMPARE(DemandLook::scoreText(0), u"0/100"_qs);
        // The score is not clamped to 0 to 100: a report's 120 or -3 is written as it came.
        QCOMPARE(DemandLook::scoreText(120), u"120/100"_qs);
        QCOMPARE(DemandLook::scoreText(-3), u"-3/100"_qs);
    }

    void setupCheckStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<ReportTint>("tint");
        QTest::newRow("green") << u"green"_qs << u"starts"_qs << ReportTint::green;
        QTest::newRow("yellow") << u"yellow"_qs << u"starts with hurdles"_qs << ReportTint::orange;
        QTest::newRow("none") << u"none"_qs << u"nothing to start"_qs << ReportTint::secondary;
        QTest::newRow("red") << u"red"_qs << u"doesn’t start"_qs << ReportTint::red;
        // Case counts here, unlike in the demand verdict: "Green" is not "green". It takes the red
        // look, which is the fallback for a status that matches no known word, the empty one
        // included.
        QTest::newRow("Green with a capital") << u"Green"_qs << u"doesn’t start"_qs << ReportTint::red;
        QTest::newRow("empty") << u""_qs << u"doesn’t start"_qs << ReportTint::red;
    }

    void setupCheckStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, word);
        QFETCH(ReportTint, tint);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(SetupCheckLook::status(status), (SetupCheckLook::Status{word, tint}));
    }

    void setupCheckLines_data()
    {
        QTest::addColumn<std::optional<QString>>("blocker");
        QTest::addColumn<std::optional<QString>>("fix");
        QTest::addColumn<std::optional<QString>>("blockerLine");
        QTest::addColumn<std::optional<QString>>("fixLine");
        using Text = std::optional<QString>;
        QTest::newRow("both") << Text(u"npm missing"_qs) << Text(u"install node"_qs) << Text(u"Blocker: npm missing"_qs)
                              << Text(u"→ install node"_qs);
        // An empty text and an absent one lead to the same result, an absent line. Text() is an
        // optional without a value, so a present but empty line would fail the comparison.
        QTest::newRow("empty texts give no lines") << Text(u""_qs) << Text(u""_qs) << Text() << Text();
        QTest::newRow("absent") << Text() << Text() << Text() << Text();
    }

    void setupCheckLines()
    {
        QFETCH(std::optional<QString>, blocker);
        QFETCH(std::optional<QString>, fix);
        QFETCH(std::optional<QString>, blockerLine);
        QFETCH(std::optional<QString>, fixLine);
        // The status is yellow in each run, so the heading and the accessible name below stay
        // constant while blocker and fix vary. Neither of those two enters the accessible name.
        const SetupCheck check{u"yellow"_qs, u"Builds."_qs, blocker, fix};
        QCOMPARE(SetupCheckLook::blockerLine(check), blockerLine);
        QCOMPARE(SetupCheckLook::fixLine(check), fixLine);
        QCOMPARE(SetupCheckLook::heading(check), u"Start check · starts with hurdles"_qs);
        QCOMPARE(SetupCheckLook::accessibleName(check), u"Start check starts with hurdles: Builds."_qs);
    }

    void bannerLineFollowsTheProgress()
    {
        // Two fresh ids, so the second one is sure to be missing from the progress map.
        const QUuid running = QUuid::createUuid();
        const QUuid other = QUuid::createUuid();
        const QHash<QUuid, QString> progress{{running, u"Werkzeug: Read README.md"_qs}};
        // The constant is UTF-16 text, read up to its terminating zero.
        const QString fallback = QString::fromUtf16(DeepAnalysisTexts::bannerFallback);
        QCOMPARE(DeepAnalysisTexts::bannerLine(running, progress), u"Werkzeug: Read README.md"_qs);
        // The fallback covers three cases: a project without an entry, no project at all, and an
        // empty map.
        QCOMPARE(DeepAnalysisTexts::bannerLine(other, progress), fallback);
        QCOMPARE(DeepAnalysisTexts::bannerLine(std::nullopt, progress), fallback);
        QCOMPARE(DeepAnalysisTexts::bannerLine(running, {}), fallback);
    }
};

TAVRIN_TEST(ReportLooksTest)

#include "ReportLooksTest.moc"
