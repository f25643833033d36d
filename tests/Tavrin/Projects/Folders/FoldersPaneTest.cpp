#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/ActionIcon.h"
#include "Tavrin/DesignKit/MiddleCutLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/Projects/Views/FolderRowView.h"
#include "Tavrin/Projects/Views/FoldersPane.h"
#include "common/PlatformText.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// Answers the pane's folder picker with the queued paths in turn (an empty text is a cancel)
// and remembers the confirming button each question named.
struct FoldersPaneAnswers {
    // Taken from the front, one for each question. Once the list is used up, further questions are
    // answered as cancelled too.
    QStringList queued;
    // Filled before the answer is given, so cancelled questions are recorded as well.
    QStringList asked;
    int syncs = 0;
    // Read anew whenever the pane asks, so a test can change it after the pane has been built.
    std::optional<QString> summary;
    // What the pane asked to run when the vault's result changes.
    std::function<void()> vaultChanged;

    // The callbacks capture this object by address. It has to stay in place and outlive the pane,
    // which is why tests declare it first: locals are destroyed in reverse order, so the pane goes
    // before it.
    FoldersPane::Services services()
    {
        FoldersPane::Services made;
        made.pickFolder = [this](QWidget*, const QString& acceptLabel) {
            asked << acceptLabel;
            return queued.isEmpty() ? QString() : queued.takeFirst();
        };
        made.refreshAndSyncVault = [this] { ++syncs; };
        made.vaultSummary = [this] { return summary; };
        // Only the latest callback is kept, and the object handed in is not tracked. The callback
        // therefore stays stored after that object is gone, and a test should call it only while
        // the pane lives.
        made.watchVault = [this](QObject*, std::function<void()> changed) { vaultChanged = std::move(changed); };
        return made;
    }
};

// Returns the first match among all descendants, or null. Buttons also match by accessible name,
// which finds a switch that shows no text of its own. Hidden widgets are found too, so a result
// says that the widget exists, not that it can be seen.
template <typename Widget>
Widget* foldersPaneWidget(const QWidget& pane, const QString& text)
{
    for (Widget* widget : pane.findChildren<Widget*>()) {
        if constexpr (std::is_base_of_v<QAbstractButton, Widget>) {
            if (widget->text() == text || (!text.isEmpty() && widget->accessibleName() == text))
                return widget;
        } else if (widget->text() == text) {
            return widget;
        }
    }
    return nullptr;
}

// isVisibleTo() asks whether the label would show if the pane did, so this also works on a pane
// that is not on screen. Only the first label with the text is judged.
bool foldersPaneShows(const QWidget& pane, const QString& text)
{
    const QLabel* label = foldersPaneWidget<QLabel>(pane, text);
    return label && label->isVisibleTo(&pane);
}

// Whether each row's place in the list is as high as the row needs at the list's width.
bool foldersPaneRowsFit(const FoldersPane& pane)
{
    const auto* list = pane.findChild<QListWidget*>();
    // The viewport's width is what rows really get; the list's own width would include its frame
    // and a scroll bar.
    const int width = list->viewport()->width();
    for (int index = 0; index < list->count(); ++index) {
        const QWidget* row = list->itemWidget(list->item(index));
        // Both sides must match exactly. In a viewport 300 wide, a row that needs a height of 48
        // there must have the hint 300 by 48; a hint left over from another width fails.
        if (list->item(index)->sizeHint() != QSize(width, row->heightForWidth(width)))
            return false;
    }
    return true;
}

// Gives the row widgets in list order, or nothing if the pane has no list. The cast is unchecked
// and relies on the pane putting a FolderRowView on each item. Because the pointers themselves are
// returned, tests can tell an updated row from a rebuilt one.
QList<FolderRowView*> foldersPaneRows(const FoldersPane& pane)
{
    QList<FolderRowView*> rows;
    const auto* list = pane.findChild<QListWidget*>();
    for (int index = 0; list && index < list->count(); ++index)
        rows << static_cast<FolderRowView*>(list->itemWidget(list->item(index)));
    return rows;
}

} // namespace

