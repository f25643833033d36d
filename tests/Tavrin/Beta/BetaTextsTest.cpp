/*
 * Pins the exact wording that the betaTexts functions return for the settings block, its button,
 * the feedback form's status line and its introduction. The functions get plain values and return
 * text, so no kit, service or window is started here. Most cases are table rows: a _data slot
 * fills the columns, and Qt Test runs the slot of the same name once for each row. Where several
 * conditions hold at once, the rows also fix which one decides the text.
 */
#include "Tavrin/Beta/BetaTexts.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// What the feedback window and the settings block say, from what the user is.
class BetaTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theBlockLine_data()
    {
        QTest::addColumn<bool>("ready");
        // An empty handle in the table stands for no handle; the test turns it into nullopt before
        // the call.
        QTest::addColumn<QString>("handle");
        QTest::addColumn<bool>("unreachable");
        QTest::addColumn<bool>("betaTester");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("line");
        const QString invitation = u"Beta testers report bugs with a screenshot straight from the app, through "
                                   "the beta-testing service. Confirm your mobile number once, then we approve you."_qs;
        const QString withdrawn = u"Not available right now — offline, or your approval was withdrawn. Until then "
                                  "“Feedback…” points to GitHub."_qs;
        // Unreachable is true here too, yet the line greets the tester: ready is decided before
        // it.
        QTest::newRow("a tester with a handle")
            << true << u"@mira"_qs << true << true << true
            << u"You report as @mira. “Feedback…” goes straight to the Tavrin team."_qs;
        QTest::newRow("a tester without a handle")
            << true << QString() << false << false << true
            << u"You are a beta tester. “Feedback…” goes straight to the Tavrin team."_qs;
        // Without the unreachable flag these values would give the withdrawn line, as the next row
        // shows, so this row fixes that unreachability is decided first.
        QTest::newRow("unreachable before the rest")
            << false << QString() << true << true << true
            << u"Couldn’t reach the beta-testing service — try again later."_qs;
        QTest::newRow("once verified, checked") << false << QString() << false << true << true << withdrawn;
        // Differs from the row above only in checked: until a check has ended, a remembered tester
        // still gets the invitation and is not told of a withdrawal.
        QTest::newRow("once verified, not checked yet") << false << QString() << false << true << false << invitation;
        QTest::newRow("nobody yet") << false << QString() << false << false << true << invitation;
    }
    void theBlockLine()
    {
        QFETCH(bool, ready);
        QFETCH(QString, handle);
        QFETCH(bool, unreachable);
        QFETCH(bool, betaTester);
        QFETCH(bool, checked);
        QFETCH(QString, line);
        const std::optional<QString> named = handle.isEmpty() ? std::nullopt : std::optional(handle);
        // The braces fill the argument by position, and the last three values are all bool, so
        // swapping two of them would still compile and only the rows could tell.
        QCOMPARE(betaTexts::blockLine({ready, named, unreachable, betaTester, checked}), line);
    }

    void theBlockButton_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<QString>("text");
        // Busy is true as well, so this row shows that a ready tester's button keeps its text
        // while something is under way.
        QTest::newRow("tester") << true << true << u"Send Feedback…"_qs;
        QTest::newRow("asking") << false << true << u"Opening…"_qs;
        QTest::newRow("idle") << false << false << u"Become a Beta Tester…"_qs;
    }
    void theBlockButton()
    {
        QFETCH(bool, ready);
        QFETCH(bool, busy);
        QFETCH(QString, text);
        QCOMPARE(betaTexts::blockButton(ready, busy), text);
    }

    void theFormsLines_data()
    {
        // The kind travels through the table as an int and is cast back to SubmitStatus::Kind for
        // the call.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        // Editing and sending have no text of their own, so the expected line is empty.
        QTest::newRow("editing") << int(SubmitStatus::Kind::editing) << QString() << QString();
        QTest::newRow("sending") << int(SubmitStatus::Kind::sending) << QString() << QString();
        QTest::newRow("sent") << int(SubmitStatus::Kind::sent) << QString() << u"Thanks — it arrived."_qs;
        QTest::newRow("queued") << int(SubmitStatus::Kind::queued) << QString()
                                << u"Saved — it goes out when you’re back online."_qs;
        QTest::newRow("failed") << int(SubmitStatus::Kind::failed) << QString()
                                << u"Couldn’t send — try again later."_qs;
        // A refusal shows its message unchanged, so the message brings its own full stop.
        QTest::newRow("refused") << int(SubmitStatus::Kind::refused) << u"Awaiting approval."_qs
                                 << u"Awaiting approval."_qs;
        QTest::newRow("saved, still sending") << int(SubmitStatus::Kind::saved) << QString() << u"Saved — sending…"_qs;
        QTest::newRow("arrived without its screenshot")
            << int(SubmitStatus::Kind::sentWithoutScreenshot) << QString()
            << u"Thanks — the report arrived. Its screenshot didn’t yet; it goes out later."_qs;
        // Here the message is set into a sentence: "Not sent — " goes before it and ". Your text
        // stays here to copy." after it, so it must come without a closing full stop.
        QTest::newRow("not sent")
            << int(SubmitStatus::Kind::notSent) << u"the service refused it (422: invalid)"_qs
            << u"Not sent — the service refused it (422: invalid). Your text stays here to copy."_qs;
    }
    void theFormsLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QCOMPARE(betaTexts::statusLine({SubmitStatus::Kind(kind), message}), line);
    }

    void theFormsIntroNamesTheHandle()
    {
        QCOMPARE(betaTexts::formIntro(u"@mira"_qs),
                 u"Goes straight to the Tavrin team through the beta-testing service, as @mira."_qs);
        // Without a handle the whole ", as …" clause goes, and the full stop follows "service"
        // directly.
        QCOMPARE(betaTexts::formIntro(std::nullopt),
                 u"Goes straight to the Tavrin team through the beta-testing service."_qs);
    }
};

TAVRIN_TEST(BetaTextsTest)
#include "BetaTextsTest.moc"
