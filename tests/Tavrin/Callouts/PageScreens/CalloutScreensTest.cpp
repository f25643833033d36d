/*
 * Stores four callouts of different kinds, opens the main window on one of them and checks the
 * Inbox headings, the grown draft field and that no label on the page is cut off. It then selects
 * the task and saves a picture of the window for each of the two pages. The project, the database
 * and the callout views are set up before the window is shown, and the callouts must all have
 * landed before it opens. Each step runs once per window size.
 */
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/Views/CalloutPage.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Callouts/Views/InboxList.h"
#include "Tavrin/DesignKit/GrowingTextField.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"
#include "tests/support/shell/ShellFixture.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Gives each callout a new id and a time counted back from now: 30 minutes ago is 1800 seconds
// before the current UTC time. Title, summary and the rest stay unset for the caller to fill in.
Find screenFind(const QString& raw, std::optional<ZurufType> type, qint64 minutesAgo)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.type = type;
    find.capturedAt = QDateTime::currentDateTimeUtc().addSecs(-minutesAgo * 60);
    return find;
}

} // namespace

// The Inbox and a callout's page in the main window, as a user sees them on a display, at the
// usual window size and at the window's smallest.
class CalloutScreensTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row, also when a check has ended it early, so the next size starts with
    // a window of its own.
    void cleanup() { MainWindow::release(); }

    void inboxOnScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("minimum") << QSize(1100, 700);
    }

    void inboxOnScreen()
    {
        QFETCH(QSize, size);
        QTemporaryDir folder;
        ShellFixture fixture(ShellFixture::Features::None);
        fixture.addProject(QUuid::createUuid(), u"shop-backend"_qs);
        // back() is the project added on the line above. The task below refers to its project by
        // this path, not by the name in its text.
        const QString shopPath = fixture.store().state().cachedFolders.back().path;
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            std::make_shared<FindStore>(folder.filePath(u"finds.db"_qs)),
            [] { return QDateTime::currentDateTimeUtc(); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        callouts.para().addArea(u"Health"_qs);
        registerCalloutViews(fixture.registry());

        Find question = screenFind(u"Why does the checkout test fail since the tax change?"_qs, ZurufType::Frage, 30);
        question.title = u"Checkout test fails since the tax change"_qs;
        // Long enough to need several lines, which gives the check for cut labels something to
        // find at the smaller size.
        question.summary =
            u"The tax rounding moved into the cart; the test sums twice and now fails on every run of the suite."_qs;
        question.whatFor = u"Fix the test, then check the other totals that round."_qs;
        question.place = Find::Place{52.52, 13.405, u"Berlin"_qs};
        Find task = screenFind(u"Task for shop-backend: deploy to staging after the fix"_qs, ZurufType::Auftrag, 3);
        task.project = shopPath;
        task.assignedBy = Find::Assignment::Name;
        // A photo from the phone: its sign on the row, the picture on the page.
        QImage photo(360, 200, QImage::Format_RGB32);
        photo.fill(QColor(70, 130, 180));
        QVERIFY(photo.save(folder.filePath(u"photo.png"_qs)));
        task.photoPath = folder.filePath(u"photo.png"_qs);
        Find fresh = screenFind(u"A brand-new thought that is still being prepared"_qs, std::nullopt, 1);
        Find thought = screenFind(u"Maybe a quieter week"_qs, ZurufType::Gedanke, 90);
        // Stored neither by age nor by type, so the order on the screen cannot simply be the order
        // of storing.
        for (const Find& find : {thought, task, question, fresh})
            callouts.capture().storeZurufNow(find, false); // lands by itself
        // The four stores were started without waiting for them; this runs the event loop until
        // every one has arrived.
        QTRY_COMPARE(fixture.store().attachOnce<CalloutStore>().finds().size(), size_t(4));

        MainWindow::show(MainList::Eingang, CalloutText::route(question.id));
        MainWindowView* window = MainWindow::window();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* inbox = window->findChild<InboxList*>();
        QVERIFY(inbox);
        // The question and the callout without a type make the two. The task counts as recently
        // assigned and the thought has a heading of its own.
        QTRY_VERIFY(inbox->texts().contains(u"Waiting for you · 2"_qs));
        QVERIFY(inbox->texts().contains(u"Recently assigned"_qs));
        QVERIFY(inbox->texts().contains(u"Thoughts · 1"_qs));
        // A thought of three lines: the field has grown to hold them.
        auto* draft = inbox->findChild<GrowingTextField*>(u"inboxDraft"_qs);
        QVERIFY(draft);
        draft->setPlainText(u"Idea for shop-backend:\nretry the payment once\nand log the tax"_qs);
        QTRY_COMPARE(draft->shownLines(), 3);
        auto* page = window->findChild<CalloutPage*>();
        QVERIFY(page);
        // Labels get their final size only once the layout has settled, hence the repeated try. On
        // failure the message lists the labels still cut.
        QTRY_VERIFY2(test::screenChecks::cutLabels(*page).isEmpty(),
                     qPrintable(test::screenChecks::cutLabels(*page).join(u" | "_qs)));
        // The row's tag goes into the name, so the sizes do not overwrite each other:
        // CalloutInbox-1440x900 and CalloutInbox-minimum.
        const QString name = u"CalloutInbox-"_qs + QString::fromUtf8(QTest::currentDataTag());
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window), name));

        // The selection is changed in the store rather than by a click, and the window has to
        // follow it.
        fixture.store().setMainSelection(CalloutText::route(task.id));
        QTRY_VERIFY(window->findChild<CalloutPage*>());
        QVERIFY(test::xscreen::save(test::xscreen::drawnGrab(*window),
                                    u"CalloutTask-"_qs + QString::fromUtf8(QTest::currentDataTag())));
    }
};

TAVRIN_TEST(CalloutScreensTest)

#include "CalloutScreensTest.moc"