// The Watched Folders pane on a store of its own, its pickers answered by the test.
class FoldersPaneTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addingThroughThePickerListsTheFolderWithItsProjects()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        const QString dev = stores.repositories(u"dev"_qs, {u"alpha"_qs, u"beta"_qs});
        FoldersPaneAnswers answers;
        // One answer for each of the three clicks below: a cancel, a folder, then the same folder
        // again.
        answers.queued = {QString(), dev, dev};
        FoldersPane pane(store, answers.services());
        pane.resize(700, 800);
        pane.show();
        QVERIFY(foldersPaneShows(pane, u"No folders added yet."_qs));
        // The list exists from the start and is merely hidden while there are no folders.
        QVERIFY(!pane.findChild<QListWidget*>()->isVisibleTo(&pane));
        QPushButton* add = foldersPaneWidget<QPushButton>(pane, u"Add"_qs);
        QVERIFY(add);

        add->click(); // cancelled
        QCOMPARE(answers.asked, QStringList{u"Add Folder"_qs});
        QVERIFY(store.state().config.watchedFolders.empty());
        QVERIFY(foldersPaneShows(pane, u"No folders added yet."_qs));

        add->click();
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        // Loading the configuration afresh shows that the folder was written out, not just held by
        // the store.
        QCOMPARE(WibbeltConfig::load().watchedFolders.size(), size_t(1));
        // The folder is stored within the click, but its two projects are found afterwards, so
        // this has to wait.
        QTRY_COMPARE_WITH_TIMEOUT(store.state().cachedFolders.size(), size_t(2), 20000);
        QVERIFY(stores.settle());
        QVERIFY(!foldersPaneShows(pane, u"No folders added yet."_qs));
        QList<FolderRowView*> rows = foldersPaneRows(pane);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.front()->row().path, dev);
        QVERIFY(foldersPaneShows(*rows.front(), u"dev"_qs));
        QVERIFY(foldersPaneShows(*rows.front(), u"2 projects discovered"_qs));
        QCOMPARE(rows.front()->findChild<SymbolIcon*>()->symbol(), u"folder.fill"_qs);

        add->click(); // the same folder again changes nothing
        QVERIFY(stores.settle());
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        // Compares pointers: adding a known folder must leave the very same row widget in place.
        QCOMPARE(foldersPaneRows(pane), rows);
        QVERIFY(!test::screenshot(pane, u"settings-folders"_qs, QSize(700, 0)).isNull());
    }

    // Unanswered by a test, Add asks the file dialog: folders only, its button "Add Folder".
    void theFileDialogAsksForOneFolder_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a folder chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void theFileDialogAsksForOneFolder()
    {
        QFETCH(bool, chosen);
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        const QString dev = stores.repositories(u"dev"_qs, {u"alpha"_qs});
        FoldersPane pane(store, {});
        pane.show();
        QString accept;
        // Stays unset if no dialog was ever answered, so the comparison below cannot pass on some
        // default mode.
        std::optional<QFileDialog::FileMode> mode;
        bool dirsOnly = false;
        // The click further down does not return while the modal dialog is open. The answer must
        // therefore come from a timer that was started before the click and fires inside the
        // dialog's own event loop.
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, &answer, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            // The dialog may not be up at the first tick; the timer simply tries again 50 ms
            // later.
            if (!dialog)
                return;
            // Stopped before the dialog is closed, so that no later tick answers a second time.
            answer.stop();
            // The dialog's settings are copied out now because it is reachable only while it is
            // open.
            accept = dialog->labelText(QFileDialog::Accept);
            mode = dialog->fileMode();
            dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
            if (chosen) {
                // Nothing is selected inside the dialog; having the folder open is enough, and the
                // stored path is compared with it below.
                dialog->setDirectory(dev);
                // QFileDialog makes accept() protected, but it is public in QDialog. The call is
                // virtual, so the file dialog's own handling still runs.
                static_cast<QDialog*>(dialog)->accept(); // as its button would
            } else {
                dialog->reject();
            }
        });
        answer.start();
        foldersPaneWidget<QPushButton>(pane, u"Add"_qs)->click();
        QCOMPARE(accept, u"Add Folder"_qs);
        QCOMPARE(mode, std::optional(QFileDialog::Directory));
        QVERIFY(dirsOnly);
        if (chosen) {
            QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
            QCOMPARE(store.state().config.watchedFolders.front().path, dev);
        } else {
            QVERIFY(store.state().config.watchedFolders.empty());
        }
        QVERIFY(stores.settle());
    }

    void theSwitchTakesTheFolderOutOfTheListsAndBackInPlace()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        stores.watch(stores.repositories(u"dev"_qs, {u"alpha"_qs, u"beta"_qs}));
        FoldersPane pane(store, {});
        pane.resize(700, 800);
        pane.show();
        // Row heights depend on the width the list gets on screen, so the window has to be laid
        // out before they are measured.
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QVERIFY(foldersPaneRowsFit(pane));
        // value(0) gives null for an empty list where indexing would abort, so the next check can
        // report the failure.
        FolderRowView* row = foldersPaneRows(pane).value(0);
        QVERIFY(row);
        QCheckBox* on = foldersPaneWidget<QCheckBox>(*row, u"Watch dev"_qs);
        QVERIFY(on && on->isChecked());

        // The setting changes in the store and in the saved configuration at once; only the
        // emptying of the project list takes time.
        on->click();
        QVERIFY(!store.state().config.watchedFolders.front().enabled);
        QVERIFY(!WibbeltConfig::load().watchedFolders.front().enabled);
        QTRY_VERIFY_WITH_TIMEOUT(store.state().cachedFolders.empty(), 20000);
        // The same row, updated: switched off, nothing found in it any more.
        QCOMPARE(foldersPaneRows(pane).value(0), row);
        QVERIFY(!on->isChecked());
        QCOMPARE(row->findChild<SymbolIcon*>()->symbol(), u"folder.slash"_qs);
        QVERIFY(!foldersPaneShows(*row, u"2 projects discovered"_qs));
        // The count line is gone, so the row needs less height, and the list adopts the new size
        // hint a little later.
        QTRY_VERIFY(foldersPaneRowsFit(pane)); // one line less

        on->click();
        // The folder kept its entry while it was off, so switching it on finds both projects again
        // without adding it anew.
        QTRY_COMPARE_WITH_TIMEOUT(store.state().cachedFolders.size(), size_t(2), 20000);
        QVERIFY(store.state().config.watchedFolders.front().enabled);
        QVERIFY(on->isChecked());
        QVERIFY(foldersPaneShows(*row, u"2 projects discovered"_qs));
        QTRY_VERIFY(foldersPaneRowsFit(pane));
        QVERIFY(stores.settle());
    }

    // In the narrowest column a long folder name takes more lines, and its row grows to hold them.
    void aLongFolderNameWrapsInANarrowPane()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        const QString name = u"client-work-for-the-harbour-authority-and-the-ferries"_qs;
        stores.watch(stores.repositories(name, {u"one"_qs}));
        FoldersPane pane(store, {});
        pane.resize(319, 700); // the room of the smallest main window's detail column
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const QLabel* shown = foldersPaneWidget<QLabel>(pane, name);
        QVERIFY(shown);
        QTRY_VERIFY(foldersPaneRowsFit(pane));
        // Makes sure the case is a real one: if the name fitted on a single line, the check that
        // it is whole would prove nothing about wrapping.
        QVERIFY2(shown->width() < shown->fontMetrics().horizontalAdvance(name), "the pane is wide enough for one line");
        // What counts as whole depends on the label. A wrapping one must be at least as high as
        // its text needs at the current width: if two lines need 34, a height of 17 is cut. One
        // that does not wrap must be as wide as its hint.
        const bool whole = shown->wordWrap() ? shown->height() >= shown->heightForWidth(shown->width())
                                             : shown->width() >= shown->sizeHint().width();
        QVERIFY2(whole, "the name is cut short");
        // A larger minimum would let a layout force the pane wider than its column, whatever size
        // was asked for here.
        QVERIFY(pane.minimumSizeHint().width() <= 319);
        QVERIFY(stores.settle());
    }

    void theAdviserBoxForbidsWithTrueAndClearsWhenTicked()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        stores.watch(stores.repositories(u"clients"_qs, {u"one"_qs}));
        FoldersPane pane(store, {});
        // The pane has not been shown yet; its rows are already built by the constructor, which is
        // enough to find and click the box.
        QCheckBox* advisor = foldersPaneWidget<QCheckBox>(
            pane, u"Advisor may send this folder’s rules and paths to the AI"_qs);
        QVERIFY(advisor && advisor->isChecked());

        advisor->click();
        // The setting is stored the other way round from the box: unticked is stored as true, and
        // ticked clears the value instead of storing false. Code that reads it must treat an
        // absent value as allowed.
        QCOMPARE(store.state().config.watchedFolders.front().advisorOff, std::optional<bool>(true));
        QCOMPARE(WibbeltConfig::load().watchedFolders.front().advisorOff, std::optional<bool>(true));
        advisor->click();
        QCOMPARE(store.state().config.watchedFolders.front().advisorOff, std::optional<bool>());
        QCOMPARE(WibbeltConfig::load().watchedFolders.front().advisorOff, std::optional<bool>());

        // A change made elsewhere shows at once.
        store.changeConfig([](WibbeltConfig& config) { config.watchedFolders.front().advisorOff = true; });
        // No waiting here: the pane must follow a change to the store before changeConfig()
        // returns.
        QVERIFY(!advisor->isChecked());

        // The box's text ticks it too; a narrow pane keeps the switch inside the list.
        pane.resize(380, 700);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QLabel* text = foldersPaneWidget<QLabel>(pane, u"Advisor may send this folder’s rules and paths to the AI"_qs);
        QVERIFY(text);
        QTest::mouseClick(text, Qt::RightButton); // a right click is no tick
        QVERIFY(!advisor->isChecked());
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(advisor->isChecked());
        QCOMPARE(store.state().config.watchedFolders.front().advisorOff, std::optional<bool>());
        FolderRowView* row = foldersPaneRows(pane).value(0);
        const QWidget* viewport = pane.findChild<QListWidget*>()->viewport();
        // The rows take their new width some time after the pane is resized, hence the retry.
        QTRY_VERIFY(row->width() <= viewport->width());
        QCheckBox* on = foldersPaneWidget<QCheckBox>(*row, u"Watch clients"_qs);
        // right() is the last pixel inside, x + width - 1. A switch at 340 that is 20 wide ends at
        // 359 and just fits a row of 360, so the comparison is strict.
        QVERIFY(on->geometry().right() < row->width());
        QVERIFY(!test::screenshot(pane, u"settings-folders-narrow"_qs, QSize(380, 0)).isNull());
        QVERIFY(stores.settle());
    }

    void deleteRemovesTheSelectedFolders_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Delete key") << u"key"_qs;
        QTest::newRow("menu action") << u"menu"_qs;
        QTest::newRow("the row's own button") << u"button"_qs;
    }
    void deleteRemovesTheSelectedFolders()
    {
        QFETCH(QString, way);
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        stores.watch(stores.repositories(u"dev"_qs, {u"alpha"_qs}));
        stores.watch(stores.repositories(u"old"_qs, {u"beta"_qs}));
        FoldersPane pane(store, {});
        pane.resize(700, 800);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        auto* list = pane.findChild<QListWidget*>();
        QCOMPARE(list->count(), 2);
        // Three ways lead to the same removal of the second folder; everything after this block is
        // common to them.
        if (way == u"button"_qs) {
            // Seen on the row, without selecting it first.
            QWidget* second = list->itemWidget(list->item(1));
            auto* remove = second->findChild<ActionIcon*>();
            QVERIFY(remove && remove->isVisibleTo(&pane));
            QVERIFY(remove->geometry().right() < second->width());
            QVERIFY(remove->accessibleName().startsWith(u"Remove "_qs));
            QTest::mouseClick(remove, Qt::LeftButton);
        } else if (way == u"key"_qs) {
            // Making a row current also selects it, and the selection is what gets removed. The
            // focus is needed because the key must reach the list.
            list->setCurrentRow(1);
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Delete);
        } else {
            list->setCurrentRow(1);
            // The list's single action is the removal, which is why front() is enough here and
            // further down.
            QCOMPARE(list->actions().size(), 1);
            QCOMPARE(list->actions().front()->text(), u"Remove from Watched Folders"_qs);
            list->actions().front()->trigger();
        }
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        // Checks that the right folder is left: the second one, "old", had to go.
        QVERIFY(store.state().config.watchedFolders.front().path.endsWith(u"/dev"_qs));
        QCOMPARE(WibbeltConfig::load().watchedFolders.size(), size_t(1));
        QTRY_COMPARE_WITH_TIMEOUT(test::displayNames(store.state().cachedFolders), QStringList{u"alpha"_qs}, 20000);
        QCOMPARE(foldersPaneRows(pane).size(), 1);

        // Nothing selected: nothing removed.
        list->clearSelection();
        // The row stays the current one after its selection is cleared, so removing by current row
        // instead of by selection would fail here.
        list->actions().front()->trigger();
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));

        list->setCurrentRow(0);
        list->actions().front()->trigger();
        QVERIFY(store.state().config.watchedFolders.empty());
        QTRY_VERIFY(foldersPaneShows(pane, u"No folders added yet."_qs));
        QVERIFY(stores.settle());
    }

    void theVaultIsChosenWrittenAndForgotten()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // Only the path matters; the test creates no folder there.
        const QString notes = test::homeDir() + u"/Notes"_qs;
        FoldersPaneAnswers answers;
        // The first click on the choose button is cancelled, the second one picks the folder.
        answers.queued = {QString(), notes};
        FoldersPane pane(store, answers.services());
        pane.resize(700, 800);
        pane.show();
        MiddleCutLabel* path = pane.findChild<MiddleCutLabel*>();
        QVERIFY(path);
        QCOMPARE(path->text(), u"No vault found — choose its folder."_qs);
        QPushButton* choose = foldersPaneWidget<QPushButton>(pane, u"Choose Folder…"_qs);
        QPushButton* reset = foldersPaneWidget<QPushButton>(pane, u"Clear Vault Folder"_qs);
        QCheckBox* write = foldersPaneWidget<QCheckBox>(
            pane, u"Write Status into Project Notes and Put Callouts into the Inbox"_qs);
        QVERIFY(choose && reset && write);
        // The button exists but stays hidden as long as no vault has been chosen.
        QVERIFY(!reset->isVisibleTo(&pane));
        QVERIFY(!write->isChecked());

        choose->click(); // cancelled
        QCOMPARE(answers.asked, QStringList{u"Choose Vault"_qs});
        QVERIFY(!store.state().config.vaultPath);
        // The count of syncs is followed through the whole test: 0 after the cancel, 1 after
        // choosing, 2 after switching writing on, still 2 after switching it off, 3 after the
        // reset.
        QCOMPARE(answers.syncs, 0);

        choose->click();
        QCOMPARE(store.state().config.vaultPath, std::optional<QString>(notes));
        QCOMPARE(WibbeltConfig::load().vaultPath, std::optional<QString>(notes));
        QCOMPARE(answers.syncs, 1);
        QCOMPARE(path->text(), notes);
        QVERIFY(reset->isVisibleTo(&pane));

        // Writing on starts one refresh-and-sync, off none; the result line shows only while on.
        answers.summary = u"9:41 AM: updated 2 project notes, filed 1 callout"_qs;
        // The summary has to be set before this click, since nothing else tells the pane to read
        // it again. The word "Last " in front comes from the pane's side, not from the summary.
        write->click();
        QVERIFY(store.state().config.vaultWriteEnabled);
        QVERIFY(WibbeltConfig::load().vaultWriteEnabled);
        QCOMPARE(answers.syncs, 2);
        QVERIFY(foldersPaneShows(pane, u"Last 9:41 AM: updated 2 project notes, filed 1 callout"_qs));
        QVERIFY(foldersPaneShows(pane, watchedFolders::vaultWriteNote(true)));
        QVERIFY(!test::screenshot(pane, u"settings-folders-vault"_qs, QSize(700, 0)).isNull());
        write->click();
        QVERIFY(!store.state().config.vaultWriteEnabled);
        QCOMPARE(answers.syncs, 2);
        QVERIFY(!foldersPaneShows(pane, u"Last 9:41 AM: updated 2 project notes, filed 1 callout"_qs));
        QVERIFY(foldersPaneShows(pane, watchedFolders::vaultWriteNote(false)));

        // Forgetting the vault also asks for a sync, even though writing is off by now.
        reset->click();
        QVERIFY(!store.state().config.vaultPath);
        QVERIFY(!WibbeltConfig::load().vaultPath);
        QCOMPARE(answers.syncs, 3);
        QCOMPARE(path->text(), u"No vault found — choose its folder."_qs);
        QVERIFY(!reset->isVisibleTo(&pane));
    }

    // A write-back ends after the click that started it: its result shows when it comes.
    void aLaterResultShowsWhenItComes()
    {
        StoreFixture stores;
        // A copy is changed and then set as a whole, before the pane exists, so the pane starts
        // with writing already on and no click is involved.
        WibbeltConfig config = stores.store().state().config;
        config.vaultPath = test::homeDir() + u"/Notes"_qs;
        config.vaultWriteEnabled = true;
        stores.store().setConfig(config);
        FoldersPaneAnswers answers;
        FoldersPane pane(stores.store(), answers.services());
        pane.resize(700, 800);
        pane.show();
        // The pane must have registered its callback by now; calling an empty std::function would
        // throw.
        QVERIFY(answers.vaultChanged);
        // Writing is on, but there is no summary yet, so there is no line either.
        QVERIFY(!foldersPaneShows(pane, u"Last 9:41 AM: updated 0 project notes, filed 3 callouts"_qs));
        answers.summary = u"9:41 AM: updated 0 project notes, filed 3 callouts"_qs;
        // Plays the part of the vault announcing a result. Setting the summary alone changes
        // nothing on screen until this call.
        answers.vaultChanged();
        QVERIFY(foldersPaneShows(pane, u"Last 9:41 AM: updated 0 project notes, filed 3 callouts"_qs));
    }

    void thePhoneBlockPointsToThePhoneExchange()
    {
        StoreFixture stores;
        // The pane is never shown here, so the checks ask only whether the widgets exist, not
        // whether they are visible.
        FoldersPane pane(stores.store(), {});
        // In this desktop's words: a phone and a watch, not the Mac's devices.
        QVERIFY(foldersPaneWidget<QLabel>(pane, u"Phone and watch"_qs));
        // The note goes through the same wording step as the pane's label; the raw text need not
        // match what is displayed.
        QVERIFY(foldersPaneWidget<QLabel>(pane, PlatformText::shown(watchedFolders::phoneExchangeNote())));
        // The block offers no such box at all: the search would find a hidden one too.
        QVERIFY(!foldersPaneWidget<QCheckBox>(pane, u"Accept Verdicts and “Save and Pause” Remotely"_qs));
    }
};

TAVRIN_TEST(FoldersPaneTest)

#include "FoldersPaneTest.moc"
