/*
 * Exercises the list of prompts and commands and the two pages that edit them, against real files
 * in a temporary folder. Each test builds its own fixture, puts files or saved prompts in place,
 * opens a list or page on the shared store and then types and clicks as a user would. Results are
 * read back in three places: the page's message and header, the store's prompts and main
 * selection, and the files on disk. Saves are coroutines, so the tests wait for them before
 * checking; what the widgets load or close by themselves is polled.
 */
#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "Tavrin/Analyses/Views/CommandPage.h"
#include "Tavrin/Analyses/Views/DetailHeader.h"
#include "Tavrin/Analyses/Views/PromptPage.h"
#include "Tavrin/Analyses/Views/PromptsList.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/FindButton.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

using Prompt = PromptLibrary::Prompt;

namespace {

// A store with the prompt slice on a library below its own folder.
struct PromptPagesFixture {
    // Declared first because the library paths below are built from it. Members are destroyed in
    // reverse order, so the store is gone before the folder is removed.
    QTemporaryDir dir{QDir::homePath() + QStringLiteral("/pages-XXXXXX")};
    test::StoreFixture store;
    PromptLibraryStore& prompts;

    PromptPagesFixture()
        : prompts(store.store().attach<PromptLibraryStore>(
            PromptLibrary{QDir(dir.path()).filePath("library"), QDir(dir.path()).filePath("home"), true}))
    {
    }
    WibbeltStore& wibbelt() { return store.store(); }
    // Lies below the fixture's own home, so commands and links written by a test stay inside the
    // temporary folder.
    QString commands() const { return prompts.promptLibrary().home + "/.claude/commands"; }
    // savePrompt gives back something only when it refuses, hence the negation. A failed QVERIFY
    // leaves just this helper; the calling test is marked as failed but runs on.
    void save(const Prompt& prompt) { QVERIFY(!QCoro::waitFor(prompts.savePrompt(prompt, std::nullopt))); }
    void reload() { QCoro::waitFor(prompts.reloadPrompts()); }
};

// Finds an input by its placeholder at any depth of the page, or gives nullptr if none has that
// exact text.
QLineEdit* field(QWidget& page, const QString& placeholder)
{
    for (auto* edit : page.findChildren<QLineEdit*>())
        if (edit->placeholderText() == placeholder)
            return edit;
    return nullptr;
}

QStringList labelTexts(QWidget& page)
{
    QStringList texts;
    // Visibility is judged relative to the page, so labels the page has hidden are left out even
    // if the page itself is not on screen.
    for (auto* label : page.findChildren<QLabel*>())
        if (label->isVisibleTo(&page))
            texts << label->text();
    return texts;
}

// The rows of the list that can be chosen, top to bottom.
std::vector<ListRow> selectable(const PromptsList& list)
{
    std::vector<ListRow> rows;
    // The member serves as the predicate: headings and notes drop out and the order stays as
    // shown.
    std::ranges::copy_if(list.rows().rows(), std::back_inserter(rows), &ListRow::selectable);
    return rows;
}

// Replaces the field's content with real key presses, so the page reacts as it does to a user. An
// empty text would press no key and leave the old content selected but in place.
void type(QWidget& page, const QString& placeholder, const QString& text)
{
    QLineEdit* edit = field(page, placeholder);
    QVERIFY(edit);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Sets the whole text in one step, which also keeps the bodies of 65,537 characters quick to
// enter.
void typeBody(QWidget& page, const QString& text)
{
    auto* editor = page.findChild<QPlainTextEdit*>();
    QVERIFY(editor);
    editor->setPlainText(text);
}

// These are lookup keys for field() and have to match the page's placeholders letter for letter;
// otherwise type() fails on a null field.
const QString namePlaceholder = QStringLiteral("e.g. waterfall");
const QString descriptionPlaceholder = QStringLiteral("Status, goal and finish date instead of tiny steps");

} // namespace

class PromptPagesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listShowsPromptsThenCommands()
    {
        PromptPagesFixture f;
        f.save({"waterfall", "Status, goal and finish date", "Where do we stand?"});
        // With no description the list falls back on the body, cut to its first 90 characters: 120
        // letters go in and 90 are expected as the subtitle.
        f.save({"review", "", QString(120, u'r')});
        test::writeFile(f.commands() + "/Old_Cmd.md", "---\ndescription: \"Mine\"\n---\ntext");
        PromptsList list(f.wibbelt());
        list.resize(320, 240);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Two prompts and one command make three rows, so the commands that saved prompts have in
        // Claude Code are not listed a second time.
        QTRY_COMPARE(selectable(list).size(), 3);
        // Nobody has clicked yet: the list selects its first prompt by itself, and that is review
        // although waterfall was saved earlier.
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>("prompt:review"));
        QStringList titles, subtitles;
        for (const ListRow& row : selectable(list)) {
            titles << row.title;
            subtitles << row.subtitle;
        }
        QCOMPARE(titles, (QStringList{"/review · $review", "/waterfall · $waterfall", "/Old_Cmd"}));
        QCOMPARE(subtitles, (QStringList{QString(90, u'r'), "Status, goal and finish date", "Mine"}));
        // texts() covers the rows that cannot be chosen as well, so this index is not one into
        // selectable().
        QCOMPARE(list.rows().texts().at(4), QString("Already in Claude Code"));
        QCOMPARE(list.selectedRoute(), std::optional<QString>("prompt:review"));
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the list. The row has to be laid out by then, which is why the test waited for the
        // window to be exposed.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualRect(list.rows().indexOfKey("cmd:Old_Cmd")).center());
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>("cmd:Old_Cmd"));
        QCOMPARE(list.selectedRoute(), std::optional<QString>("cmd:Old_Cmd"));
        QVERIFY(!test::screenshot(list, "prompts-list", QSize(320, 240)).isNull());
    }

    void emptyListSelectsNothing()
    {
        PromptPagesFixture f;
        test::writeFile(f.commands() + "/own.md", "own");
        PromptsList list(f.wibbelt());
        list.show();
        // Waiting for the command's row first makes the check for no selection meaningful: the
        // list has loaded by then, and a lone command is still not selected by itself.
        QTRY_COMPARE(selectable(list).size(), 1);
        QVERIFY(list.rows().texts().join('\n').contains("No prompts yet."));
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>());
    }

    void newPromptIsSavedUnderItsTypedName()
    {
        PromptPagesFixture f;
        // The route "+" stands for a prompt that does not exist yet, so there is nothing to delete
        // and no commands to name in the header.
        PromptPage page(f.wibbelt(), "+");
        page.show();
        auto* header = page.findChild<DetailHeader*>();
        QCOMPARE(header->when(), QString("new"));
        QCOMPARE(header->title(), QString("New Prompt"));
        QCOMPARE(header->meta(), std::optional<QString>());
        QPushButton* save = test::findButton(page, "Save");
        QVERIFY(!save->isEnabled());
        QVERIFY(!test::findButton(page, "Copy Text")->isEnabled());
        QVERIFY(!test::findButton(page, "Delete…")->isVisibleTo(&page));
        // The blank inside the name is what gets refused. Outer blanks and capitals are put right
        // on saving, as "Waterfall " further down is stored as waterfall.
        type(page, namePlaceholder, "Water Fall ");
        typeBody(page, "  ");
        QVERIFY(!save->isEnabled()); // a body of blanks is no prompt
        typeBody(page, "Where do we stand?");
        // The button looks at the body and not at the name's spelling, so a bad name is reported
        // only once a save is tried.
        QVERIFY(save->isEnabled());
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(),
                 std::optional<QString>(
                     "Not saved: the name may only have lowercase letters, digits and hyphens (e.g. waterfall)."));
        QVERIFY(labelTexts(page).contains(*page.message()));
        type(page, namePlaceholder, "Waterfall ");
        type(page, descriptionPlaceholder, "Status");
        QVERIFY(!test::screenshot(page, "prompt-page-new", QSize(640, 0)).isNull());
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(), std::optional<QString>());
        QCOMPARE(f.prompts.prompts(), (QList<Prompt>{{"waterfall", "Status", "Where do we stand?"}}));
        // A save under a new name moves the main selection to it; this page object itself starts
        // over as an empty new prompt.
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>("prompt:waterfall"));
        QCOMPARE(header->when(), QString("new")); // a fresh page shows the saved prompt
        test::findButton(page, "Copy Text")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Where do we stand?"));
        // message() keeps the text with ⌘V, and only the label swaps in the local key name, so the
        // two are compared with different strings.
        QCOMPARE(page.message(), std::optional<QString>("Copied — paste it with ⌘V wherever you like."));
        // Shown with this desktop's key names.
        QCOMPARE(page.findChild<QLabel*>("message")->text(),
                 QString("Copied — paste it with Ctrl+V wherever you like."));
    }

    void existingPromptRenamesAndShowsItsLinks()
    {
        PromptPagesFixture f;
        // The foreign file has to be there before the prompt is saved, so that the command's place
        // is already taken when the link is due. The save still succeeds, and only the Codex link
        // is made.
        test::writeFile(f.commands() + "/old.md", "someone else's");
        f.save({"old", "d", "body"});
        f.save({"taken", "d", "body"});
        PromptPage page(f.wibbelt(), "old");
        page.show();
        QVERIFY(page.loaded());
        auto* header = page.findChild<DetailHeader*>();
        QCOMPARE(header->when(), QString("saved"));
        QCOMPARE(header->meta(), std::optional<QString>("In Claude Code: /old · in Codex: $old"));
        const QStringList texts = labelTexts(page);
        QVERIFY(texts.contains("Claude Code: /old — something else is already there (" + f.commands()
                               + "/old.md); left alone"));
        QVERIFY(texts.contains("Codex: $old — linked"));
        QVERIFY(!test::screenshot(page, "prompt-page-existing", QSize(640, 0)).isNull());
        QVERIFY(!test::findButton(page, "Save")->isEnabled());
        // A name in use is not refused while typing: the header just turns to unsaved, and the
        // save gives the reason.
        type(page, namePlaceholder, "taken");
        QCOMPARE(header->when(), QString("unsaved"));
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(),
                 std::optional<QString>(QString::fromUtf8("Not saved: a prompt “taken” already exists.")));
        type(page, namePlaceholder, "fresh");
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(), std::optional<QString>());
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>("prompt:fresh"));
        // Under the new name nothing is in the way, so both links are made, while the foreign file
        // at the old name has to survive the rename.
        QCOMPARE(f.prompts.linksOf("fresh"),
                 (PromptLinks{PromptLibrary::LinkState::linked, PromptLibrary::LinkState::linked}));
        QCOMPARE(test::readFile(f.commands() + "/old.md"), QByteArray("someone else's"));
    }

    // What is stored is normalised; the page keeps what was typed and says it differs.
    void savedInPlaceKeepsTheTypedDraft_data()
    {
        // Each row types name, description and body over the stored prompt w / d / body. The
        // status column is the header expected after the save: "saved" only if the typed text
        // equals what was stored.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status");
        QTest::newRow("as stored") << "w"
                                   << "d"
                                   << "new body"
                                   << "saved";
        // Stored as "new body" without the line breaks, so the draft still differs and the header
        // stays at unsaved.
        QTest::newRow("body with outer line breaks") << "w"
                                                     << "d"
                                                     << "\nnew body\n"
                                                     << "unsaved";
        QTest::newRow("description with outer spaces") << "w"
                                                       << " d  "
                                                       << "body"
                                                       << "unsaved";
        // "W" is stored as "w", the name the prompt already has, so this is no rename and the page
        // keeps its draft.
        QTest::newRow("name typed in upper case") << "W"
                                                  << "d"
                                                  << "body"
                                                  << "unsaved";
    }
    void savedInPlaceKeepsTheTypedDraft()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, body);
        PromptPagesFixture f;
        f.save({"w", "d", "body"});
        PromptPage page(f.wibbelt(), "w");
        page.show();
        type(page, namePlaceholder, name);
        type(page, descriptionPlaceholder, description);
        typeBody(page, body);
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(), std::optional<QString>());
        QCOMPARE(f.prompts.prompts().first().name, QString("w"));
        // QTEST fetches the expected value from the "status" column itself, which is why that
        // column has no QFETCH above.
        QTEST(page.findChild<DetailHeader*>()->when(), "status");
        // The button has to follow dirty() in every row: a draft that differs from the stored text
        // can be saved again.
        QCOMPARE(test::findButton(page, "Save")->isEnabled(), page.dirty());
        QCOMPARE(page.draft().body, body);
    }

    void deleteAsksThenMovesToTheTrash()
    {
        PromptPagesFixture f;
        f.save({"last", "d", "body"});
        // Selected beforehand so that the check after the deletion can show the selection being
        // cleared.
        f.wibbelt().setMainSelection(QString("prompt:last"));
        PromptPage page(f.wibbelt(), "last");
        page.show();
        test::findButton(page, "Delete…")->click();
        QMessageBox* confirmation = page.deleteConfirmation();
        QVERIFY(confirmation);
        QCOMPARE(confirmation->text(), QString::fromUtf8("Delete “last”?"));
        QCOMPARE(confirmation->informativeText(),
                 QString("The commands /last and $last disappear; the folder goes to the Trash."));
        confirmation->button(QMessageBox::Cancel)->click();
        // The dialog goes away only after the click has been handled. The second round asks the
        // page for its dialog again and does not reuse the old pointer.
        QTRY_VERIFY(!page.deleteConfirmation());
        QCOMPARE(f.prompts.prompts().size(), 1);
        test::findButton(page, "Delete…")->click();
        test::findButton(*page.deleteConfirmation(), "Move to Trash")->click();
        QTRY_VERIFY(f.prompts.prompts().isEmpty());
        QCOMPARE(f.wibbelt().state().mainSelection, std::optional<QString>());
        QVERIFY(QFileInfo::exists(QDir::homePath() + "/.local/share/Trash/files/last/SKILL.md"));
        // isSymLink() is also true for a link whose target is gone, so a dangling link left behind
        // would be caught; exists() follows the link and would miss it.
        QVERIFY(!QFileInfo(f.commands() + "/last.md").isSymLink());
    }

    void commandPageSavesInPlace()
    {
        PromptPagesFixture f;
        test::writeFile(f.commands() + "/review.md", "---\ndescription: old\n---\ntext");
        // The file was written past the store, which has to read the folder again before the page
        // can open the command.
        f.reload();
        CommandPage page(f.wibbelt(), "review");
        page.show();
        QCOMPARE(page.text(), QString("---\ndescription: old\n---\ntext"));
        auto* header = page.findChild<DetailHeader*>();
        QCOMPARE(header->when(), QString("saved"));
        QCOMPARE(header->meta(), std::optional<QString>(f.commands() + "/review.md"));
        QVERIFY(!test::findButton(page, "Save")->isEnabled());
        // The page edits the raw file, front matter included, so the description is changed here
        // as plain text and the file must match byte for byte afterwards.
        typeBody(page, "---\ndescription: new\n---\nnew text");
        QCOMPARE(header->when(), QString("unsaved"));
        QVERIFY(!test::screenshot(page, "command-page", QSize(640, 0)).isNull());
        QCoro::waitFor(page.save());
        QCOMPARE(page.message(), std::optional<QString>());
        QCOMPARE(test::readFile(f.commands() + "/review.md"), QByteArray("---\ndescription: new\n---\nnew text"));
        QCOMPARE(header->when(), QString("saved"));
    }

    // A body one character past the cap on handed texts is refused whole, the page saying so and
    // keeping the words; no file is written.
    void aPromptPastTheCapIsRefusedWhole()
    {
        PromptPagesFixture f;
        PromptPage page(f.wibbelt(), "+");
        page.show();
        // A valid name leaves the length as the sole reason for a refusal.
        type(page, namePlaceholder, "waterfall");
        // One more than 65,536, the largest length the message allows.
        const QString body(65537, u'p');
        typeBody(page, body);
        QCoro::waitFor(page.save());
        const QString refusal =
            u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
        QCOMPARE(page.message(), std::optional(refusal));
        QVERIFY(labelTexts(page).contains(refusal));
        QCOMPARE(page.findChild<QPlainTextEdit*>()->toPlainText(), body);
        // Read again from disk, so an empty list proves that no prompt was written and not merely
        // that the store's memory has none.
        f.reload();
        QVERIFY(f.prompts.prompts().empty());
    }

    void aCommandPastTheCapIsRefusedWhole()
    {
        PromptPagesFixture f;
        test::writeFile(f.commands() + "/review.md", "text");
        f.reload();
        CommandPage page(f.wibbelt(), "review");
        page.show();
        const QString text(65537, u'c');
        typeBody(page, text);
        QCoro::waitFor(page.save());
        const QString refusal =
            u"⚠️ Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;
        QCOMPARE(page.message(), std::optional(refusal));
        QVERIFY(labelTexts(page).contains(refusal));
        QCOMPARE(page.text(), text);
        // The old content has to be intact: a refused save neither cuts the new text to fit nor
        // empties the file.
        QCOMPARE(test::readFile(f.commands() + "/review.md"), QByteArray("text"));
    }

    void removedCommandCannotBeSaved()
    {
        PromptPagesFixture f;
        // No such file exists. The page still opens, but without a path in its header, with Save
        // disabled and no way to show the file.
        CommandPage page(f.wibbelt(), "gone");
        page.show();
        auto* header = page.findChild<DetailHeader*>();
        QCOMPARE(header->when(), QString("unsaved"));
        QCOMPARE(header->meta(), std::optional<QString>());
        QVERIFY(!test::findButton(page, "Save")->isEnabled());
        QVERIFY(!test::findButton(page, "Show in Files")->isVisibleTo(&page));
    }
};

TAVRIN_TEST(PromptPagesTest)
#include "PromptPagesTest.moc"
