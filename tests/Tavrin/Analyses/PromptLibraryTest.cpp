/*
 * Checks the prompt library on real files: the name rules, the text it writes and reads back, and
 * what saving, renaming, loading and removing do on disk. Tests that touch prompts or links build
 * their own PromptLibraryFixture, so they share nothing but the trash in the home folder. A save
 * writes a skill file and a policy file and ties both agents' folders to the prompt by links,
 * which later checks read back as a LinkState. Refused operations go through failureOf, which
 * turns the thrown error into a kind, and are followed by checks that the stored prompts stayed as
 * they were.
 */
#include "Tavrin/Analyses/PromptLibrary.h"
#include "Tavrin/Analyses/PromptLibraryError.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

using Prompt = PromptLibrary::Prompt;
using LinkState = PromptLibrary::LinkState;

// Makes LinkState known to Qt's meta-type system, through which test columns and QFETCH pass their
// values. The macro has to stand outside any namespace, so the type is written with its full name.
Q_DECLARE_METATYPE(tavrin::PromptLibrary::LinkState)

namespace {

// A library below its own temporary folder: the prompts in <dir>/library, the agents' folders
// below <dir>/home.
struct PromptLibraryFixture {
    // Sitting below the home folder, the prompts normally share a file system with the trash that
    // deleteMovesToTheTrash reads. The Xs are replaced by random characters, and the folder is
    // deleted together with the fixture. It must be declared before library, whose initializer
    // already calls dir.filePath.
    QTemporaryDir dir{QDir::homePath() + QStringLiteral("/library-XXXXXX")};
    // The last argument is useTrash. Tests start with it off and switch the field on where a
    // removed prompt should land in the trash.
    PromptLibrary library{dir.filePath("library"), dir.filePath("home"), false};

    // Holds one file per command: the library puts a link <name>.md here that points straight at
    // the prompt's SKILL.md.
    QString commands() const { return library.home + "/.claude/commands"; }
    // Holds one folder per skill: the link here has the bare name and points at the prompt's whole
    // folder, not at its SKILL.md.
    QString skills() const { return library.home + "/.agents/skills"; }
};

// Runs the call and hands back the kind of the PromptLibraryError it throws, so that a test can
// compare it with QCOMPARE. Exceptions of other types are not caught and end the test as
// unexpected.
PromptLibraryError::Kind failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const PromptLibraryError& error) {
        return error.kind();
    }
    // qFail records the failure but does not leave the function, so a value still has to be
    // returned. The test counts as failed from here on, even where the caller happens to expect
    // fileSystem, as one row of deleteFailures does.
    QTest::qFail("no PromptLibraryError thrown", __FILE__, __LINE__);
    return PromptLibraryError::Kind::fileSystem;
}

QString linkTarget(const QString& location)
{
    // symLinkTarget gives an absolute path, and an empty string where no link stands. Comparing
    // the result with an expected path therefore also proves that the location is a link.
    return QFileInfo(location).symLinkTarget();
}

