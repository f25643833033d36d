/*
 * Shows the daily briefing, the bug news banner and the line naming the reporting handle in real
 * windows, and compares their visible texts and what clicks on them hand back. The briefing gets
 * its data through an Inputs value with a fixed time, zone and calendar, and its money through a
 * coroutine that a test can hold up. Picks and taps arrive in callbacks that write to local
 * variables, declared before the widgets so that they outlive them. The language is pinned around
 * each test because the expected texts are literal.
 */
#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Money/QVNMoney.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/Overlay/QVNBriefingRow.h"
#include "QuillonKit/Views/Overlay/QVNBugNewsBanner.h"
#include "QuillonKit/Views/Overlay/QVNDailyBriefingView.h"
#include "QuillonKit/Views/Overlay/QVNReportingAsLine.h"
#include "tests/QuillonKit/CallHold.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::LocalCalendar;

namespace {

// A fixed zone and moment keep "yesterday" and "this week" the same on every machine. With weeks
// starting on Monday, the current one began on 10 March.
const QTimeZone briefingZone(QByteArrayLiteral("Europe/Berlin"));
// A Wednesday.
const QDateTime now(QDate(2025, 3, 12), QTime(10, 0), briefingZone);

QVNMoneyEntry booking(const QString& status, qint64 cents, const QDateTime& created)
{
    QVNMoneyEntry entry;
    entry.status = status;
    entry.amountCents = cents;
    entry.createdAt = created;
    return entry;
}

// The approved 1250 cents date from Tuesday, so they count both as yesterday's and as this week's
// €12.50. The 400 cents in review were booked an hour before `now` and appear only in the week's
// line, as €4.00.
QVNMoney someMoney()
{
    QVNMoney money;
    money.entries = {booking(u"approved"_qs, 1250, now.addDays(-1)), booking(u"review"_qs, 400, now.addSecs(-3600))};
    return money;
}

// Leaves loadMoney unset; a test that wants a money section sets it before the view is built.
QVNDailyBriefingView::Inputs inputs(QVNBriefingContent content)
{
    QVNDailyBriefingView::Inputs in;
    in.now = now;
    in.handle = u"kestrel"_qs;
    in.content = std::move(content);
    in.calendar = LocalCalendar{briefingZone, Qt::Monday};
    return in;
}

// Visibility is judged relative to `view`, so a hidden label is left out whatever the state of the
// window around it. The texts keep the order in which findChildren meets the labels, and the tests
// compare that order too.
QStringList labelTexts(QWidget& view)
{
    QStringList texts;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&view) && !label->text().isEmpty())
            texts << label->text();
    }
    return texts;
}

std::vector<QVNBugNews> twoNews()
{
    return {{u"n1"_qs, u"fixed"_qs, u"Crash when saving"_qs, true},
            {u"n2"_qs, u"duplicate"_qs, u"Login stuck"_qs, false}};
}

} // namespace

class BriefingViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row as well, so a row that pins German
    // can't affect the next one.
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void theBriefingLoadsItsMoneyAndHandsBackEachPick()
    {
        CallHold release;
        release.closed = true;
        // The 4 counts all news, of which two are listed, leaving "2 more messages". The 1 and the
        // 2 become the retest row and the checklist row.
        auto in = inputs(QVNBriefingContent{twoNews(), 4, 1, 2});
        in.loadMoney = [&release]() -> QCoro::Task<std::optional<QVNMoney>> {
            // The closed hold keeps the money from arriving, so the loading text and the absence
            // of the money section can be checked first.
            co_await release.pass();
            co_return someMoney();
        };
        std::vector<QVNBriefingAction> picks;
        QVNDailyBriefingView view(std::move(in), [&picks](QVNBriefingAction action) { picks.push_back(action); });
        QSignalSpy settled(&view, &QVNDailyBriefingView::moneySettled);
        view.resize(380, 560);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.isLoading());
        QVERIFY(labelTexts(view).contains(u"Loading your money \u2026"_qs));
        QVERIFY(!view.findChild<QWidget*>(u"qvn_briefing_money"_qs));

        release.release();
        // wait() only notices a signal that arrives while it is waiting, so the money has to
        // settle from the event loop and not inside release().
        QVERIFY(settled.wait());
        QVERIFY(!view.isLoading());
        QWidget* money = view.findChild<QWidget*>(u"qvn_briefing_money"_qs);
        QVERIFY(money);
        QCOMPARE(labelTexts(*money),
                 (QStringList{u"Your money \u00B7 Play money \u00B7 pilot"_qs, u"Yesterday: €12.50 released"_qs,
                              u"This week: €12.50 released \u00B7 €4.00 in review"_qs}));
        QVERIFY(!labelTexts(view).contains(u"Loading your money \u2026"_qs));
        QVERIFY(saveShot(view, u"daily-briefing"_qs));

        const QList<QVNBriefingRow*> rows = view.findChildren<QVNBriefingRow*>();
        QStringList texts;
        for (QVNBriefingRow* row : rows)
            texts << row->rowText();
        QCOMPARE(
            texts,
            (QStringList{u"Fixed: Crash when saving"_qs, u"Already reported: Login stuck"_qs, u"2 more messages"_qs,
                         u"1 fix waits for your retest"_qs, u"2 tasks on the checklist are open"_qs}));
        // The five rows are clicked from top to bottom: the two news and the row for further
        // messages all lead to `notifications`, then come `retests` and `checklist`. The Return
        // key on the button adds `go` as the sixth pick.
        for (QVNBriefingRow* row : rows)
            QTest::mouseClick(row, Qt::LeftButton);
        auto* go = view.findChild<QPushButton*>(u"qvn_briefing_go"_qs);
        QVERIFY(go);
        QTest::keyClick(go, Qt::Key_Return);
        QCOMPARE(picks,
                 (std::vector<QVNBriefingAction>{QVNBriefingAction::notifications, QVNBriefingAction::notifications,
                                                 QVNBriefingAction::notifications, QVNBriefingAction::retests,
                                                 QVNBriefingAction::checklist, QVNBriefingAction::go}));
    }

    void aQuietBriefingOffersToReport_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English")
            << false
            << QStringList{u"Hi, kestrel!"_qs,
                           u"Nothing new right now. Look around the app and report what catches your eye."_qs,
                           u"Report something"_qs};
        QTest::newRow("German")
            << true
            << QStringList{u"Moin, kestrel!"_qs,
                           u"Gerade gibt es nichts Neues. Schau dich in der App um und melde, was dir auffällt."_qs,
                           u"Etwas melden"_qs};
    }
    void aQuietBriefingOffersToReport()
    {
        QFETCH(bool, german);
        QFETCH(QStringList, texts);
        // Replaces the English set by init(), and does so before the view is built so that its
        // labels come out in the row's language.
        QVNL10n::pinned() = german ? QVNLanguage::de : QVNLanguage::en;
        std::vector<QVNBriefingAction> picks;
        QVNDailyBriefingView view(inputs(QVNBriefingContent{}),
                                  [&picks](QVNBriefingAction action) { picks.push_back(action); });
        QSignalSpy settled(&view, &QVNDailyBriefingView::moneySettled);
        view.resize(380, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Counting the signals also accepts one that came before this line, for instance while
        // waiting for the window; wait() would miss it.
        QTRY_COMPARE(settled.count(), 1);
        QCOMPARE(labelTexts(view), texts);
        QVERIFY(!view.isLoading());
        QVERIFY(!view.findChild<QWidget*>(u"qvn_briefing_money"_qs));
        QVERIFY(saveShot(view, german ? u"daily-briefing-quiet-de"_qs : u"daily-briefing-quiet"_qs));
        // Empty content leaves a single row, the offer to report, so the first one found is the
        // one meant.
        QTest::mouseClick(view.findChild<QVNBriefingRow*>(), Qt::LeftButton);
        QCOMPARE(picks, (std::vector<QVNBriefingAction>{QVNBriefingAction::report}));
    }

    void theBannerCountsFurtherNews_data()
    {
        QTest::addColumn<int>("more");
        QTest::addColumn<QStringList>("texts");
        // With no further news the second label must be absent altogether, not show "+0 more".
        QTest::newRow("alone") << 0 << QStringList{u"Fixed: Crash when saving \u2014 please give it a quick retest"_qs};
        QTest::newRow("three more") << 3
                                    << QStringList{u"Fixed: Crash when saving \u2014 please give it a quick retest"_qs,
                                                   u"+3 more"_qs};
    }
    void theBannerCountsFurtherNews()
    {
        QFETCH(int, more);
        QFETCH(QStringList, texts);
        int taps = 0;
        QWidget host;
        host.resize(420, 90);
        auto* banner = new QVNBugNewsBanner(
            twoNews().front(), more, [&taps] { ++taps; }, &host);
        // The host has no layout, so the banner needs its place and size set by hand.
        banner->setGeometry(10, 10, 400, 64);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(banner->objectName(), u"qvn_bug_news_banner"_qs);
        QCOMPARE(labelTexts(*banner), texts);
        QVERIFY(saveShot(host, u"bug-news-banner-"_qs + QString::number(more)));
        QTest::mouseClick(banner, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void theReportingLineFollowsTheHandle()
    {
        // Declared before the host, so the model outlives the line that was given a reference to
        // it.
        QVNAccessModel access;
        QWidget host;
        auto* line = new QVNReportingAsLine(access, &host);
        (new QVBoxLayout(&host))->addWidget(line);
        host.resize(300, 40);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(labelTexts(*line).isEmpty());
        access.publish(QVNPhoneStatus::verified, u"mia"_qs, access.generation());
        QCOMPARE(labelTexts(*line), QStringList{u"Reporting as mia"_qs});
        // The text changes at once but the label gets its width from a later layout pass, which
        // has to be over before the picture is taken.
        QTRY_VERIFY(line->findChild<QLabel*>()->width() > 0);
        QVERIFY(saveShot(host, u"reporting-as"_qs));
        // The new language shows with the next publish, which writes the line again for the new
        // handle.
        QVNL10n::pinned() = QVNLanguage::de;
        access.publish(QVNPhoneStatus::verified, u"ole"_qs, access.generation());
        QCOMPARE(labelTexts(*line), QStringList{u"Du meldest als ole"_qs});
        access.hide();
        QVERIFY(labelTexts(*line).isEmpty());
        // Hiding the access empties the line but does not hide the widget itself.
        QVERIFY(line->isVisibleTo(&host));
    }
};

TAVRIN_TEST(BriefingViewsTest)
#include "BriefingViewsTest.moc"
