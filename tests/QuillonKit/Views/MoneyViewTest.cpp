#include "QuillonKit/Money/QVNMoneyLabels.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/Overlay/QVNMyMoneyView.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray moneyPath = "/v1/testers/me/compensation";

QVNMoney record(const QString& mode)
{
    QVNMoney money;
    money.mode = mode;
    money.totals = {1'250, 2'000, 300, 0, 3'250};
    money.thisApp.totalCents = 1'000;
    return money;
}

QString euros(const QString& language, double amount)
{
    return QVNL10n::moneyIn(language == u"de", amount, u"EUR"_qs);
}

bool childShown(QWidget& view, const QString& name)
{
    auto* child = view.findChild<QWidget*>(name);
    return child && child->isVisible();
}

QString childText(QWidget& view, const QString& name)
{
    auto* label = view.findChild<QLabel*>(name);
    if (!label)
        qFatal("no %s", qPrintable(name));
    return label->text();
}

void showMoneyLoaded(QVNMyMoneyView& view, int loads = 1)
{
    QSignalSpy finished(&view, &QVNMyMoneyView::loadFinished);
    view.show();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), loads, 10000);
}

} // namespace

class MoneyViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void theTotalsHaveAFourthRowOnlyForMoneyOnHold_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("none held") << qint64(0) << QStringList{u"Released"_qs, u"In review"_qs, u"of which bonuses"_qs};
        QTest::newRow("negative") << qint64(-5) << QStringList{u"Released"_qs, u"In review"_qs, u"of which bonuses"_qs};
        QTest::newRow("one cent") << qint64(
            1) << QStringList{u"Released"_qs, u"In review"_qs, u"of which bonuses"_qs, u"On hold"_qs};
    }
    void theTotalsHaveAFourthRowOnlyForMoneyOnHold()
    {
        QFETCH(qint64, held);
        QFETCH(QStringList, labels);
        QVNMoney money = record(u"play"_qs);
        money.totals.heldCents = held;
        const auto made = QVNMyMoneyView::lines(money, false);
        QStringList shown;
        for (const auto& [label, amount] : made.totalRows)
            shown << label;
        QCOMPARE(shown, labels);
        QCOMPARE(made.totalRows.front().second, euros(u"en"_qs, 20.0));
        if (held > 0)
            QCOMPARE(made.totalRows.back().second, euros(u"en"_qs, 0.01));
    }

    void theLinesFollowTheModeTheFlagAndTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("compensation");
        QTest::addColumn<bool>("amounts");
        QTest::addColumn<QString>("title");
        QTest::newRow("play") << u"en"_qs << u"play"_qs << false << true << u"Your total · Play money · pilot"_qs;
        QTest::newRow("real, no pay agreed") << u"en"_qs << u"real"_qs << false << false << u"Your total"_qs;
        QTest::newRow("real, pay agreed") << u"en"_qs << u"real"_qs << true << true << u"Your total"_qs;
        QTest::newRow("play, German") << u"de"_qs << u"play"_qs << false << true
                                      << u"Deine Summe · Spielgeld · Pilot"_qs;
    }
    void theLinesFollowTheModeTheFlagAndTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, mode);
        QFETCH(bool, compensation);
        QFETCH(bool, amounts);
        QFETCH(QString, title);
        QLocale::setDefault(QLocale(language));
        const QVNMoney money = record(mode);
        const auto made = QVNMyMoneyView::lines(money, compensation);
        QCOMPARE(made.showAmounts, amounts);
        QCOMPARE(made.totalTitle, title);
        const bool german = language == u"de";
        QCOMPARE(made.rate,
                 (german ? u"Bei Testaufträgen mit angekündigter Dauer: "_qs
                         : u"For test orders with an announced duration: "_qs)
                     + euros(language, 0.30) + (german ? u"/Min, mindestens "_qs : u"/min, at least "_qs)
                     + euros(language, 5.0) + (german ? u" pro Auftrag."_qs : u" per order."_qs));
        QVERIFY(made.bonuses.contains(euros(language, 2.0) + u" / "_qs + euros(language, 4.0) + u" / "_qs
                                      + euros(language, 8.0)));
    }

    void theAcrossAppsLineCountsTheAppsOfAPersonWithMoreThanOneTester_data()
    {
        QTest::addColumn<qint64>("testers");
        QTest::addColumn<qint64>("apps");
        QTest::addColumn<bool>("shown");
        QTest::newRow("one tester") << qint64(1) << qint64(3) << false;
        QTest::newRow("two testers, no apps") << qint64(2) << qint64(0) << true;
    }
    void theAcrossAppsLineCountsTheAppsOfAPersonWithMoreThanOneTester()
    {
        QFETCH(qint64, testers);
        QFETCH(qint64, apps);
        QFETCH(bool, shown);
        QVNMoney money = record(u"play"_qs);
        money.testerCount = testers;
        money.appCount = apps;
        const auto made = QVNMyMoneyView::lines(money, false);
        QCOMPARE(made.acrossApps.has_value(), shown);
        if (shown)
            QCOMPARE(*made.acrossApps,
                     u"Across all your apps with the same confirmed number (0) · this app: "_qs
                         + euros(u"en"_qs, 10.0));
    }

    void aBookingSaysWhatItIsAndWhereItStands_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("due");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("bug bonus in review")
            << u"en"_qs << u"bug_bonus"_qs << u"review"_qs << u"play"_qs << u"Crash on export"_qs << true
            << u"Bug bonus · %1 · Play money · pilot"_qs << u"Crash on export\nIn review · released on 5/3\nShop"_qs;
        QTest::newRow("German review day") << u"de"_qs << u"retest"_qs << u"review"_qs << u"real"_qs << QString()
                                           << true << u"Nachtest · %1"_qs << u"In Prüfung · frei ab 5.3.\nShop"_qs;
        QTest::newRow("held start bonus")
            << u"en"_qs << u"start_bonus"_qs << u"held"_qs << u"real"_qs << QString() << false << u"Start bonus · %1"_qs
            << u"Released with your first approved work\nShop"_qs;
        QTest::newRow("held other") << u"de"_qs << u"bug_bonus"_qs << u"held"_qs << u"real"_qs << QString() << false
                                    << u"Bug-Bonus · %1"_qs << u"In Klärung\nShop"_qs;
        QTest::newRow("time, unknown status") << u"en"_qs << u"time"_qs << u"queued"_qs << u"real"_qs << QString()
                                              << false << u"Base pay · %1"_qs << u"queued\nShop"_qs;
    }
    void aBookingSaysWhatItIsAndWhereItStands()
    {
        QFETCH(QString, language);
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, mode);
        QFETCH(QString, reason);
        QFETCH(bool, due);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QLocale::setDefault(QLocale(language));
        QVNMoneyEntry entry;
        entry.kind = kind;
        entry.status = status;
        entry.mode = mode;
        entry.reason = reason;
        entry.amountCents = 250;
        entry.projectName = u"Shop"_qs;
        // 23:30 UTC on 4 March is already 5 March in Berlin.
        if (due)
            entry.reviewDue = QDateTime(QDate(2026, 3, 4), QTime(23, 30), Qt::UTC);
        const QTimeZone berlin("Europe/Berlin");
        QCOMPARE(QVNMyMoneyView::entryTitle(entry), title.arg(euros(language, 2.5)));
        QCOMPARE(QVNMyMoneyView::entrySubtitle(entry, berlin), subtitle);
    }

    void aSubtitleWithoutReasonOrProjectIsTheStatusAlone()
    {
        QVNMoneyEntry entry;
        entry.status = u"transferred"_qs;
        QCOMPARE(QVNMyMoneyView::entrySubtitle(entry), u"Transferred"_qs);
    }

    void theViewShowsTheServicesFiguresAndKeepsThemWhenARefreshFails()
    {
        ServiceKit kit;
        kit.service.answer(moneyPath,
                           {answered(R"({"mode":"play",
            "totals":{"released_cents":1250,"in_review_cents":2000,"bonus_cents":300,"held_cents":100,"total_cents":3350},
            "entries":[{"id":"e1","kind":"bug_bonus","status":"approved","amount_cents":400,"reason":"Crash on export",
                        "mode":"play","project_name":"Shop"},
                       {"id":"e2","kind":"time","status":"held","amount_cents":150,"mode":"play"}]})"),
                            StubReply{503, "{}", {}, 0}});
        QVNMyMoneyView view(kit.source(), false);
        view.resize(460, 640);
        showMoneyLoaded(view);
        QVERIFY(childShown(view, u"qvn_play_money"_qs));
        QCOMPARE(childText(view, u"qvn_my_money_total"_qs), euros(u"en"_qs, 33.5));
        QVERIFY(childShown(view, u"qvn_my_money_entries"_qs));
        QVERIFY(!childShown(view, u"qvn_my_money_no_bookings"_qs));
        QVERIFY(saveShot(view, u"my-money-play"_qs));
        QSignalSpy finished(&view, &QVNMyMoneyView::loadFinished);
        view.findChild<QToolButton*>(u"qvn_my_money_refresh"_qs)->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QVERIFY(view.failed());
        QVERIFY(!childShown(view, u"qvn_my_money_failed"_qs));
        QCOMPARE(childText(view, u"qvn_my_money_total"_qs), euros(u"en"_qs, 33.5));
    }

    void realMoneyWithoutAgreedPayShowsNoFigures()
    {
        ServiceKit kit;
        kit.service.answer(moneyPath, {answered(R"({"mode":"real","totals":{"total_cents":900},
            "entries":[{"id":"e1","kind":"task","status":"approved","amount_cents":900,"mode":"real"}]})")});
        QVNMyMoneyView view(kit.source(), false);
        showMoneyLoaded(view);
        QVERIFY(childShown(view, u"qvn_my_money_no_pay"_qs));
        QVERIFY(!view.findChild<QWidget*>(u"qvn_my_money_total"_qs));
        QVERIFY(!view.findChild<QWidget*>(u"qvn_my_money_entries"_qs));
        QVERIFY(!childShown(view, u"qvn_play_money"_qs));
    }

    void aFirstLoadThatFailsOffersRetry()
    {
        ServiceKit kit;
        kit.service.answer(moneyPath,
                           {StubReply{500, "{}", {}, 0}, answered(R"({"mode":"real","totals":{"total_cents":0}})")});
        QVNMyMoneyView view(kit.source(), true);
        view.resize(460, 520);
        showMoneyLoaded(view);
        QVERIFY(childShown(view, u"qvn_my_money_failed"_qs));
        QVERIFY(saveShot(view, u"my-money-failed"_qs));
        QSignalSpy finished(&view, &QVNMyMoneyView::loadFinished);
        view.findChild<QPushButton*>(u"qvn_my_money_retry"_qs)->click();
        QVERIFY(view.loading());
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QVERIFY(childShown(view, u"qvn_my_money_no_bookings"_qs));
        QVERIFY(!childShown(view, u"qvn_play_money"_qs));
        QCOMPARE(childText(view, u"qvn_my_money_total"_qs), euros(u"en"_qs, 0));
    }

    void withoutAKitTheLoadFailsAtOnce()
    {
        QVNMyMoneyView view(KitSource(), true);
        showMoneyLoaded(view);
        QVERIFY(view.failed());
        QVERIFY(childShown(view, u"qvn_my_money_retry"_qs));
    }
};

TAVRIN_TEST(MoneyViewTest)
#include "MoneyViewTest.moc"
