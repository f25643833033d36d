/*
 * Runs the bug report list and the notification list against a scripted service and checks the
 * rows, the empty text and the requests that come out. Tests that need a service script its
 * replies by path on a ServiceKit, build a view from kit.source() and show it through showAndLoad,
 * which waits for the load to finish before anything is read. Rows are read from the list's model
 * and the empty text from a label. Both are found by object name, so renaming a widget in the
 * views breaks these tests. The default locale is shared by the whole process, so it is set before
 * and restored after each test.
 */
#include "QuillonKit/KitRows.h"
#include "QuillonKit/Views/Overlay/QVNMyBugsView.h"
#include "QuillonKit/Views/Overlay/QVNNotificationsView.h"
#include "tests/QuillonKit/ServiceKit.h"
#include "tests/QuillonKit/Views/ViewShots.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;
using tavrin::test::StubReply;

namespace {

std::vector<KitRow> rowsOf(QWidget& view, const QString& list)
{
    // A misspelt list name stops the run here with the name in the message, instead of failing
    // later on a null pointer.
    auto* shown = view.findChild<QListView*>(list);
    if (!shown)
        qFatal("no list %s", qPrintable(list));
    // The list's model has to be the KitRows itself. A proxy model placed in between would make
    // this cast give null.
    return qobject_cast<KitRows*>(shown->model())->rows();
}

// The pointer to member picks the column, so the same helper reads titles and subtitles. The order
// of the rows is kept, and the comparisons below depend on it.
QStringList columnOf(const std::vector<KitRow>& rows, QString KitRow::*field)
{
    QStringList values;
    for (const KitRow& row : rows)
        values << row.*field;
    return values;
}

bool emptyTextShown(QWidget& view, const QString& list, const QString& text)
{
    // The label is named after its list, so "qvn_my_bugs" leads to "qvn_my_bugs_empty". A label
    // that does not exist counts as not shown.
    auto* label = view.findChild<QLabel*>(list + u"_empty"_qs);
    // isVisible() is true only when the parents are shown too, so the view has to be on show
    // before this is asked.
    return label && label->isVisible() && label->text() == text;
}

// Shows the view and waits for the load it starts.
template <typename View>
void showAndLoad(View& view)
{
    // The spy has to exist before show(), or a load that finishes at once would go uncounted. A
    // new spy for each call starts at zero, which lets the same view be shown and awaited a second
    // time.
    QSignalSpy finished(&view, &View::loadFinished);
    view.resize(420, 320);
    view.show();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
}

StubReply failing()
{
    // The body is valid JSON, so it is the status 500 that makes the load fail and not a parse
    // error.
    return StubReply{500, "{}", {}, 0};
}

} // namespace

class MyReportsViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so a row that switched to German cannot affect the next
    // one.
    void init() { QLocale::setDefault(QLocale(QLocale::English)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void myReportsListWhatTheServiceSentWithTheStatusCapitalised()
    {
        ServiceKit kit;
        // The two statuses differ in case and in word count, to cover both raising and lowering
        // letters.
        kit.service.answer(reportsPath, {answered(R"([
            {"id":"b1","title":"Export crashes","status":"in progress","createdAt":"2026-03-01T10:00:00Z"},
            {"id":"b2","title":"Typo in settings","status":"OPEN","createdAt":"2026-03-01T09:00:00Z"}])")});
        QVNMyBugsView view(kit.source());
        showAndLoad(view);
        const auto rows = rowsOf(view, u"qvn_my_bugs"_qs);
        QCOMPARE(columnOf(rows, &KitRow::title), (QStringList{u"Export crashes"_qs, u"Typo in settings"_qs}));
        // Each word gets one capital and the rest in lower case: "in progress" becomes "In
        // Progress" and "OPEN" becomes "Open".
        QCOMPARE(columnOf(rows, &KitRow::subtitle), (QStringList{u"In Progress"_qs, u"Open"_qs}));
        // The recorded path keeps its query, so the limit the view asks for is checked along with
        // the address.
        QCOMPARE(kit.reports().last().path, QByteArray("/v1/testers/me/bug-reports?limit=50"));
        QVERIFY(!emptyTextShown(view, u"qvn_my_bugs"_qs, u"No bug reports yet"_qs));
        QVERIFY(saveShot(view, u"my-bug-reports"_qs));
    }

    void aFailedReportListShowsTheEmptyText()
    {
        ServiceKit kit;
        kit.service.answer(reportsPath, {failing()});
        QVNMyBugsView view(kit.source());
        showAndLoad(view);
        // A failed load leaves no rows and ends in the same text as a list that is really empty.
        QVERIFY(rowsOf(view, u"qvn_my_bugs"_qs).empty());
        QVERIFY(emptyTextShown(view, u"qvn_my_bugs"_qs, u"No bug reports yet"_qs));
    }

    void withoutAKitBothListsSayTheyAreEmpty_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("reports");
        QTest::addColumn<QString>("notifications");
        QTest::newRow("English") << u"en"_qs << u"No bug reports yet"_qs << u"No notifications"_qs;
        QTest::newRow("German") << u"de"_qs << u"Noch keine Fehlerberichte"_qs << u"Keine Nachrichten"_qs;
    }
    void withoutAKitBothListsSayTheyAreEmpty()
    {
        QFETCH(QString, language);
        QFETCH(QString, reports);
        QFETCH(QString, notifications);
        QLocale::setDefault(QLocale(language));
        // A default KitSource stands for having no kit. The view still has to emit loadFinished
        // then, or showAndLoad would time out.
        QVNMyBugsView bugs{KitSource()};
        showAndLoad(bugs);
        QVERIFY(emptyTextShown(bugs, u"qvn_my_bugs"_qs, reports));
        QVNNotificationsView news{KitSource()};
        showAndLoad(news);
        QVERIFY(emptyTextShown(news, u"qvn_notifications"_qs, notifications));
    }

    void aGoodLoadMarksExactlyTheUnreadOnesItFetched()
    {
        ServiceKit kit;
        // The replies are used in order, the first for the first showing and the second for the
        // reopening. n2 has an empty body and n3 has none at all, and both must end as an empty
        // subtitle.
        kit.service.answer(notificationsPath,
                           {answered(R"({"unreadCount":2,"notifications":[
            {"id":"n1","type":"bug","title":"Bug confirmed","body":"Thanks for the export bug","isRead":false},
            {"id":"n2","type":"info","title":"New build","body":"","isRead":true},
            {"id":"n3","type":"info","title":"Retest waiting","isRead":false}]})"),
                            answered(R"({"unreadCount":0,"notifications":[
            {"id":"n1","type":"bug","title":"Bug confirmed","isRead":true}]})")});
        kit.service.answer(readPath, {answered("1")});
        QVNNotificationsView view(kit.source());
        showAndLoad(view);
        auto rows = rowsOf(view, u"qvn_notifications"_qs);
        QCOMPARE(columnOf(rows, &KitRow::title),
                 (QStringList{u"Bug confirmed"_qs, u"New build"_qs, u"Retest waiting"_qs}));
        QCOMPARE(columnOf(rows, &KitRow::subtitle),
                 (QStringList{u"Thanks for the export bug"_qs, QString(), QString()}));
        QCOMPARE(rows.at(0).emphasised, true);
        QCOMPARE(rows.at(1).emphasised, false);
        QCOMPARE(rows.at(2).emphasised, true);
        QCOMPARE(kit.service.requestsTo(notificationsPath).last().path,
                 QByteArray("/v1/testers/me/notifications?limit=50&unread_only=false"));
        QStringList marked;
        // There is no wait here, so the requests that mark items as read must have reached the
        // service by the time loadFinished is emitted. n2 arrived as read, which leaves one
        // request each for n1 and n3, in list order.
        for (const auto& request : kit.service.requestsTo(readPath))
            marked << sentBody(request).value(u"id"_qs).toString();
        QCOMPARE(marked, (QStringList{u"n1"_qs, u"n3"_qs}));
        QVERIFY(saveShot(view, u"notifications"_qs));
        // Opened again: the service now says read.
        view.hide();
        // Showing the same view again starts another load, which takes the second scripted reply.
        showAndLoad(view);
        rows = rowsOf(view, u"qvn_notifications"_qs);
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(rows.at(0).emphasised, false);
        // Still the two requests from the first showing: the reloaded list holds just a read item,
        // so nothing was marked again.
        QCOMPARE(kit.service.requestsTo(readPath).size(), 2);
    }

    void aFailedLoadMarksNothing()
    {
        ServiceKit kit;
        kit.service.answer(notificationsPath, {failing()});
        // A reply is scripted although no request is expected, so a mark sent by mistake would be
        // an ordinary recorded request for the last check to find.
        kit.service.answer(readPath, {answered("3")});
        QVNNotificationsView view(kit.source());
        showAndLoad(view);
        QVERIFY(emptyTextShown(view, u"qvn_notifications"_qs, u"No notifications"_qs));
        QVERIFY(kit.service.requestsTo(readPath).isEmpty());
    }
};

TAVRIN_TEST(MyReportsViewsTest)
#include "MyReportsViewsTest.moc"
