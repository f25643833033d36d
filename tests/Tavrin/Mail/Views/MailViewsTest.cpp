/*
 * Drives the mail list, the mail pages and the sender's page through a main window and checks what
 * they show and what they change in the store. The usual path is to build a ShellFixture, register
 * the mail views in its registry, seed two demo accounts, show a list or a route, and then reach
 * the widgets through the window's list column or detail column. Input comes from emitted row
 * signals and clicked buttons, and results that may arrive later are awaited with the QTRY macros.
 * Fold choices live in ViewState rather than in the fixture's store, so the cases that change them
 * also reset them.
 */
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "Tavrin/Goals/Views/TodoViews.h"
#include "Tavrin/Mail/MailListText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailList.h"
#include "Tavrin/Mail/Views/MailPage.h"
#include "Tavrin/Mail/Views/MailRows.h"
#include "Tavrin/Mail/Views/MailSenderPage.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::addressedAccount;
using test::ShellFixture;

namespace {

// Leaves mail on with two accounts, so that rows have to tell the accounts apart. When seeding
// times out it only warns and returns; the calling test goes on, and its own checks decide the
// result.
void seedTwoAccounts(WibbeltStore& store)
{
    store.changeConfig([](WibbeltConfig& config) {
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {addressedAccount("demo", "owner@example.org"),
                                          addressedAccount("pri1", "private@example.net")};
    });
    // Has to come after the config change: seedMail reads the accounts to seed from the store's
    // config.
    if (!test::seedMail(store))
        qWarning("The demo mail's proposals were never drawn");
}

QStringList listTitles(const std::vector<ListRow>& lines)
{
    QStringList out;
    for (const ListRow& line : lines)
        out << line.title;
    return out;
}

// The lines' titles, in order.
QStringList textsOf(const std::vector<ListRow>& lines)
{
    QStringList texts;
    for (const ListRow& line : lines)
        texts << line.title;
    return texts;
}

// How many proposed to-dos the lines list.
qsizetype proposalRowsIn(const std::vector<ListRow>& lines)
{
    // The colon belongs to the prefix: "proposal:" plus an id counts, while the undo row
    // "proposals:undo" and the heading "section:mail.proposals" don't.
    return std::count_if(lines.begin(), lines.end(),
                         [](const ListRow& line) { return line.key.startsWith(u"proposal:"_qs); });
}

// The list a list column's widget shows: the widget itself or the list inside it.
RowListView* rowsIn(QWidget* widget)
{
    // The cast comes first because findChild looks only at descendants and would miss a widget
    // that is the row list itself. A null widget gives null, which callers check before use.
    if (auto* rows = qobject_cast<RowListView*>(widget))
        return rows;
    return widget ? widget->findChild<RowListView*>() : nullptr;
}

// The whole text of the heading row, so one comparison covers both the fold state and the count:
// (true, 4) gives "▾ Could Be To-Dos · 4", and (false, 4) the same with "▸".
QString proposalsHeading(bool open, std::size_t count)
{
    return (open ? u"▾ "_qs : u"▸ "_qs) + u"Could Be To-Dos · "_qs + QString::number(count);
}

} // namespace