// Every file below the Trash's files folder, for finding what a delete moved there.
QStringList trashedNames()
{
    return QDir(locations::homeDir() + "/.local/share/Trash/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

class PromptLibraryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "waterfall" << true;
        QTest::newRow("leading digit") << "3d-print" << true;
        // A hyphen may end a name but not begin it; the counterpart is the row "-x" below.
        QTest::newRow("trailing hyphen") << "draft-" << true;
        // The two rows around the limit pin it exactly: 41 characters pass, 42 are refused.
        QTest::newRow("41 characters") << QString(41, u'a') << true;
        QTest::newRow("42 characters") << QString(42, u'a') << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading hyphen") << "-x" << false;
        QTest::newRow("uppercase") << "Water" << false;
        QTest::newRow("space") << "water fall" << false;
        QTest::newRow("underscore") << "water_fall" << false;
        QTest::newRow("dot") << "water.fall" << false;
        // A name becomes a folder below the library root, so names that would climb out of it or
        // reach into a subfolder have to be refused.
        QTest::newRow("parent folder") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("umlaut") << QString::fromUtf8("über") << false;
    }
    void validName()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(PromptLibrary::validName(name), valid);
    }

    void renderedSkillFile()
    {
        const Prompt prompt{"waterfall", "Status, goal and finish date", "Say where we stand.\n\n"};
        // The body's trailing line breaks are cut and a single one is put back: "Say where we
        // stand.\n\n" ends in one "\n".
        QCOMPARE(PromptLibrary::render(prompt),
                 QString("---\nname: waterfall\n"
                         "description: \"Status, goal and finish date\"\n"
                         "---\n\nSay where we stand.\n"));
        // A body of blanks is trimmed to nothing. What remains after the closing fence is its own
        // line break, the blank separator line and the line break that ends the empty body.
        QCOMPARE(PromptLibrary::render({"empty", "", "  \n"}),
                 QString("---\nname: empty\ndescription: \"\"\n---\n\n\n"));
    }

    void codexPolicyCutsTheDescription()
    {
        // Two spaces and 98 letters make 100 characters. The cut to 64 comes first and leaves two
        // spaces and 62 letters; quoting then trims the spaces, so 62 letters remain. Trimming
        // before cutting would leave 64.
        const QString description = "  " + QString(98, u'd');
        QCOMPARE(PromptLibrary::codexPolicy({"w", description, "b"}),
                 "interface:\n  display_name: \"w\"\n  short_description: \"" + QString(62, u'd')
                     + "\"\npolicy:\n  allow_implicit_invocation: false\n");
    }

    void quoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        QTest::addColumn<QString>("readBack"); // what a load gives after a save
        QTest::newRow("plain") << "a b"
                               << "\"a b\""
                               << "a b";
        QTest::newRow("line break") << "one\ntwo"
                                    << "\"one two\""
                                    << "one two";
        // Trimming covers the no-break space as well as tabs and plain spaces, so these are lost
        // for good on a save.
        QTest::newRow("outer spaces and tabs") << "\t x \u00a0"
                                               << "\"x\""
                                               << "x";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \\\"hi\\\"\""
                               << "say \"hi\"";
        QTest::newRow("backslash") << "a\\b"
                                   << "\"a\\\\b\""
                                   << "a\\b";
        // The text a\" becomes a\\\" between the outer quotes. Backslashes have to be doubled
        // before the quote gets its own backslash; in the other order that added backslash would
        // be doubled too.
        QTest::newRow("backslash before quote") << "a\\\""
                                                << "\"a\\\\\\\"\""
                                                << "a\\\"";
    }
    void quoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QFETCH(QString, readBack);
        QCOMPARE(PromptLibrary::yamlQuote(text), quoted);
        QCOMPARE(PromptLibrary::yamlUnquote(quoted), readBack);
        // The same text also has to survive a whole skill file, where the description is one line
        // among others. It comes back as readBack, not as typed, because quoting has already
        // folded line breaks and trimmed the ends.
        QCOMPARE(PromptLibrary::parse(PromptLibrary::render({"n", text, "b"})).description, readBack);
    }

    void unquote_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // Inside single quotes a doubled quote stands for one.
        QTest::newRow("single quotes") << "'it''s'"
                                       << "it's";
        // A single quote character cannot be both the opening and the closing one, so it is kept
        // as text.
        QTest::newRow("lone double quote") << "\""
                                           << "\"";
        QTest::newRow("unquoted") << "plain \\n"
                                  << "plain \\n";
        // Between double quotes a backslash before n stays as two characters, so reading a value
        // cannot bring in a line break this way.
        QTest::newRow("no line feed escape") << "\"a\\nb\""
                                             << "a\\nb";
        QTest::newRow("mixed quotes") << "\"a'"
                                      << "\"a'";
    }
    void unquote()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(PromptLibrary::yamlUnquote(value), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("body");
        // With front matter the body is trimmed at both ends, while the line break inside it
        // stays.
        QTest::newRow("front matter") << "---\nname: w\ndescription: \"d\"\n---\n\n  body\nmore \n\n"
                                      << "w"
                                      << "d"
                                      << "body\nmore";
        QTest::newRow("no front matter") << "  just text\n"
                                         << ""
                                         << ""
                                         << "  just text\n";
        // Without a second fence nothing counts as front matter: the name line is not read, and
        // the whole text comes back untouched as the body.
        QTest::newRow("no closing fence") << "---\nname: w\nbody\n"
                                          << ""
                                          << ""
                                          << "---\nname: w\nbody\n";
        // Blanks around a fence do not matter, a line without a colon is skipped, and the last
        // description wins over the first. The value 'b: c' is split from its key at the first
        // colon, so its own colon survives.
        QTest::newRow("fences with spaces, repeated key")
            << " --- \ndescription: a\nnote\nDescription: x\ndescription: 'b: c'\n\t---\nbody"
            << ""
            << "b: c"
            << "body";
    }
    void parse()
    {
        QFETCH(QString, text);
        const Prompt prompt = PromptLibrary::parse(text);
        // QTEST compares with the column of the given name in the current row, so the expected
        // values need no QFETCH.
        QTEST(prompt.name, "name");
        QTEST(prompt.description, "description");
        QTEST(prompt.body, "body");
    }

    void saveWritesFilesAndLinks()
    {
        PromptLibraryFixture f;
        const QString description = QString(100, u'x');
        f.library.save({"waterfall", description, "Body"}, std::nullopt);
        const QString skill = f.library.root + "/waterfall/SKILL.md";
        QCOMPARE(test::readFile(skill), PromptLibrary::render({"waterfall", description, "Body"}).toUtf8());
        // The opening quote, 64 letters and the closing quote are matched in one piece, so a
        // policy text that is longer or shorter than 64 fails. The skill file checked above keeps
        // all 100 letters.
        QVERIFY(test::readFile(f.library.root + "/waterfall/agents/openai.yaml")
                    .contains(QByteArray(QByteArray("short_description: \"") + QByteArray(64, 'x') + "\"\n")));
        // The two links differ in kind: one leads to the skill file, the other to the folder that
        // holds it.
        QCOMPARE(linkTarget(f.commands() + "/waterfall.md"), skill);
        QCOMPARE(linkTarget(f.skills() + "/waterfall"), f.library.root + "/waterfall");
        QCOMPARE(f.library.claudeLinkState("waterfall"), LinkState::linked);
        QCOMPARE(f.library.codexLinkState("waterfall"), LinkState::linked);
        QCOMPARE(f.library.load(), (QList<Prompt>{{"waterfall", description, "Body"}}));
        // Saving under its own name writes in place and never counts as taken.
        f.library.save({"waterfall", "d", "New body"}, QString("waterfall"));
        // The list has one entry with the new text, so the second save replaced the prompt instead
        // of adding another.
        QCOMPARE(f.library.load(), (QList<Prompt>{{"waterfall", "d", "New body"}}));
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QString>("name");
        // Empty means a new prompt; a value is the name under which the prompt is stored so far,
        // which makes the save a rename when the names differ.
        QTest::addColumn<std::optional<QString>>("previous");
        QTest::addColumn<PromptLibraryError::Kind>("kind");
        QTest::newRow("bad name") << "Bad Name" << std::optional<QString>() << PromptLibraryError::Kind::badName;
        QTest::newRow("escaping name") << "../x" << std::optional<QString>() << PromptLibraryError::Kind::badName;
        QTest::newRow("new over existing") << "b" << std::optional<QString>() << PromptLibraryError::Kind::taken;
        QTest::newRow("rename onto existing") << "b" << std::optional<QString>("a") << PromptLibraryError::Kind::taken;
        // The new name is fine here, so the refusal has to come from checking the old one, which
        // would otherwise move a folder from outside into the library.
        QTest::newRow("rename from outside")
            << "c" << std::optional<QString>("../outside") << PromptLibraryError::Kind::notInLibrary;
    }
    void refusedSaves()
    {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, previous);
        QFETCH(PromptLibraryError::Kind, kind);
        PromptLibraryFixture f;
        f.library.save({"a", "A", "body a"}, std::nullopt);
        f.library.save({"b", "B", "body b"}, std::nullopt);
        // This folder lies beside the library root, exactly where "../outside" leads from there.
        test::writeFile(f.dir.filePath("outside/SKILL.md"), "mine");
        QCOMPARE(failureOf([&] { f.library.save({name, "new", "new body"}, previous); }), kind);
        // A refusal has to come before the first change on disk: both prompts, the links of a, the
        // outside file and the missing folder c are checked after the error.
        QCOMPARE(f.library.load(), (QList<Prompt>{{"a", "A", "body a"}, {"b", "B", "body b"}}));
        QCOMPARE(f.library.claudeLinkState("a"), LinkState::linked);
        QCOMPARE(f.library.codexLinkState("a"), LinkState::linked);
        QCOMPARE(test::readFile(f.dir.filePath("outside/SKILL.md")), QByteArray("mine"));
        QVERIFY(!QFileInfo::exists(f.library.root + "/c"));
    }

    void failureTexts()
    {
        QCOMPARE(QString::fromUtf8(PromptLibraryError::taken("b").what()),
                 QString::fromUtf8("Not saved: a prompt “b” already exists."));
        QCOMPARE(QString::fromUtf8(PromptLibraryError::badName().what()),
                 QString("Not saved: the name may only have lowercase letters, digits and hyphens (e.g. waterfall)."));
    }

    void renameMovesFolderAndLinks()
    {
        PromptLibraryFixture f;
        f.library.save({"a", "A", "body"}, std::nullopt);
        // A file the library did not write shows that a rename moves the folder. Writing a new
        // folder and deleting the old one would lose it.
        test::writeFile(f.library.root + "/a/notes.txt", "kept");
        f.library.save({"b", "B", "body"}, QString("a"));
        QVERIFY(!QFileInfo::exists(f.library.root + "/a"));
        QCOMPARE(test::readFile(f.library.root + "/b/notes.txt"), QByteArray("kept"));
        // isSymLink looks at the link itself. An exists check follows the link and would also be
        // false for a stale one pointing at the old folder, so it could not tell a removed link
        // from a dangling one.
        QVERIFY(!QFileInfo(f.commands() + "/a.md").isSymLink());
        QVERIFY(!QFileInfo(f.skills() + "/a").isSymLink());
        QCOMPARE(f.library.claudeLinkState("b"), LinkState::linked);
        QCOMPARE(f.library.codexLinkState("b"), LinkState::linked);
        QCOMPARE(f.library.load(), (QList<Prompt>{{"b", "B", "body"}}));
    }

    void foreignFileIsLeftAlone()
    {
        PromptLibraryFixture f;
        // The user's own command takes the place before the first save. The save still succeeds
        // and sets the other link; this location is reported as occupied and its text is kept
        // through the save and the later remove.
        test::writeFile(f.commands() + "/waterfall.md", "---\ndescription: mine\n---\nown");
        f.library.save({"waterfall", "", "body"}, std::nullopt);
        QCOMPARE(f.library.claudeLinkState("waterfall"), LinkState::occupied);
        QCOMPARE(f.library.codexLinkState("waterfall"), LinkState::linked);
        QCOMPARE(test::readFile(f.commands() + "/waterfall.md"), QByteArray("---\ndescription: mine\n---\nown"));
        QCOMPARE(f.library.foreignCommands().size(), 1);
        f.library.remove("waterfall");
        QVERIFY(!QFileInfo::exists(f.library.root + "/waterfall"));
        QVERIFY(!QFileInfo::exists(f.skills() + "/waterfall"));
        QCOMPARE(test::readFile(f.commands() + "/waterfall.md"), QByteArray("---\ndescription: mine\n---\nown"));
    }

    void linkStates_data()
    {
        QTest::addColumn<QString>("setup"); // what stands at the location
        QTest::addColumn<LinkState>("state");
        QTest::newRow("nothing") << "" << LinkState::absent;
        QTest::newRow("absolute link") << "absolute" << LinkState::linked;
        // From home/.claude/commands three steps up lead to the fixture's folder, and
        // "library/./n/SKILL.md" goes down from there. The link counts as linked only if its path
        // is resolved against its own folder and cleaned of the dot.
        QTest::newRow("relative link") << "relative" << LinkState::linked;
        // The state depends on where the link points, not on whether something exists there, so
        // the target file is not written for this row.
        QTest::newRow("link to a vanished target") << "vanished" << LinkState::linked;
        QTest::newRow("link elsewhere") << "elsewhere" << LinkState::occupied;
        QTest::newRow("regular file") << "file" << LinkState::occupied;
        QTest::newRow("folder") << "folder" << LinkState::occupied;
    }
    void linkStates()
    {
        QFETCH(QString, setup);
        QFETCH(LinkState, state);
        PromptLibraryFixture f;
        const QString target = f.dir.filePath("library/n/SKILL.md");
        if (setup != "vanished")
            test::writeFile(target, "x");
        const QString location = f.dir.filePath("home/.claude/commands/n.md");
        QDir().mkpath(QFileInfo(location).path());
        if (setup == "absolute" || setup == "vanished")
            QVERIFY(QFile::link(target, location));
        else if (setup == "relative")
            QVERIFY(QFile::link("../../../library/./n/SKILL.md", location));
        else if (setup == "elsewhere")
            QVERIFY(QFile::link(f.dir.filePath("library/other/SKILL.md"), location));
        else if (setup == "file")
            test::writeFile(location, "own");
        else if (setup == "folder")
            QDir().mkpath(location);
        QCOMPARE(PromptLibrary::linkState(location, target), state);
        // A slash at the end of the expected target makes no difference to the result.
        QCOMPARE(PromptLibrary::linkState(location, target + "/"), state);
    }

    void loadSkipsWhatIsNoPrompt()
    {
        PromptLibraryFixture f;
        f.library.save({"ok", "d", "b"}, std::nullopt);
        // Each of the next five entries misses one condition: a valid name, which rules out Upper
        // and .hidden, a SKILL.md inside, readable UTF-8, or being a folder at all. They are
        // passed over without an error.
        test::writeFile(f.library.root + "/Upper/SKILL.md", "x");
        test::writeFile(f.library.root + "/.hidden/SKILL.md", "x");
        QDir().mkpath(f.library.root + "/no-skill");
        test::writeFile(f.library.root + "/not-utf8/SKILL.md", "\xff\xfe\xfa");
        test::writeFile(f.library.root + "/plain-file", "x");
        // The folder gives the prompt its name, so the "name: other" inside the file is ignored.
        test::writeFile(f.library.root + "/1-first/SKILL.md", "---\nname: other\n---\nB");
        QCOMPARE(f.library.load(), (QList<Prompt>{{"1-first", "", "B"}, {"ok", "d", "b"}}));
        // A root that does not exist yet gives an empty list instead of an error.
        QVERIFY((PromptLibrary{f.dir.filePath("missing"), f.library.home, false}.load().isEmpty()));
    }

    void foreignCommandsSkipLinks()
    {
        PromptLibraryFixture f;
        f.library.save({"mine", "", "b"}, std::nullopt);
        // This name would fail validName because of its capitals and underscore, yet the command
        // is listed: those rules are for the library's own prompts.
        test::writeFile(f.commands() + "/Old_Cmd.md", "---\ndescription: old\n---\ntext");
        test::writeFile(f.commands() + "/notes.txt", "x");
        test::writeFile(f.dir.filePath("elsewhere.md"), "x");
        // The link made for "mine" and this one to a file elsewhere are both left out, so being a
        // link is enough, whatever it points at.
        QVERIFY(QFile::link(f.dir.filePath("elsewhere.md"), f.commands() + "/linked.md"));
        QDir().mkpath(f.commands() + "/folder.md");
        const auto commands = f.library.foreignCommands();
        QCOMPARE(commands,
                 (QList<PromptLibrary::Command>{
                     {"Old_Cmd", f.commands() + "/Old_Cmd.md", "---\ndescription: old\n---\ntext"}}));
    }

    void deleteMovesToTheTrash()
    {
        PromptLibraryFixture f;
        f.library.useTrash = true;
        f.library.save({"gone", "d", "farewell body"}, std::nullopt);
        f.library.save({"kept", "d", "b"}, std::nullopt);
        f.library.remove("gone");
        QVERIFY(!QFileInfo::exists(f.library.root + "/gone"));
        QVERIFY(!QFileInfo(f.commands() + "/gone.md").isSymLink());
        QVERIFY(!QFileInfo(f.skills() + "/gone").isSymLink());
        QVERIFY(trashedNames().contains("gone"));
        // The path expects the folder under its own name. A trash gives a second entry of the same
        // name a different one, so no earlier "gone" may lie in this home folder's trash.
        QCOMPARE(test::readFile(locations::homeDir() + "/.local/share/Trash/files/gone/SKILL.md"),
                 PromptLibrary::render({"gone", "d", "farewell body"}).toUtf8());
        QCOMPARE(f.library.claudeLinkState("kept"), LinkState::linked);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("useTrash");
        QTest::addColumn<PromptLibraryError::Kind>("kind");
        // ".." would name the folder above the root, so the check has to come before the deletion,
        // with the trash on or off.
        QTest::newRow("parent folder") << ".." << false << PromptLibraryError::Kind::notInLibrary;
        QTest::newRow("path outside") << "../outside" << true << PromptLibraryError::Kind::notInLibrary;
        // This name stays inside the library, so it passes the check on the place and fails later,
        // when there is nothing to move.
        QTest::newRow("missing prompt to the Trash") << "missing" << true << PromptLibraryError::Kind::fileSystem;
    }
    void deleteFailures()
    {
        QFETCH(QString, name);
        QFETCH(bool, useTrash);
        QFETCH(PromptLibraryError::Kind, kind);
        PromptLibraryFixture f;
        f.library.useTrash = useTrash;
        f.library.save({"a", "d", "b"}, std::nullopt);
        test::writeFile(f.dir.filePath("outside/SKILL.md"), "mine");
        QCOMPARE(failureOf([&] { f.library.remove(name); }), kind);
        QCOMPARE(test::readFile(f.dir.filePath("outside/SKILL.md")), QByteArray("mine"));
        QCOMPARE(f.library.load().size(), 1);
    }

    // A prompt folder that is itself a link is taken away as a link: what it points at stays.
    void removingALinkedFolderKeepsItsTarget()
    {
        PromptLibraryFixture f;
        test::writeFile(f.dir.filePath("elsewhere/SKILL.md"), "precious");
        // No save has run in this test, so the root has to be created before a link can be put in
        // it.
        QDir().mkpath(f.library.root);
        QVERIFY(QFile::link(f.dir.filePath("elsewhere"), f.library.root + "/linked"));
        f.library.remove("linked");
        QVERIFY(!QFileInfo(f.library.root + "/linked").isSymLink());
        QCOMPARE(test::readFile(f.dir.filePath("elsewhere/SKILL.md")), QByteArray("precious"));
    }

    void standardLibraryFollowsTheBundle_data()
    {
        QTest::addColumn<std::optional<QString>>("bundle");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("home");
        const QString support = locations::supportDir();
        QTest::newRow("release") << std::optional<QString>(locations::releaseBundleIdentifier()) << support + "/prompts"
                                 << locations::homeDir();
        QTest::newRow("other bundle") << std::optional<QString>("org.example.dev")
                                      << support + "/prompts-org.example.dev"
                                      << support + "/prompt-home-org.example.dev";
        QTest::newRow("unbundled") << std::optional<QString>() << support + "/prompts-unbundled"
                                   << support + "/prompt-home-unbundled";
    }
    void standardLibraryFollowsTheBundle()
    {
        QFETCH(std::optional<QString>, bundle);
        const auto before = locations::bundleIdentifier();
        // The identifier is shared by the whole process. It is put back before the checks, because
        // a failing QTEST returns from the function at once and would leave the changed value to
        // later tests.
        locations::setBundleIdentifier(bundle);
        const PromptLibrary library = PromptLibrary::standard();
        locations::setBundleIdentifier(before);
        QTEST(library.root, "root");
        QTEST(library.home, "home");
        QVERIFY(library.useTrash);
    }
};

// Registers the class with the test runner. The include after it is needed because a Q_OBJECT
// class defined in a .cpp file gets its generated code only this way.
TAVRIN_TEST(PromptLibraryTest)
#include "PromptLibraryTest.moc"
