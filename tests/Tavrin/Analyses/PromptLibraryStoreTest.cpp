/*
 * Exercises the prompt library slice against real files in a temporary folder, covering prompts,
 * their command links and the separate Claude commands. Each test builds a PromptStoreFixture,
 * changes something through the store or directly on disk, and then compares listing, selection
 * and files. The operations are coroutines that the helpers wait for; an empty optional means
 * success, and otherwise it holds the message for the user. Files written behind the store's back
 * are listed only after a reload or the store's start.
 */
#include "Tavrin/Analyses/PromptLibraryStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

using Prompt = PromptLibrary::Prompt;
using Command = PromptLibrary::Command;
using LinkState = PromptLibrary::LinkState;

namespace {

// A store with the prompt slice on a library of its own.
struct PromptStoreFixture {
    // Declared first and therefore destroyed last: the folder outlives the store that works in it.
    QTemporaryDir dir{QDir::homePath() + QStringLiteral("/prompts-XXXXXX")};
    test::StoreFixture store;
    // Refers to the slice attached to `store`, so `store` must be declared, and thus constructed,
    // before it.
    PromptLibraryStore& prompts;

    PromptStoreFixture()
        : prompts(store.store().attach<PromptLibraryStore>(
            PromptLibrary{QDir(dir.path()).filePath("library"), QDir(dir.path()).filePath("home"), true}))
    {
    }

    QString commands() const { return prompts.promptLibrary().home + "/.claude/commands"; }
    // Passing `previous` makes the save a rename of that prompt; without it the prompt is saved
    // under its own name.
    std::optional<QString> save(const Prompt& prompt, std::optional<QString> previous = std::nullopt)
    {
        // Runs the event loop until the coroutine is done, so a test can read the listing and the
        // files straight afterwards.
        return QCoro::waitFor(prompts.savePrompt(prompt, std::move(previous)));
    }
    std::optional<QString> remove(const QString& name) { return QCoro::waitFor(prompts.deletePrompt(name)); }
    std::optional<QString> selection() { return store.store().state().mainSelection; }
    void select(const QString& route) { store.store().setMainSelection(route); }
    QStringList names() const
    {
        QStringList out;
        for (const Prompt& p : prompts.prompts())
            out << p.name;
        return out;
    }
};

} // namespace

class PromptLibraryStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveAndRenameSelectTheSavedName()
    {
        PromptStoreFixture f;
        QCOMPARE(f.save({"alpha", "first", "text"}), std::optional<QString>());
        QCOMPARE(f.selection(), std::optional<QString>("prompt:alpha"));
        QCOMPARE(f.prompts.prompts(), (QList<Prompt>{{"alpha", "first", "text"}}));
        QCOMPARE(f.prompts.linksOf("alpha"), (PromptLinks{LinkState::linked, LinkState::linked}));
        // Naming alpha as the previous prompt turns this into a rename: the listing holds only
        // beta afterwards, and the selection follows to the new name.
        QCOMPARE(f.save({"beta", "first", "text"}, QString("alpha")), std::optional<QString>());
        QCOMPARE(f.names(), QStringList{"beta"});
        QCOMPARE(f.prompts.linksOf("beta"), (PromptLinks{LinkState::linked, LinkState::linked}));
        // Asks for a symlink rather than for existence, because exists() follows the link and
        // would also be false for one left dangling.
        QVERIFY(!QFileInfo(f.commands() + "/alpha.md").isSymLink());
        QCOMPARE(f.selection(), std::optional<QString>("prompt:beta"));
    }

    void refusedSavesChangeNothing_data()
    {
        QTest::addColumn<Prompt>("prompt");
        QTest::addColumn<std::optional<QString>>("previous");
        QTest::addColumn<QString>("message");
        // Renaming a to b is refused because b already exists; both prompts must survive.
        QTest::newRow("taken on rename") << Prompt{"b", "", "x"} << std::optional<QString>("a")
                                         << QString::fromUtf8("Not saved: a prompt “b” already exists.");
        QTest::newRow("bad name")
            << Prompt{"a b", "", "x"} << std::optional<QString>()
            << "Not saved: the name may only have lowercase letters, digits and hyphens (e.g. waterfall).";
        // The new name is fine here; it is the previous name, reaching out of the library, that
        // causes the refusal.
        QTest::newRow("previous outside the library") << Prompt{"c", "", "x"} << std::optional<QString>("../../x")
                                                      << QString::fromUtf8("“../../x” is not a prompt of the library.");
    }
    void refusedSavesChangeNothing()
    {
        QFETCH(Prompt, prompt);
        QFETCH(std::optional<QString>, previous);
        QFETCH(QString, message);
        PromptStoreFixture f;
        f.save({"a", "A", "x"});
        f.save({"b", "B", "y"});
        // Each save selects the prompt it saved, so without this the selection would be b.
        f.select("prompt:a");
        const auto before = f.prompts.prompts();
        // Created after the setup saves, so that the expected count of 0 concerns the refused save
        // alone.
        QSignalSpy changes(&f.prompts, &PromptLibraryStore::listingChanged);
        QCOMPARE(f.save(prompt, previous), std::optional<QString>(message));
        QCOMPARE(f.prompts.prompts(), before);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.selection(), std::optional<QString>("prompt:a"));
    }

    void deleteSelectsTheFirstRemaining_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<std::optional<QString>>("selection");
        // The first prompt left is selected, not a neighbour: deleting b from a, b, c gives a, and
        // deleting a gives b. With none left the selection is cleared.
        QTest::newRow("middle of three") << QStringList{"a", "b", "c"} << "b" << std::optional<QString>("prompt:a");
        QTest::newRow("first of three") << QStringList{"a", "b", "c"} << "a" << std::optional<QString>("prompt:b");
        QTest::newRow("the last one") << QStringList{"z"} << "z" << std::optional<QString>();
    }
    void deleteSelectsTheFirstRemaining()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, deleted);
        QFETCH(std::optional<QString>, selection);
        PromptStoreFixture f;
        for (const QString& name : present)
            f.save({name, "", "body"});
        // Comes after the saves, since each of them moves the selection to its own prompt.
        f.select("prompt:" + deleted);
        QCOMPARE(f.remove(deleted), std::optional<QString>());
        // What remains of the input list, in the same order, is the expected listing.
        present.removeAll(deleted);
        QCOMPARE(f.names(), present);
        QCOMPARE(f.selection(), selection);
        QVERIFY(!QFileInfo::exists(f.prompts.promptLibrary().root + u'/' + deleted));
        QVERIFY(!QFileInfo(f.commands() + u'/' + deleted + ".md").isSymLink());
    }

    void deleteFailuresSayNotDeleted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Resolves to the library folder itself, as the fixture's root is named library; accepting
        // it would move the whole library away.
        QTest::newRow("escaping name") << "../library"
                                       << QString::fromUtf8(
                                              "Not deleted: “../library” is not a prompt of the library.");
        // Only the beginning of the message is compared, so the text after it may vary.
        QTest::newRow("no such prompt") << "missing"
                                        << "Not deleted: Could not move ";
    }
    void deleteFailuresSayNotDeleted()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        PromptStoreFixture f;
        f.save({"a", "", "body"});
        f.select("prompt:a");
        const auto error = f.remove(name);
        QVERIFY(error.has_value());
        QVERIFY2(error->startsWith(message), qPrintable(*error));
        QCOMPARE(f.names(), QStringList{"a"});
        QVERIFY(QFileInfo::exists(f.prompts.promptLibrary().root + "/a/SKILL.md"));
        QCOMPARE(f.selection(), std::optional<QString>("prompt:a"));
    }

    void saveCommandWritesInPlace()
    {
        PromptStoreFixture f;
        f.select("cmd:review");
        // Written directly to disk, so the slice knows of the command only after the reload that
        // follows.
        test::writeFile(f.commands() + "/review.md", "---\ndescription: old\n---\nold text");
        QCoro::waitFor(f.prompts.reloadPrompts());
        QCOMPARE(f.prompts.claudeCommands().size(), 1);
        const Command command = f.prompts.claudeCommands().first();
        const QString text = "---\ndescription: new\n---\nnew text";
        QCOMPARE(QCoro::waitFor(f.prompts.saveCommand(command, text)), std::optional<QString>());
        // The text is stored byte for byte, front matter included, with nothing added or
        // reformatted.
        QCOMPARE(test::readFile(f.commands() + "/review.md"), text.toUtf8());
        // No reload is requested after saving, so saveCommand has to refresh the listing itself.
        QCOMPARE(f.prompts.claudeCommands().first().text, text);
        QCOMPARE(f.selection(), std::optional<QString>("cmd:review"));
    }

    void refusedCommandWritesLeaveFilesAlone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relativePath"); // below the fixture's folder
        // The name is acceptable; the path is what points outside the commands folder.
        QTest::newRow("path outside the commands folder") << "review"
                                                          << "elsewhere/review.md";
        QTest::newRow("name reaching out") << "../../elsewhere/review"
                                           << "elsewhere/review.md";
        // Writing the inner file creates broken.md as a folder, so the target lies in the right
        // place but cannot be written as a file.
        QTest::newRow("folder in the file's place") << "broken"
                                                    << "home/.claude/commands/broken.md/inner";
    }
    void refusedCommandWritesLeaveFilesAlone()
    {
        QFETCH(QString, name);
        QFETCH(QString, relativePath);
        PromptStoreFixture f;
        const QString existing = f.dir.filePath(relativePath);
        test::writeFile(existing, "kept");
        // For the folder case the command's path is the folder, while the file checked afterwards
        // is the one inside it.
        const QString path = relativePath.endsWith("/inner") ? QFileInfo(existing).path() : existing;
        const auto error = QCoro::waitFor(f.prompts.saveCommand({name, path, "kept"}, "replaced"));
        QVERIFY(error.has_value());
        QVERIFY2(error->startsWith("Not saved: "), qPrintable(*error));
        // The refusal must come before anything is written or truncated.
        QCOMPARE(test::readFile(existing), QByteArray("kept"));
    }

    void startupListsWhatIsOnDisk()
    {
        PromptStoreFixture f;
        test::writeFile(f.prompts.promptLibrary().root + "/by-hand/SKILL.md", "---\ndescription: d\n---\nbody");
        test::writeFile(f.commands() + "/own.md", "own");
        // Attaching the slice reads nothing from disk; the listing is filled when the store
        // starts.
        QVERIFY(f.prompts.prompts().isEmpty());
        f.store.await(f.store.store().start());
        QCOMPARE(f.prompts.prompts(), (QList<Prompt>{{"by-hand", "d", "body"}}));
        QCOMPARE(f.prompts.claudeCommands().size(), 1);
        // Start only lists: a prompt placed by hand gets no links until something asks for them.
        QCOMPARE(f.prompts.linksOf("by-hand"), (PromptLinks{LinkState::absent, LinkState::absent}));
    }

    // Changes asked one after another without waiting run in order; the listing shows both.
    void overlappingChangesAllLand()
    {
        PromptStoreFixture f;
        // The tasks are kept and waited for later, so all three operations are requested before
        // any is known to have finished.
        auto first = f.prompts.savePrompt({"one", "", "1"}, std::nullopt);
        auto second = f.prompts.savePrompt({"two", "", "2"}, std::nullopt);
        // Deleting a missing prompt is an error, so this succeeds only if the first save has
        // already landed. Run out of order, it would return a message or leave "one" in the
        // listing.
        auto third = f.prompts.deletePrompt("one");
        QCOMPARE(QCoro::waitFor(std::move(first)), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(std::move(second)), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(std::move(third)), std::optional<QString>());
        QCOMPARE(f.names(), QStringList{"two"});
    }
};

TAVRIN_TEST(PromptLibraryStoreTest)
#include "PromptLibraryStoreTest.moc"
