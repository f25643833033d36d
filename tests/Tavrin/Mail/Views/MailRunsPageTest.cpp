/*
 * Walks through taking mail back on the runs page, first for a whole sorting run and then for a
 * single action, over seeded demo mail in a real window. Clicks go through the page's buttons and
 * its message box, and results are read both from the page's labels and from the MailStore state
 * behind them. The steps build on each other in one test, so their order matters.
 */
#include "Tavrin/Mail/Views/MailRunsPage.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Matches by the start of the text, because the lines go on with details the test does not fix.
// The accessible name counts too, for labels that carry their wording there.
bool runsShow(QWidget& page, const QString& start)
{
    return test::showsLabel(page, [&](KitLabel* label) {
        return label->isVisibleTo(&page)
            && (label->text().startsWith(start) || label->accessibleName().startsWith(start));
    });
}

} // namespace

class MailRunsPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A run comes back only after the question; a click comes back at once.
    void runsAndClicksAreTakenBack()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailStore& mail = store.slice<MailStore>();
        // The page can only offer Undo… for a run that is already in the store, so the demo data
        // has to bring one.
        QVERIFY(!mail.state().runs.empty());
        MainWindow::show(MainList::Mail, u"mail:runs"_qs);
        QWidget* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailRunsPage*>(MainWindow::window()->detailColumn().page())));
        QTRY_VERIFY(test::visibleButton(*page, u"Undo…"_qs));
        QVERIFY(!runsShow(*page, u"Done and Deleted"_qs));

        test::visibleButton(*page, u"Undo…"_qs)->click();
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        QVERIFY(page->findChild<QMessageBox*>()->text().startsWith(u"Bring back "_qs));
        page->findChild<QMessageBox*>()->button(QMessageBox::Cancel)->click();
        // The closed box has to be gone before the next click; otherwise findChild could return
        // the old box instead of the new one.
        QTRY_VERIFY(!page->findChild<QMessageBox*>());
        // Cancel must leave no trace: a result here would mean the run was taken back without
        // consent.
        QVERIFY(mail.state().undoResults.isEmpty());
        test::visibleButton(*page, u"Undo…"_qs)->click();
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        for (QAbstractButton* button : page->findChild<QMessageBox*>()->buttons())
            if (button->text() == u"Undo"_qs)
                button->click();
        QTRY_VERIFY(runsShow(*page, u"Back in the Inbox and confirmed by Gmail: 1 of 1."_qs));
        QVERIFY(runsShow(*page, u"Undone"_qs));

        // The task is kept but not awaited; the waits below run the event loop in which it can go
        // on.
        QCoro::Task<bool> acting = mail.actions().act(mail::MailAktion::Erledigt, u"demo"_qs, {101, 110},
                                                      u"Invoice"_qs);
        QTRY_VERIFY(mail.state().lastAction);
        QTRY_VERIFY(runsShow(*page, u"Done 2 mails · "_qs));
        // The caption without the dots belongs to a single action, which is taken back with no
        // message box in between.
        QTRY_VERIFY(test::visibleButton(*page, u"Undo"_qs));
        test::visibleButton(*page, u"Undo"_qs)->click();
        QTRY_VERIFY(!test::visibleButton(*page, u"Undo"_qs));
        // An entry whose `zurueck` is not set counts as not taken back, so each entry needs an
        // explicit true.
        QVERIFY(std::all_of(mail.state().actions.begin(), mail.state().actions.end(),
                            [](const mail::MailActionEntry& entry) { return entry.zurueck.value_or(false); }));
    }
};

TAVRIN_TEST(MailRunsPageTest)
#include "MailRunsPageTest.moc"
