/*
 * Checks the functions behind the form shown at the end of a session, as plain calls without a kit
 * or a window: the duration text, the list of ticked issues, the joined comments and the closing
 * words. Most checks run from data tables. The texts depend on the pinned language, which is set
 * before and cleared after each test run.
 */
#include "QuillonKit/Reports/SessionEndForm.h"
#include "QuillonKit/QVNL10n.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
namespace endForm = tavrin::quillon::sessionEndForm;

using Fate = std::optional<FeedbackFate>;

class SessionEndFormTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before each row of a data table and cleanup() after it, even when a
    // comparison has failed. A row that pins German therefore cannot change the language of the
    // next one.
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    // Minutes are rounded down and leftover seconds dropped: 59 seconds give 0 min, and 3599 give
    // 59 min. 7325 seconds are two hours and 125 seconds, hence "2 h 2 min". From 3600 on the
    // minutes are shown even when they are 0.
    void theDurationSwitchesToHoursAtAnHour_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("under a minute") << qint64(59) << u"0 min"_qs;
        QTest::newRow("none") << qint64(0) << u"0 min"_qs;
        QTest::newRow("just under an hour") << qint64(3599) << u"59 min"_qs;
        QTest::newRow("an hour") << qint64(3600) << u"1 h 0 min"_qs;
        QTest::newRow("two hours and a bit") << qint64(7325) << u"2 h 2 min"_qs;
    }
    void theDurationSwitchesToHoursAtAnHour()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(endForm::formattedDuration(seconds), text);
    }

    // Unticking forgets the old place. After ui and bugs are ticked, taking ui away leaves bugs,
    // and ticking it again puts it last.
    void issuesKeepTheOrderOfTheirLastTick()
    {
        QStringList issues;
        issues = endForm::withIssue(issues, u"ui"_qs, true);
        issues = endForm::withIssue(issues, u"bugs"_qs, true);
        issues = endForm::withIssue(issues, u"ui"_qs, false);
        issues = endForm::withIssue(issues, u"ui"_qs, true);
        QCOMPARE(issues, (QStringList{u"bugs"_qs, u"ui"_qs}));
        // A list that already holds a duplicate loses both copies when the issue is unticked.
        QCOMPARE(endForm::withIssue(QStringList{u"ui"_qs, u"ui"_qs, u"bugs"_qs}, u"ui"_qs, false),
                 QStringList{u"bugs"_qs});
    }

    // Comments are trimmed before they are joined, and a blank one takes its separator with it:
    // "fast", blank and "more" give one dot, not two. With nothing but blanks the remark is empty.
    void theDemandRemarkJoinsTheCommentsGiven_data()
    {
        QTest::addColumn<QStringList>("comments");
        QTest::addColumn<QString>("remark");
        QTest::newRow("all blank") << QStringList{u" "_qs, u"\n"_qs, QString()} << QString();
        QTest::newRow("all") << QStringList{u" fast "_qs, u"menus"_qs, u"dark mode\n"_qs}
                             << u"fast · menus · dark mode"_qs;
        QTest::newRow("middle blank") << QStringList{u"fast"_qs, u"  "_qs, u"more"_qs} << u"fast · more"_qs;
    }
    void theDemandRemarkJoinsTheCommentsGiven()
    {
        QFETCH(QStringList, comments);
        QFETCH(QString, remark);
        // Each row needs exactly these three entries at least, because at() does not accept an
        // index past the end.
        QCOMPARE(endForm::demandComment(comments.at(0), comments.at(1), comments.at(2)), remark);
    }

    // The rows run through the outcomes that need different words: arrived, kept for later,
    // refused at the gate, refused for good, not stored, and no fate at all. A false flag on its
    // own means kept; a gate error or an outbox fate beside it changes the text.
    void theClosingWordsSayWhatBecameOfTheQuestionnaire_data()
    {
        QTest::addColumn<QVNLanguage>("language");
        QTest::addColumn<Fate>("fate");
        QTest::addColumn<QString>("words");
        QTest::newRow("arrived") << QVNLanguage::en << Fate(FeedbackFate{true, std::nullopt})
                                 << u"Your feedback has been submitted successfully. What you earned is under \"My "
                                    u"money\"."_qs;
        QTest::newRow("angekommen")
            << QVNLanguage::de << Fate(FeedbackFate{true, std::nullopt})
            << u"Dein Feedback ist angekommen. Was du verdient hast, steht unter „Mein Geld“."_qs;
        QTest::newRow("kept") << QVNLanguage::en << Fate(FeedbackFate{false, std::nullopt})
                              << u"Your feedback is saved on this device and will be sent as soon as you are online "
                                 u"again. What you earned is under \"My money\"."_qs;
        QTest::newRow("refused") << QVNLanguage::en << Fate(FeedbackFate{false, QVNGateError::approvalRequired})
                                 << u"Your account is still waiting for approval. You can report as soon as you're "
                                    u"approved."_qs;
        // The status and the service's own message both have to reach the tester, as "(422:
        // invalid)" at the end of the sentence.
        const OutboxFate refusedForGood{OutboxFate::Kind::rejected, std::nullopt, 422, u"invalid"_qs};
        QTest::newRow("refused for good") << QVNLanguage::en << Fate(FeedbackFate{false, std::nullopt, refusedForGood})
                                          << u"Your feedback was not sent — the service refused it (422: invalid)."_qs;
        QTest::newRow("nicht gespeichert")
            << QVNLanguage::de
            << Fate(FeedbackFate{false, std::nullopt, OutboxFate{OutboxFate::Kind::notStored, std::nullopt, 0, {}}})
            << u"Dein Feedback wurde nicht gesendet — es ließ sich auf diesem Computer nicht speichern (ist der "
               u"Speicher voll?)."_qs;
        // An empty optional, unlike a fate whose flag is false, stands for a kit that was not
        // there to take the feedback.
        QTest::newRow("no kit") << QVNLanguage::en << Fate()
                                << u"Nothing was sent: the testing kit is not running in this app."_qs;
    }
    void theClosingWordsSayWhatBecameOfTheQuestionnaire()
    {
        QFETCH(QVNLanguage, language);
        QFETCH(Fate, fate);
        QFETCH(QString, words);
        // Overrides the English that init() pinned, and must come before closingWords(), which
        // picks its text by this setting.
        QVNL10n::pinned() = language;
        QCOMPARE(endForm::closingWords(fate), words);
    }
};

TAVRIN_TEST(SessionEndFormTest)
#include "SessionEndFormTest.moc"
