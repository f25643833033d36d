/*
 * Follows one sorting run on the sort page from the proposed plan through ticking, the question
 * and the confirmed result to its undo. The page's buttons and check boxes drive the MailStore,
 * and each step is checked in the labels as well as in the store's state. One mail is unticked on
 * purpose, so the counts after that are one lower than the plan's, and that mail has to stay
 * unticked through the run.
 */
#include "Tavrin/Mail/Views/MailSortPage.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

} // namespace

class MailSortPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The demo plan is shown by category; unticking all leaves nothing to sort, and a run goes
    // only after the question and shows what Gmail confirmed.
    void aPlanIsSortedAfterTheQuestion()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        test::seedDemo(store);
        MailStore& mail = store.slice<MailStore>();
        // Taken before the page opens, since the plan changes once the run has gone; the later
        // counts are derived from this number.
        const std::size_t moves = mail.state().moves().size();
        QVERIFY(moves >= 1);
        MainWindow::show(MainList::Mail, u"mail:sort"_qs);
        QWidget* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailSortPage*>(MainWindow::window()->detailColumn().page())));
        // Stops before the plural ending and the dots, so it fits one mail as well as several. The
        // `false` passed to visibleButton lets such a partial caption match.
        const QString all = QStringLiteral("Sort %1 Mail").arg(moves);
        QTRY_VERIFY(test::visibleButton(*page, all, false));

        // The plan has a heading button for each category, so all with this caption are pressed,
        // not just the first.
        for (QPushButton* heading : page->findChildren<QPushButton*>())
            if (heading->text() == u"Untick All"_qs)
                heading->click();
        QTRY_VERIFY(test::visibleButton(*page, u"Sort 0 Mails…"_qs, false));
        // At zero the button stays in view but cannot be pressed, so an empty run cannot reach the
        // question.
        QVERIFY(!test::visibleButton(*page, u"Sort 0 Mails…"_qs, false)->isEnabled());
        // Unticking is kept in the store by mail and not just in the check boxes, so the count
        // must equal the whole plan.
        QCOMPARE(mail.state().unticked.size(), qsizetype(moves));
        QTRY_VERIFY(test::visibleButton(*page, u"Tick All"_qs, false));
        for (QPushButton* heading : page->findChildren<QPushButton*>())
            if (heading->text() == u"Tick All"_qs)
                heading->click();
        QTRY_VERIFY(test::visibleButton(*page, all, false));
        // The id names the same mail in the check box, in the store's unticked set and in the new
        // plan after the run.
        const QString one = mail.state().moves().front().id();
        QTRY_VERIFY(page->findChild<QCheckBox*>(u"sort:"_qs + one));
        page->findChild<QCheckBox*>(u"sort:"_qs + one)->setChecked(false);
        QVERIFY(mail.state().unticked.contains(one));

        // Only the fixed start of the caption is given, because the number in it has just dropped
        // by one.
        QTRY_VERIFY(test::visibleButton(*page, u"Sort "_qs, false));
        test::visibleButton(*page, u"Sort "_qs, false)->click();
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        // With three moves the box asks "Sort 2 mails?", with two it asks "Sort 1 mail?".
        QCOMPARE(page->findChild<QMessageBox*>()->text(),
                 QStringLiteral("Sort %1 %2?").arg(moves - 1).arg(moves - 1 == 1 ? u"mail"_qs : u"mails"_qs));
        for (QAbstractButton* button : page->findChild<QMessageBox*>()->buttons())
            if (button->text() == u"Sort"_qs)
                button->click();
        QTRY_VERIFY(mail.state().sortResult);
        // `gewollt` counts the mails the run was asked to move, so the unticked one is not in it.
        QCOMPARE(mail.state().sortResult->gewollt, int(moves - 1));
        // Both %1 are filled by the one arg call: for two mails the line reads "2 of 2", which
        // means Gmail confirmed each of them.
        QTRY_VERIFY(test::showsLabel(*page, [&](KitLabel* label) {
            return label->isVisibleTo(page)
                && label->text() == QStringLiteral("Sorted and confirmed by Gmail: %1 of %1.").arg(moves - 1);
        }));
        // The top line says the mailbox changed; the mail kept back is still unticked.
        const QString sorted = QStringLiteral("Sorted %1 %2. Below is a new dry run: it changes nothing.")
                                   .arg(moves - 1)
                                   .arg(moves - 1 == 1 ? u"mail"_qs : u"mails"_qs);
        QTRY_VERIFY(test::showsLabel(*page, [&](KitLabel* label) { return label->text() == sorted; }));
        // The untouched wording must be gone, since mail has in fact moved by now.
        QVERIFY(!test::showsLabel(
            *page, [](KitLabel* label) { return label->text() == u"Dry run. Nothing has changed."_qs; }));
        QVERIFY(mail.state().unticked.contains(one));
        // Looked up again rather than kept from before, because the page shows a new plan after
        // the run.
        const QCheckBox* kept = page->findChild<QCheckBox*>(u"sort:"_qs + one);
        QVERIFY(kept && !kept->isChecked());

        // Undo This Run asks, then takes the run back here.
        QTRY_VERIFY(test::visibleButton(*page, u"Undo This Run…"_qs, false));
        test::visibleButton(*page, u"Undo This Run…"_qs, false)->click();
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        QCOMPARE(page->findChild<QMessageBox*>()->text(),
                 QStringLiteral("Bring back %1 %2 from this run?")
                     .arg(moves - 1)
                     .arg(moves - 1 == 1 ? u"mail"_qs : u"mails"_qs));
        for (QAbstractButton* button : page->findChild<QMessageBox*>()->buttons())
            if (button->text() == u"Undo"_qs)
                button->click();
        // Undo results are filed under the run's own id, and `sortResult` still holds it after the
        // undo.
        QTRY_VERIFY(mail.state().undoResults.contains(mail.state().sortResult->lauf));
        // The undo happens in place; a changed selection would mean the page had sent the user
        // elsewhere.
        QCOMPARE(store.state().mainSelection, std::optional(u"mail:sort"_qs));
        QTRY_VERIFY(test::showsLabel(*page, [](KitLabel* label) {
            return label->text().startsWith(u"Back in the Inbox and confirmed by Gmail: "_qs);
        }));
        QTRY_VERIFY(test::showsLabel(*page, [](KitLabel* label) {
            return label->text() == u"The run was undone. Below is a dry run: it changes nothing."_qs;
        }));
        // A run can be taken back once; with the run undone the button must not be offered again.
        QVERIFY(!test::visibleButton(*page, u"Undo This Run…"_qs, false));
    }
};

TAVRIN_TEST(MailSortPageTest)
#include "MailSortPageTest.moc"
