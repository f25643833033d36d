#include "QuillonKit/KitRows.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"
#include "QuillonKit/Views/Overlay/QVNTesterDashboardView.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

const QByteArray pointsPath = "/v1/testers/me/points";

bool shows(QWidget& view, const QString& name)
{
    for (QWidget* child : view.findChildren<QWidget*>(name))
        if (child->isVisible())
            return true;
    return false;
}

QString textOf(QWidget& view, const QString& name)
{
    for (QLabel* label : view.findChildren<QLabel*>(name))
        if (label->isVisible())
            return label->text();
    qFatal("no %s shown", qPrintable(name));
}

void showDashboardLoaded(QVNTesterDashboardView& view)
{
    QSignalSpy finished(&view, &QVNTesterDashboardView::loadFinished);
    view.resize(440, 720);
    view.show();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
}

WeeklySummaryResponse weeklySummary(std::optional<double> estimated, std::optional<double> actual)
{
    WeeklySummaryResponse made;
    made.estimatedPayout = estimated;
    made.actualPayout = actual;
    return made;
}

} // namespace

class TesterDashboardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void paidTimeCountsWholeMinutes_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("59 s") << qint64(59) << u"0 min"_qs;
        QTest::newRow("119 s") << qint64(119) << u"1 min"_qs;
        QTest::newRow("an hour") << qint64(3600) << u"60 min"_qs;
    }
    void paidTimeCountsWholeMinutes()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(QVNTesterDashboardView::paidTimeText(seconds), text);
    }

    void theRankNamesTheFieldWhenItIsKnown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<std::optional<qint64>>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("alone") << u"en"_qs << std::optional<qint64>() << u"#3"_qs;
        QTest::newRow("of 40") << u"en"_qs << std::optional<qint64>(40) << u"#3 of 40"_qs;
        QTest::newRow("of 40, German") << u"de"_qs << std::optional<qint64>(40) << u"#3 of 40"_qs;
    }
    void theRankNamesTheFieldWhenItIsKnown()
    {
        QFETCH(QString, language);
        QFETCH(std::optional<qint64>, total);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(language));
        QCOMPARE(QVNTesterDashboardView::rankText(TesterPointsResult{120, 3, total, std::nullopt}), text);
    }

    void aWeeklyReportShowsItsActualPayoutBeforeTheEstimate_data()
    {
        QTest::addColumn<std::optional<double>>("estimated");
        QTest::addColumn<std::optional<double>>("actual");
        QTest::addColumn<std::optional<double>>("shown");
        QTest::newRow("both") << std::optional(12.5) << std::optional(10.0) << std::optional(10.0);
        QTest::newRow("estimate") << std::optional(12.5) << std::optional<double>() << std::optional(12.5);
        QTest::newRow("neither") << std::optional<double>() << std::optional<double>() << std::optional<double>();
    }
    void aWeeklyReportShowsItsActualPayoutBeforeTheEstimate()
    {
        QFETCH(std::optional<double>, estimated);
        QFETCH(std::optional<double>, actual);
        QFETCH(std::optional<double>, shown);
        const auto text = QVNTesterDashboardView::payoutText(weeklySummary(estimated, actual));
        QCOMPARE(text.has_value(), shown.has_value());
        if (shown)
            QCOMPARE(*text, QVNL10n::moneyIn(false, *shown, u"EUR"_qs));
    }

    // Close ends the sheet the dashboard stands in; inside another page there is nothing to end.
    void closeShowsOnlyWhereTheDashboardIsASheet_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::newRow("a sheet of its own") << true;
        QTest::newRow("a tab of another page") << false;
    }
    void closeShowsOnlyWhereTheDashboardIsASheet()
    {
        QFETCH(bool, sheet);
        int closed = 0;
        QVNTesterDashboardView view(KitSource(), sheet ? std::function<void()>([&closed] { ++closed; }) : nullptr);
        showDashboardLoaded(view);
        QCOMPARE(shows(view, u"qvn_dashboard_close"_qs), sheet);
        QVERIFY(shows(view, u"qvn_dashboard_title"_qs));
        if (sheet) {
            view.findChild<QPushButton*>(u"qvn_dashboard_close"_qs)->click();
            QCOMPARE(closed, 1);
        }
    }

    void failedPointsShowTheHintBesideTheReports()
    {
        ServiceKit kit;
        kit.service.answer(pointsPath, {StubReply{500, "{}", {}, 0}});
        kit.service.answer(submissionsPath, {answered(R"([
            {"id":"w1","projectId":"proj-1","testerId":"tester-7","deviceId":"d","periodStart":"2026-02-23",
             "periodEnd":"2026-03-01","integrityHash":"h","status":"APPROVED","createdAt":"x","updatedAt":"x",
             "estimatedPayout":12.5,"actualPayout":10.0},
            {"id":"w2","projectId":"proj-1","testerId":"tester-7","deviceId":"d","periodStart":"2026-02-16",
             "periodEnd":"2026-02-22","integrityHash":"h","status":"pending review","createdAt":"x","updatedAt":"x"}])")});
        QVNTesterDashboardView view(kit.source(), [] {});
        showDashboardLoaded(view);
        QVERIFY(shows(view, u"qvn_dashboard_points_hint"_qs));
        QVERIFY(!shows(view, u"qvn_dashboard_reports_hint"_qs));
        // The kit always has counters: the period shows them, not "No active session".
        QVERIFY(!shows(view, u"qvn_dashboard_no_session"_qs));
        QCOMPARE(textOf(view, u"qvn_dashboard_paid_time"_qs), u"0 min"_qs);
        auto* list = view.findChild<QListView*>(u"qvn_dashboard_report_list"_qs);
        const auto rows = qobject_cast<KitRows*>(list->model())->rows();
        QCOMPARE(rows.size(), 2u);
        QCOMPARE(rows.at(0).title, u"Approved"_qs);
        QCOMPARE(rows.at(0).trailing, QVNL10n::moneyIn(false, 10.0, u"EUR"_qs));
        QCOMPARE(rows.at(0).subtitle, u"2026-02-23 – 2026-03-01"_qs);
        QCOMPARE(rows.at(1).title, u"Pending Review"_qs);
        QCOMPARE(rows.at(1).trailing, QString());
        QCOMPARE(kit.service.requestsTo(submissionsPath).last().path, QByteArray("/v1/submissions?limit=10&offset=0"));
        QVERIFY(saveShot(view, u"tester-dashboard"_qs));
    }

    void pointsWithARankShowBothRows()
    {
        ServiceKit kit;
        kit.service.answer(pointsPath, {answered(R"({"total_points":120,"rank":3,"total_ranked_testers":40})")});
        kit.service.answer(submissionsPath, {answered("[]")});
        QVNTesterDashboardView view(kit.source(), [] {});
        showDashboardLoaded(view);
        QCOMPARE(textOf(view, u"qvn_dashboard_total_points"_qs), u"120"_qs);
        QCOMPARE(textOf(view, u"qvn_dashboard_rank"_qs), u"#3 of 40"_qs);
        QVERIFY(shows(view, u"qvn_dashboard_reports_hint"_qs));
    }

    void withoutAKitThePageSaysSoAndStillLinks()
    {
        int closed = 0;
        QVNTesterDashboardView view(KitSource(), [&closed] { ++closed; }, {[] { return new QLabel(u"tasks"_qs); }, {}});
        showDashboardLoaded(view);
        QCOMPARE(textOf(view, u"qvn_dashboard_no_session"_qs), u"No active session"_qs);
        QVERIFY(shows(view, u"qvn_dashboard_points_hint"_qs));
        QVERIFY(shows(view, u"qvn_dashboard_reports_hint"_qs));
        for (const QString& name : {u"qvn_dashboard_my_bugs"_qs, u"qvn_dashboard_notifications"_qs,
                                    u"qvn_dashboard_retests"_qs, u"qvn_dashboard_tasks"_qs})
            QVERIFY2(view.findChild<QPushButton*>(name)->isEnabled(), qPrintable(name));
        // A page nobody handed in cannot be opened.
        QVERIFY(!view.findChild<QPushButton*>(u"qvn_dashboard_session"_qs)->isEnabled());
        view.findChild<QPushButton*>(u"qvn_dashboard_my_bugs"_qs)->click();
        QTRY_VERIFY(shows(view, u"qvn_my_bugs_empty"_qs));
        QVERIFY(shows(view, u"qvn_dashboard_back"_qs));
        // The heading names the page the link opened; back, it is the overview's again.
        QCOMPARE(textOf(view, u"qvn_dashboard_title"_qs), u"My bug reports"_qs);
        view.findChild<QPushButton*>(u"qvn_dashboard_back"_qs)->click();
        QVERIFY(shows(view, u"qvn_dashboard_more"_qs));
        QCOMPARE(textOf(view, u"qvn_dashboard_title"_qs), u"My testing"_qs);
        view.findChild<QPushButton*>(u"qvn_dashboard_close"_qs)->click();
        QCOMPARE(closed, 1);
    }
};

TAVRIN_TEST(TesterDashboardTest)
#include "TesterDashboardTest.moc"