// A slot ending in `_data` supplies the rows for the slot of the same name, which runs once per
// row and takes its values with QFETCH; column names and types have to agree between the two.
// Store state doesn't pass from one case to the next, as each case that needs a store builds its
// own fixture.
class MailViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row lacks just one of the two conditions, so each pair of lines is tied to one cause.
    // "mail off" keeps its account, which shows that the switch alone is enough to replace the
    // list.
    void withoutMailTheListLeadsToTheSettings_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("mail off") << false << true << QStringList{"Mail is off.", "Turn It On in Settings"};
        QTest::newRow("no account") << true << false << QStringList{"No account yet.", "Add an Account in Settings"};
    }
    void withoutMailTheListLeadsToTheSettings()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withAccount);
        QFETCH(QStringList, lines);
        MailSettings settings;
        settings.enabled = enabled;
        if (withAccount)
            settings.accounts = {addressedAccount("demo", "owner@example.org")};
        // The lines come from the settings and an empty state, with no window or store involved.
        // Comparing the whole list also means that no further row may stand beside the two.
        const std::vector<ListRow> rows = MailRows::linesOf(MailState{}, settings);
        QCOMPARE(listTitles(rows), lines);
    }

    // The search field is offered only with mail on and an account, and follows the settings;
    // it stands indented like the list's title.
    // The sidebar's Mail group follows the mail switch, and the list offers Sort… and New Draft
    // once mail has an account.
    void theMailGroupAndActionsFollowTheSettings()
    {
        // No mail is seeded here, as the sidebar group and the actions have to follow the config
        // alone. The steps go from mail untouched to switched on, then given an account, then
        // switched off again.
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        MainWindow::show(MainList::Mail);
        Sidebar& sidebar = MainWindow::window()->sidebar();
        ListColumn& column = MainWindow::window()->listColumn();
        QVERIFY(!sidebar.groupHeader(u"Mail"_qs));
        QCOMPARE(column.actionLabels(), QStringList());
        store.changeConfig([](WibbeltConfig& config) { test::mailIn(config)->enabled = true; });
        // The sidebar is checked directly after changeConfig returns, so it has to follow at once.
        // The list column's actions are compared with QTRY_COMPARE, which lets events run until
        // the labels match.
        QVERIFY(sidebar.groupHeader(u"Mail"_qs));
        QCOMPARE(sidebar.rowTitles(u"Mail"_qs), QStringList{u"Mail"_qs});
        QTRY_COMPARE(column.actionLabels(), QStringList());
        // A default-constructed account is enough: Sort… and New Draft depend on there being an
        // account, not on its name or address.
        store.changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->accounts.push_back(MailSettings::Account{}); });
        QTRY_COMPARE(column.actionLabels(), QStringList({u"Sort…"_qs, u"New Draft"_qs}));
        store.changeConfig([](WibbeltConfig& config) { test::mailIn(config)->enabled = false; });
        QVERIFY(!sidebar.groupHeader(u"Mail"_qs));
    }

    // The field is expected only in the row where both conditions hold. The other two each take
    // away one of them.
    void theSearchStandsUnderTheTitleOnlyWithMail_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<bool>("offered");
        QTest::newRow("mail off") << false << true << false;
        QTest::newRow("no account") << true << false << false;
        QTest::newRow("mail on") << true << true << true;
    }
    void theSearchStandsUnderTheTitleOnlyWithMail()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, withAccount);
        QFETCH(bool, offered);
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        // Each row starts with mail on and two accounts, and gets its own settings only further
        // down. The layout can thus be measured while the field is visible, and the same widget
        // then has to react to the change.
        seedTwoAccounts(store);
        MainWindow::show(MainList::Mail);
        MainWindowView* window = MainWindow::window();
        // isVisible() is true only when the widget's parents are shown too, so without this call
        // the wait for the search field would never succeed.
        window->show();
        auto* list = qobject_cast<MailList*>(window->listColumn().listWidget());
        QVERIFY(list);
        auto* query = list->findChild<QLineEdit*>(u"mailSearch"_qs);
        QVERIFY(query);
        QTRY_VERIFY(query->isVisible());
        const QList<KitLabel*> labels = window->listColumn().findChildren<KitLabel*>();
        const auto title = std::find_if(labels.begin(), labels.end(), [&window](const KitLabel* label) {
            return label->text() == window->listColumn().title();
        });
        QVERIFY(title != labels.end());
        // The field and the title have different parents, so their own x values can't be compared.
        // mapTo brings both into the window's coordinates first.
        QCOMPARE(query->mapTo(window, QPoint()).x(), (*title)->mapTo(window, QPoint()).x());
        // The space right of the field has to equal the space left of it: in a list 300 wide, a
        // field at x 16 that is 268 wide leaves 300 - (16 + 268) = 16.
        QCOMPARE(list->width() - (query->geometry().x() + query->width()), query->geometry().x()); // both sides

        // In the "mail on" row this changes nothing and the field has to stay. In the others it
        // has to disappear from the list that is already open.
        store.changeConfig([&](WibbeltConfig& config) {
            test::mailIn(config)->enabled = enabled;
            if (!withAccount)
                test::mailIn(config)->accounts.clear();
        });
        QTRY_COMPARE(query->isVisible(), offered);
    }

    // The demo mail in its folds, one row per conversation, with the accounts told apart.
    void theListShowsTheFolds()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MainWindow::show(MainList::Mail);
        auto* list = qobject_cast<MailList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        auto* rows = list->findChild<MailRows*>();
        QVERIFY(rows);
        const QStringList texts = rows->rows().texts();
        QVERIFY2(texts.contains(u"▾ Reply Needed · 3"_qs), qPrintable(texts.join(u" | "_qs)));
        // 101 and 110 are one conversation: its row stands once in each fold it belongs to (Reply
        // Needed and Money and Deadlines), with both mails counted; the money rule also proposes
        // it as a to-do.
        QCOMPARE(texts.count(u"Question about the invoice for October"_qs), 3);
        QVERIFY(std::any_of(texts.begin(), texts.end(),
                            [](const QString& t) { return t.contains(u" · 2 mails · owner"_qs); }));
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.endsWith(u" · private"_qs); }));

        // A search in demo mail looks at the subjects; clearing the field brings the folds back.
        auto* query = list->findChild<QLineEdit*>(u"mailSearch"_qs);
        QVERIFY(query);
        query->setText(u"invoice"_qs);
        // Emits the field's signal by name, as the Enter key would, without needing focus or key
        // events. Clearing the field below is not followed by Enter: an empty field alone has to
        // bring the folds back.
        QMetaObject::invokeMethod(query, "returnPressed");
        QTRY_VERIFY(rows->rows().texts().contains(u"3 hits, newest first"_qs));
        query->clear();
        QTRY_VERIFY(rows->rows().texts().contains(u"▾ Reply Needed · 3"_qs));
    }

    // Notices and Can Go start closed, the others open; a click on a heading flips its fold and
    // the choice is kept for the next list.
    void theFoldsKeepTheirOpenState()
    {
        // Runs before any view exists, so that a choice left in ViewState can't decide how the
        // folds start.
        for (const char* fold : {"fold.mail.reply", "fold.mail.notices"})
            ViewState::store(QString::fromLatin1(fold), QJsonValue(QJsonValue::Null)); // as if never chosen
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        const MailState& state = store.slice<MailStore>().state();
        // Built without a fold function, so these are the starting folds. The call at the end of
        // the case passes MailRows::foldOpen and has to show the stored choices instead.
        const QStringList closed = textsOf(MailRows::linesOf(state, MailSettings::of(store.state().config)));
        // The count stays in the heading of a closed fold: "▸ Notices · 3" stands there although
        // none of its three rows is listed, as the check for zero rows below confirms.
        for (const char* heading : {"▾ Reply Needed · 3", "▾ Money and Deadlines · 2", "▸ Notices · 3", "▸ Can Go · 3"})
            QVERIFY2(closed.contains(QString::fromUtf8(heading)), heading);
        // A fold's rows have keys that start with its name and a colon, such as "mail.notices:".
        // Its heading has the key "section:mail.notices" and is therefore not counted.
        const auto senderRows = [](const std::vector<ListRow>& lines, const QString& fold) {
            return std::count_if(lines.begin(), lines.end(),
                                 [&fold](const ListRow& line) { return line.key.startsWith(fold + u':'); });
        };
        QCOMPARE(senderRows(MailRows::linesOf(state, MailSettings::of(store.state().config)), u"mail.notices"_qs), 0);

        MainWindow::show(MainList::Mail);
        auto* list = qobject_cast<MailList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        auto* rows = list->findChild<MailRows*>();
        QVERIFY(rows);
        // Returns false when no row has the key, so the test fails at that point and no click is
        // sent for a missing row. The index is looked up for each click, because opening or
        // closing a fold moves the rows below it.
        const auto clickHeading = [rows](const QString& key) {
            const std::vector<ListRow>& lines = rows->rows().rows();
            const auto found = std::find_if(lines.begin(), lines.end(),
                                            [&key](const ListRow& line) { return line.key == key; });
            if (found == lines.end())
                return false;
            Q_EMIT rows->clicked(rows->rows().indexOfKey(key));
            return true;
        };
        QTRY_VERIFY(rows->rows().texts().contains(u"▸ Notices · 3"_qs));
        QVERIFY(clickHeading(u"section:mail.notices"_qs));
        // No wait here: the list has to be rebuilt by the time the emitted click returns.
        QVERIFY(rows->rows().texts().contains(u"▾ Notices · 3"_qs));
        QVERIFY(senderRows(rows->rows().rows(), u"mail.notices"_qs) > 0);
        // The choice is stored under "fold." and the part of the heading's key after "section:",
        // so "section:mail.notices" becomes "fold.mail.notices", with true for open.
        QCOMPARE(ViewState::value(u"fold.mail.notices"_qs), QJsonValue(true));
        QVERIFY(clickHeading(u"section:mail.reply"_qs));
        QVERIFY(rows->rows().texts().contains(u"▸ Reply Needed · 3"_qs));
        QCOMPARE(senderRows(rows->rows().rows(), u"mail.reply"_qs), 0);
        // What the user chose is what the next list shows.
        const std::vector<ListRow> kept = MailRows::linesOf(state, MailSettings::of(store.state().config), {}, false,
                                                            &MailRows::foldOpen);
        // Both folds now stand opposite to how they started, so neither check could pass on the
        // starting folds.
        QVERIFY(textsOf(kept).contains(u"▾ Notices · 3"_qs));
        QVERIFY(textsOf(kept).contains(u"▸ Reply Needed · 3"_qs));
        for (const char* fold : {"fold.mail.reply", "fold.mail.notices"})
            ViewState::store(QString::fromLatin1(fold), QJsonValue(QJsonValue::Null));
    }

    // "Could Be To-Dos" stands in the mail list above its folds and in the to-do list right below
    // "New To-Do…". It folds as the mail's folds do: open at first, closed with its links by a
    // click on its heading, and kept so for the next list; a proposal taken out leaves it, which
    // then offers the undo.
    void theProposalsFoldInBothLists_data()
    {
        QTest::addColumn<MainList>("list");
        QTest::newRow("mail list") << MainList::Mail;
        QTest::newRow("to-do list") << MainList::Todos;
    }
    void theProposalsFoldInBothLists()
    {
        QFETCH(MainList, list);
        ViewState::store(u"fold.mail.proposals"_qs, QJsonValue(QJsonValue::Null)); // as if never chosen
        ShellFixture fixture(ShellFixture::Features::None);
        registerTodoViews(fixture.registry());
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MailStore& mail = store.slice<MailStore>();
        // Taken from the store, so the test doesn't depend on how many proposals the demo mail
        // yields. With none, the row counts below would prove nothing, hence the check.
        const std::size_t count = mail.openProposals().size();
        QVERIFY(count > 0);
        MainWindow::show(list);
        RowListView* rows = rowsIn(MainWindow::window()->listColumn().listWidget());
        QVERIFY(rows);
        // Reads the rows anew on each call, as each click or action changes them.
        const auto texts = [rows] { return rows->rows().texts(); };
        QTRY_VERIFY2(texts().contains(proposalsHeading(true, count)), qPrintable(texts().join(u" | "_qs)));
        QCOMPARE(proposalRowsIn(rows->rows().rows()), qsizetype(count));
        // Only the to-do list has the "New To-Do…" row to measure from: with that row at index 0,
        // the heading has to be at 1.
        if (list == MainList::Todos)
            QCOMPARE(texts().indexOf(proposalsHeading(true, count)), texts().indexOf(u"New To-Do…"_qs) + 1);

        // Closing hides the proposal rows and the "Look Into These…" link, but the heading keeps
        // its full count.
        Q_EMIT rows->clicked(rows->rows().indexOfKey(u"section:mail.proposals"_qs));
        QVERIFY2(texts().contains(proposalsHeading(false, count)), qPrintable(texts().join(u" | "_qs)));
        QCOMPARE(proposalRowsIn(rows->rows().rows()), 0);
        QVERIFY(!texts().contains(u"Look Into These…"_qs));
        QCOMPARE(ViewState::value(u"fold.mail.proposals"_qs), QJsonValue(false));
        // Builds a second list from the registry, which can know of the closed fold only through
        // the stored choice. The widget isn't put into the window, so the unique_ptr owns it.
        std::unique_ptr<QWidget> next(fixture.registry().lists().makeWidget(list));
        QVERIFY(rowsIn(next.get()) && rowsIn(next.get())->rows().texts().contains(proposalsHeading(false, count)));

        // Has to be opened again first, as the row to act on and the undo are looked for among the
        // visible rows. With four proposals the heading then goes from 4 to 3, and back to 4 after
        // the undo.
        Q_EMIT rows->clicked(rows->rows().indexOfKey(u"section:mail.proposals"_qs));
        QVERIFY(texts().contains(u"Look Into These…"_qs));
        Q_EMIT rows->actionChosen(u"proposal:"_qs + mail.openProposals().front().id(), u"Not a To-Do"_qs);
        QTRY_VERIFY(texts().contains(proposalsHeading(true, count - 1)));
        QVERIFY(texts().contains(u"Undo Not a To-Do"_qs));
        Q_EMIT rows->actionChosen(u"proposals:undo"_qs, u"Undo Not a To-Do"_qs);
        QTRY_VERIFY(texts().contains(proposalsHeading(true, count)));
        ViewState::store(u"fold.mail.proposals"_qs, QJsonValue(QJsonValue::Null));
    }

    // The mail pages call the notes vault by one name, Merkwarte, with a vault chosen or not.
    void theMailPagesNameTheVaultOneWay_data()
    {
        // A route names the page, the account and the mail: "mail:read:demo:101" is the reading
        // page for mail 101 of "demo". The routes all lead to the same mail, so only the page and
        // the vault setting differ.
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("vault");
        QTest::addColumn<QString>("ready"); // what the page shows once it has read the mail
        QTest::newRow("mail") << "mail:read:demo:101" << true << "Save to Merkwarte";
        QTest::newRow("callout") << "mail:callout:demo:101" << true << "Send Callout";
        QTest::newRow("note") << "mail:brain:demo:101" << true << "Save to Merkwarte";
        QTest::newRow("note without a vault")
            << "mail:brain:demo:101" << false
            << "No Merkwarte chosen yet. Choose its folder in Settings › Watched Folders.";
        QTest::newRow("verify") << "mail:verify:demo:101" << true << "Against your Merkwarte, and the web if you ask";
    }
    void theMailPagesNameTheVaultOneWay()
    {
        QFETCH(QString, route);
        QFETCH(bool, vault);
        QFETCH(QString, ready);
        // Declared before the fixture and so destroyed after it: the folder still exists while the
        // window and store that point to it are taken down.
        QTemporaryDir notes;
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        if (vault)
            store.changeConfig([&notes](WibbeltConfig& config) { config.vaultPath = notes.path(); });
        MainWindow::show(MainList::Mail, route);
        QWidget* page = nullptr;
        // Captures `page` by reference, so it may be defined while the pointer is still null. It
        // must not be called before the wait below has set it.
        const auto texts = [&page] {
            QStringList shown;
            for (const QLabel* label : page->findChildren<QLabel*>())
                shown << label->text();
            for (const QAbstractButton* button : page->findChildren<QAbstractButton*>())
                shown << button->text();
            return shown;
        };
        // The assignment is part of the awaited condition: each try asks the detail column again
        // until it has a page.
        QTRY_VERIFY((page = MainWindow::window()->detailColumn().page()));
        // Prose comes wrapped in its line height's markup.
        const auto shows = [&texts, &ready] {
            const QStringList shown = texts();
            return std::any_of(shown.begin(), shown.end(),
                               [&ready](const QString& text) { return text.contains(ready); });
        };
        // The names are checked only after this text is there; a page that is still loading would
        // pass without having shown its wording.
        QTRY_VERIFY2(shows(), qPrintable(texts().join(u" | "_qs)));
        // "vault" counts only as a whole word, in upper or lower case, so "Choose a Vault" matches
        // and "vaults" doesn't. The other two alternatives match anywhere in a text.
        static const QRegularExpression otherName(u"\\bvault\\b|second brain|obsidian"_qs,
                                                  QRegularExpression::CaseInsensitiveOption);
        for (const QString& text : texts())
            QVERIFY2(!otherName.match(text).hasMatch(), qPrintable(text));
    }

    // "Not a To-Do" takes a proposal out for good and offers its undo, which brings it back.
    void aProposalIsDismissedFromTheList()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MainWindow::show(MainList::Mail);
        auto* rows = MainWindow::window()->listColumn().listWidget()->findChild<MailRows*>();
        QVERIFY(rows);
        // A reference to the store's own state, so the last check sees the proposals as they are
        // after the undo. The id below is a copy, because dismissing takes its entry out of the
        // list.
        const MailState& state = store.slice<MailStore>().state();
        QVERIFY(!state.proposals.empty());
        const QString id = state.proposals.front().id();
        // Carries the full count, so the heading has to vanish as soon as one proposal is gone:
        // from "· 4" to "· 3", for example.
        const QString heading = proposalsHeading(true, state.proposals.size());
        QVERIFY2(rows->rows().texts().contains(heading), qPrintable(rows->rows().texts().join(u" | "_qs)));
        Q_EMIT rows->actionChosen(u"proposal:"_qs + id, u"Not a To-Do"_qs);
        QVERIFY(!rows->rows().texts().contains(heading));
        QVERIFY(rows->rows().texts().contains(u"Undo Not a To-Do"_qs));
        Q_EMIT rows->actionChosen(u"proposals:undo"_qs, u"Undo Not a To-Do"_qs);
        QVERIFY(rows->rows().texts().contains(heading));
        // The undo has to put the proposal back in its old place at the front, not just anywhere
        // in the list.
        QCOMPARE(state.proposals.front().id(), id);
    }

    // A mail's page shows its conversation; Done takes it out of the list and moves on.
    void thePageActsAndMovesOn()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MailStore& mail = store.slice<MailStore>();
        MainWindow::show(MainList::Mail, u"mail:read:demo:101"_qs);
        MailPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        // Waits for a line of the mail's own text, so that Done is pressed on a page that has
        // finished reading the mail.
        QTRY_VERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().contains(u"the second line looks like"_qs); }));
        auto* done = page->findChild<QPushButton*>(u"mailDone"_qs);
        QVERIFY(done && done->text() == u"Done"_qs && done->isEnabled());
        done->click();
        QTRY_VERIFY(mail.state().lastAction);
        QCOMPARE(mail.state().lastAction->entries.size(), 2); // both mails of the conversation
        QCOMPARE(mail.state().koepfe.size(), std::size_t(8));
        // The selection is optional and is tested before it is read. It has to leave the finished
        // mail and, by the next check, land on another mail's reading page.
        QTRY_VERIFY(store.state().mainSelection && *store.state().mainSelection != u"mail:read:demo:101"_qs);
        QVERIFY(store.state().mainSelection->startsWith(u"mail:read:"_qs));
    }

    // A whole conversation goes to the Trash only when the user confirms; cancelling changes
    // nothing.
    void aConversationIsTrashedOnlyWhenConfirmed()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MailStore& mail = store.slice<MailStore>();
        const std::size_t before = mail.state().koepfe.size();
        MainWindow::show(MainList::Mail, u"mail:read:demo:101"_qs);
        MailPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        QTRY_VERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().contains(u"the second line looks like"_qs); }));
        auto* trash = page->findChild<QPushButton*>(u"mailDelete"_qs);
        QVERIFY(trash && trash->text() == u"Delete"_qs);
        trash->click();
        // The question opens without blocking: click() returns while the box is still unanswered,
        // which lets the test find it as a child of the page and press its buttons.
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        QMessageBox* box = page->findChild<QMessageBox*>();
        QCOMPARE(box->text(), u"Move 2 mails to Gmail’s Trash?"_qs);
        QVERIFY2(box->informativeText().startsWith(u"The whole conversation, also what you sent in it:\n\nLena"_qs),
                 qPrintable(box->informativeText()));
        QVERIFY(box->informativeText().endsWith(
            u"\n\nUndo brings them all back until Google empties the Trash after 30 days."_qs));
        box->button(QMessageBox::Cancel)->click();
        // The first box has to be gone before Delete is clicked again, or the next search could
        // find the old one.
        QTRY_VERIFY(!page->findChild<QMessageBox*>());
        QCOMPARE(mail.state().koepfe.size(), before);
        QVERIFY(!mail.state().lastAction);

        trash->click();
        QTRY_VERIFY(page->findChild<QMessageBox*>());
        // The confirming button is found by its label, so the wording is checked as well: with
        // another text nothing is clicked and the wait below fails.
        for (QAbstractButton* button : page->findChild<QMessageBox*>()->buttons())
            if (button->text() == u"Move to Trash"_qs)
                button->click();
        QTRY_VERIFY(mail.state().lastAction);
        QCOMPARE(mail.state().koepfe.size(), before - 2);
    }

    // A sender's page lists the loaded mails from that address and opens each.
    void aSendersMailsAreListed()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        registerMailViews(fixture.registry());
        WibbeltStore& store = fixture.store();
        seedTwoAccounts(store);
        MainWindow::show(MainList::Mail, u"mail:from:lena@client.example.com"_qs);
        QWidget* page = nullptr;
        // The cast keeps the wait going until the detail column holds a MailSenderPage; another
        // kind of page doesn't count.
        QTRY_VERIFY((page = qobject_cast<MailSenderPage*>(MainWindow::window()->detailColumn().page())));
        QVERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text() == u"2 mails. Headers only until you open one."_qs; }));
        QCOMPARE(page->findChildren<PageLine*>().size(), 2);
        QTRY_VERIFY(test::visibleButton(*page, u"Open"_qs));
        test::visibleButton(*page, u"Open"_qs)->click();
        // Only the start of the id is fixed: "mail:read:demo:101" passes, as does any other id of
        // "demo" beginning with 1. The test thus leaves open which of the sender's mails is listed
        // first.
        QVERIFY(store.state().mainSelection->startsWith(u"mail:read:demo:1"_qs));
    }

    // Twelve heads, dated March 1 to 12 in order, are two more than the details name. The question
    // counts all twelve, while the details leave out the two oldest.
    void theTrashQuestionNamesTheLastTen()
    {
        QList<mail::MailFadenKopf> heads;
        for (int i = 1; i <= 12; ++i) {
            mail::MailFadenKopf head;
            head.von = u"Sender "_qs + QString::number(i);
            head.datum = QDateTime(QDate(2026, 3, i), QTime(12, 0), Qt::LocalTime);
            heads.append(head);
        }
        QCOMPARE(MailListText::trashQuestion(heads), u"Move 12 mails to Gmail’s Trash?"_qs);
        const QStringList lines = MailListText::trashDetails(heads).split(u'\n');
        // Two lines of introduction (the sentence and a blank one), ten senders, the "…" and two
        // closing lines make 15. The senders fill indexes 2 to 11, from Sender 3 to Sender 12,
        // which puts the "…" at 12.
        QCOMPARE(lines.size(), 2 + 10 + 1 + 2);
        QCOMPARE(lines[2], u"Sender 3, Mar 3, 2026"_qs);
        QCOMPARE(lines[11], u"Sender 12, Mar 12, 2026"_qs);
        QCOMPARE(lines[12], u"…"_qs);
        // Two heads are within the limit of ten, so nothing is left out and no "…" may appear.
        QVERIFY(!MailListText::trashDetails(heads.mid(0, 2)).contains(u"…"_qs));
    }
};

TAVRIN_TEST(MailViewsTest)
#include "MailViewsTest.moc"
