/*
 * Takes settings files through remove(), removals() and undo() and compares the files byte for
 * byte. remove() cuts rules from the allow list of a project's local settings and leaves a backup
 * and a record in a separate folder; removals() lists the records, and undo() uses one to put back
 * what is missing. The tests insist that nothing outside the allow list is reformatted, that a
 * refused call throws RemoveError and leaves the file as it was, and that a removal stays listed
 * until its undo has succeeded. Fixture provides the temporary folder, a settings file and the
 * paths.
 */
#include "Tavrin/Hygiene/AgentRuleRemoval.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using AgentRights::RemoveError;

namespace {

// Any moment does for the stamp of a removal whose order does not matter.
const QDateTime removedAt(QDate(2026, 5, 4), QTime(10, 0), QTimeZone::utc());

// The keys are deliberately out of alphabetical order. QJsonObject sorts its keys, so a removal
// that parsed and rewrote the file would fail the byte comparisons. One rule stands in the list
// twice.
const QByteArray settings =
    R"j({"zeta":1,"permissions":{"deny":["Read(.env)"],)j"
    R"j("allow":["Bash(ls)","Bash(rm -rf x)","Edit(/etc/x)","Bash(rm -rf x)"]},"model":"x/y"})j";

// Reads the list by parsing, for tests that care about the rules and not about their spacing. A
// missing key or text that does not parse gives an empty list.
QStringList allowIn(const QString& path)
{
    QStringList allow;
    for (const QJsonValue& v :
         QJsonDocument::fromJson(test::readFile(path)).object()[u"permissions"_qs].toObject()[u"allow"_qs].toArray())
        allow.append(v.toString());
    return allow;
}

// The permission bits as the file system holds them.
int modeOf(const QString& path)
{
    // The mask drops the file type and keeps the permission and special bits. A failed stat()
    // gives -1, which equals no mode.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The members build on one another from top to bottom, and C++ initialises them in order of
// declaration, so they must not be reordered. Removing root at the end deletes everything the test
// wrote below it.
struct Fixture {
    QTemporaryDir root;
    QString project = root.filePath(QStringLiteral("alpha"));
    QString local = project + QStringLiteral("/.claude/settings.local.json");
    // Only the path is set here. The folder and its parent do not exist until remove() creates
    // them.
    QString backups = root.filePath(QStringLiteral("support/agent-rules-backup"));
    Fixture() { test::writeFile(local, settings); }
};

} // namespace

class AgentRuleRemovalTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removeKeepsABackupAndTheRest()
    {
        Fixture f;
        // The second rule is not in the list. It is passed over, as at least one of the named
        // rules is there.
        const AgentRights::RemovedRules removed = AgentRights::remove(
            {QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(absent)")}, f.local, f.backups, removedAt);
        QCOMPARE(removed.count, 2); // the rule stood twice
        // No hard link points to the file, so no other name keeps the old text.
        QCOMPARE(removed.otherNames, 0);
        QCOMPARE(test::readFile(f.local),
                 QByteArray(R"j({"zeta":1,"permissions":{"deny":["Read(.env)"],)j"
                            R"j("allow":["Bash(ls)","Edit(/etc/x)"]},"model":"x/y"})j"));

        const std::vector<AgentRights::Removal> listed = AgentRights::removals(f.backups);
        QCOMPARE(listed.size(), std::size_t(1));
        const AgentRights::Removal& record = listed.front();
        QCOMPARE(record.project, QStringLiteral("alpha"));
        QCOMPARE(record.path, f.local);
        // The record holds one entry for each item taken out, so a rule that stood twice is listed
        // twice.
        QCOMPARE(record.rules, (QStringList{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(rm -rf x)")}));
        QVERIFY(!record.undone);
        // The backup's name is made of the project, a UTC time with dashes in place of colons, and
        // eight hex digits: alpha-2026-05-04T10-00-00Z-0A1B2C3D.json would match.
        QVERIFY(
            QRegularExpression(QStringLiteral("^alpha-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\dZ-[0-9A-F]{8}\\.json$"))
                .match(record.backup)
                .hasMatch());
        QCOMPARE(test::readFile(f.backups + u'/' + record.backup), settings); // byte for byte
    }

    void backupsAreTheUsersAlone()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups, removedAt);
        // Settings can hold private details, so the folder is open to its owner only, and the
        // files in it can be read and written by the owner alone.
        QCOMPARE(modeOf(f.backups), 0700);
        const QStringList names = QDir(f.backups).entryList(QDir::Files);
        // One removal leaves two files: the backup and the record that describes it.
        QCOMPARE(names.size(), 2);
        for (const QString& name : names)
            QCOMPARE(modeOf(f.backups + u'/' + name), 0600);
    }

    // Only the list's items go, each with one comma; every other byte stays as written.
    void removalEditsOnlyTheList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("removed");
        const QStringList rm{QStringLiteral("Bash(rm -rf x)")};
        // The item goes together with one of its two commas, so its neighbours are again parted by
        // exactly one.
        QTest::newRow("middle, compact") << QByteArray(
            R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf x)","Edit(/etc/x)"]}})j")
                                         << rm
                                         << QByteArray(R"j({"permissions":{"allow":["Bash(ls)","Edit(/etc/x)"]}})j")
                                         << 1;
        // For the first item the comma and line break after it go, and the next item moves up into
        // its place with the same indentation. The CRLF line ends are kept.
        QTest::newRow("first, one a line, CRLF")
            << QByteArray("{\r\n  \"permissions\": {\r\n    \"allow\": [\r\n      \"Bash(rm -rf x)\",\r\n"
                          "      \"Bash(ls)\"\r\n    ]\r\n  }\r\n}\r\n")
            << rm
            << QByteArray(
                   "{\r\n  \"permissions\": {\r\n    \"allow\": [\r\n      \"Bash(ls)\"\r\n    ]\r\n  }\r\n}\r\n")
            << 1;
        // For the last item it is the comma before it that goes, since a comma left behind would
        // make the JSON invalid. The closing bracket stays on its own line.
        QTest::newRow("last, one a line")
            << QByteArray("{\n\t\"permissions\": {\"allow\": [\n\t\t\"Bash(ls)\",\n\t\t\"Bash(rm -rf x)\"\n\t]}\n}")
            << rm << QByteArray("{\n\t\"permissions\": {\"allow\": [\n\t\t\"Bash(ls)\"\n\t]}\n}") << 1;
        // When the list becomes empty, the spaces inside the brackets go as well.
        QTest::newRow("the only one") << QByteArray(R"j({"permissions": {"allow": [ "Bash(rm -rf x)" ], "deny": []}})j")
                                      << rm << QByteArray(R"j({"permissions": {"allow": [], "deny": []}})j") << 1;
        // Two neighbours are removed in one call, and a single comma and space must remain between
        // "a" and "b".
        QTest::newRow("twice side by side")
            << QByteArray(R"j({"permissions":{"allow":["a", "Bash(rm -rf x)", "Bash(rm -rf x)", "b"]}})j") << rm
            << QByteArray(R"j({"permissions":{"allow":["a", "b"]}})j") << 2;
        // With the first and the last item gone, the middle one must be left without a comma on
        // either side.
        QTest::newRow("all but the middle one")
            << QByteArray(R"j({"permissions":{"allow":["Bash(rm -rf x)", "b", "Bash(rm -rf x)"]}})j") << rm
            << QByteArray(R"j({"permissions":{"allow":["b"]}})j") << 2;
        // The last permissions object counts, and within it the last allow list. The earlier allow
        // list keeps its copy of the rule, so only one removal is counted.
        QTest::newRow("duplicate keys: the last takes effect, the first stays")
            << QByteArray(R"j({"model":"a","model":"b","permissions":{"deny":["Read(x)"]},)j"
                          R"j("permissions":{"allow":["Bash(rm -rf x)"],"allow":["Bash(ls)","Bash(rm -rf x)"]}})j")
            << rm
            << QByteArray(R"j({"model":"a","model":"b","permissions":{"deny":["Read(x)"]},)j"
                          R"j("permissions":{"allow":["Bash(rm -rf x)"],"allow":["Bash(ls)"]}})j")
            << 1;
        // A double cannot hold these digits, and rewriting the numbers would also change their
        // spelling. They survive only because the text around the list is never rewritten.
        QTest::newRow("numbers beyond a double")
            << QByteArray(R"j({"limit":123456789012345678901234567890,"ratio":1.0E+2,"tiny":-0.000000000000000000001,)j"
                          R"j("permissions":{"allow":["Bash(rm -rf x)"]}})j")
            << rm
            << QByteArray(R"j({"limit":123456789012345678901234567890,"ratio":1.0E+2,"tiny":-0.000000000000000000001,)j"
                          R"j("permissions":{"allow":[]}})j")
            << 1;
        QTest::newRow("quotes, backslashes and brackets inside strings")
            << QByteArray("{\"note\":\"a \\\"]\\\" and [\\\\\",\"permissions\":{\"allow\":[\"Bash(echo \\\"],[\\\")\","
                          "\"Bash(rm -rf x)\",\"Bash(say \\u0022hi\\u0022 \\\\ \\/)\"]}}")
            << QStringList{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(say \"hi\" \\ /)")}
            << QByteArray(
                   "{\"note\":\"a \\\"]\\\" and [\\\\\",\"permissions\":{\"allow\":[\"Bash(echo \\\"],[\\\")\"]}}")
            << 2;
        // The list is found by its path, permissions and then allow, not by its key alone.
        QTest::newRow("an allow list elsewhere is not the agent's")
            << QByteArray(R"j({"hooks":{"allow":["Bash(rm -rf x)"]},"permissions":{"allow":["Bash(rm -rf x)"]}})j")
            << rm << QByteArray(R"j({"hooks":{"allow":["Bash(rm -rf x)"]},"permissions":{"allow":[]}})j") << 1;
        // Only text items are compared with the rules. The object contains the same words but is
        // no rule, so it stays.
        QTest::newRow("items that are no rules stay")
            << QByteArray(R"j({"permissions":{"allow":["Bash(rm -rf x)", 7, {"x": "Bash(rm -rf x)"}, null]}})j") << rm
            << QByteArray(R"j({"permissions":{"allow":[7, {"x": "Bash(rm -rf x)"}, null]}})j") << 1;
        QTest::newRow("a byte-order mark and text beyond ASCII")
            << QByteArray("\xEF\xBB\xBF{\"name\":\"Gr\xC3\xBC\xC3\x9F\\u00e9\",\"permissions\":{\"allow\":"
                          "[\"Bash(rm -rf x)\",\"Bash(\xE2\x82\xAC)\"]}}")
            << rm
            << QByteArray("\xEF\xBB\xBF{\"name\":\"Gr\xC3\xBC\xC3\x9F\\u00e9\",\"permissions\":{\"allow\":"
                          "[\"Bash(\xE2\x82\xAC)\"]}}")
            << 1;
    }
    void removalEditsOnlyTheList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, rules);
        QFETCH(QByteArray, after);
        QFETCH(int, removed);
        Fixture f;
        test::writeFile(f.local, before);
        // remove() takes a set, so a rule named twice would be asked for once; each place where it
        // stands in the list is still removed.
        const AgentRights::RemovedRules done = AgentRights::remove(std::set<QString>(rules.begin(), rules.end()),
                                                                   f.local, f.backups, removedAt);
        QCOMPARE(done.count, removed);
        QCOMPARE(test::readFile(f.local), after);
        // The backup must equal the text before the edit down to the last byte, including line
        // ends and the byte-order mark.
        QCOMPARE(test::readFile(f.backups + u'/' + AgentRights::removals(f.backups).front().backup), before);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        // The reason is carried as an int, which QtTest can store in a column without registering
        // the enum.
        QTest::addColumn<int>("reason");
        // The content is valid and contains the rule. The file is refused for its name alone,
        // since only settings.local.json may be edited.
        QTest::newRow("shared settings") << QStringLiteral("p/.claude/settings.json") << settings
                                         << int(RemoveError::Reason::notLocal);
        QTest::newRow("not JSON") << QStringLiteral("p/.claude/settings.local.json") << QByteArray("{")
                                  << int(RemoveError::Reason::unreadable);
        QTest::newRow("not an object") << QStringLiteral("p/.claude/settings.local.json") << QByteArray("[]")
                                       << int(RemoveError::Reason::unreadable);
        // An empty content tells the test to write no file at all.
        QTest::newRow("missing") << QStringLiteral("q/.claude/settings.local.json") << QByteArray()
                                 << int(RemoveError::Reason::unreadable);
        // If none of the rules is in the list, the call fails with a reason of its own rather than
        // returning a count of zero.
        QTest::newRow("rule not there") << QStringLiteral("p/.claude/settings.local.json")
                                        << QByteArray(R"j({"permissions":{"allow":["Bash(ls)"]}})j")
                                        << int(RemoveError::Reason::unchanged);
        // Text that JSON readers differ on is not edited at all.
        const QString local = QStringLiteral("p/.claude/settings.local.json");
        const int unreadable = int(RemoveError::Reason::unreadable);
        QTest::newRow("a comment") << local
                                   << QByteArray("{\"permissions\":{\"allow\":[\"Bash(rm -rf x)\"]} // mine\n}")
                                   << unreadable;
        QTest::newRow("a trailing comma")
            << local << QByteArray(R"j({"permissions":{"allow":["Bash(rm -rf x)",]}})j") << unreadable;
        QTest::newRow("single quotes") << local << QByteArray(R"j({"permissions":{"allow":['Bash(rm -rf x)']}})j")
                                       << unreadable;
        // The bad byte lies outside the list, but the whole file has to be readable before any
        // part of it is edited.
        QTest::newRow("not UTF-8") << local
                                   << QByteArray("{\"n\":\"\xFF\",\"permissions\":{\"allow\":[\"Bash(rm -rf x)\"]}}")
                                   << unreadable;
        // The C++ escape puts a real tab into the string, which JSON allows only in escaped form.
        QTest::newRow("a control character in a string")
            << local << QByteArray("{\"permissions\":{\"allow\":[\"Bash(rm -rf x)\",\"a\tb\"]}}") << unreadable;
        // The first value would be fine on its own, but more text follows it.
        QTest::newRow("two values") << local << QByteArray(R"j({"permissions":{"allow":["Bash(rm -rf x)"]}} {})j")
                                    << unreadable;
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, reason);
        QTemporaryDir root;
        if (!content.isEmpty())
            test::writeFile(root.filePath(file), content);
        // The folder is not created here, so its absence at the end proves that the refusal came
        // before any backup was made.
        const QString backups = root.filePath(QStringLiteral("backups"));
        try {
            AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, root.filePath(file), backups, removedAt);
            // Reached only if nothing was thrown; QFAIL records the failure and leaves the test.
            QFAIL("the removal went through");
        } catch (const RemoveError& error) {
            QCOMPARE(int(error.reason()), reason);
        }
        QVERIFY(!QFileInfo::exists(backups)); // nothing kept, nothing written
        if (!content.isEmpty())
            QCOMPARE(test::readFile(root.filePath(file)), content);
    }

    void linkedSettingsAreRewrittenWhereTheyLie()
    {
        Fixture f;
        const QString real = f.root.filePath(QStringLiteral("real.json"));
        test::writeFile(real, settings);
        // Fixture has already written a file here, and QFile::link() does not replace an existing
        // one.
        QFile::remove(f.local);
        QVERIFY(QFile::link(real, f.local));
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups, removedAt);
        // Replacing the file at the link's own path would have turned the link into a plain file.
        // The edit has to go to the file it points to.
        QVERIFY(QFileInfo(f.local).isSymLink());
        QVERIFY(!allowIn(real).contains(QStringLiteral("Bash(ls)")));
    }

    void undoPutsBackOnlyWhatIsMissing()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(ls)"), QStringLiteral("Edit(/etc/x)")}, f.local, f.backups,
                            removedAt);
        // The user adds a rule and one of the removed ones again before undoing.
        QJsonObject doc = QJsonDocument::fromJson(test::readFile(f.local)).object();
        QJsonObject permissions = doc[u"permissions"_qs].toObject();
        // Bash(ls) is now the only removed rule still missing, as Edit(/etc/x) is back.
        permissions[u"allow"_qs] = QJsonArray{u"Bash(rm -rf x)"_qs, u"Bash(make)"_qs, u"Edit(/etc/x)"_qs};
        // Qt's JSON objects are values, so the changed copy has to be stored in the document
        // again.
        doc[u"permissions"_qs] = permissions;
        test::writeFile(f.local, QJsonDocument(doc).toJson());
        const AgentRights::Removal record = AgentRights::removals(f.backups).front();
        // The result counts the rules actually added, not the two that the record names.
        QCOMPARE(AgentRights::undo(record, f.backups), 1);
        // Restored rules go to the end of the list, not to their old position, and the user's own
        // Bash(make) stays.
        QCOMPARE(allowIn(f.local),
                 (QStringList{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(make)"),
                              QStringLiteral("Edit(/etc/x)"), QStringLiteral("Bash(ls)")}));
        QVERIFY(AgentRights::removals(f.backups).empty());
        // The record is no longer listed, but the copy held here can still be passed in. It finds
        // each of its rules present and adds none.
        QCOMPARE(AgentRights::undo(record, f.backups), 0); // undoing again adds nothing
    }

    void undoOfADeletedFileBringsTheWholeFileBack()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, f.local, f.backups, removedAt);
        // The folder goes along with the file, so the undo has to create it again.
        QDir(f.project + QStringLiteral("/.claude")).removeRecursively();
        // The count is 2 because the removed rule stood twice. The file comes back from the
        // backup, so the other settings return too, and the rule regains both its places.
        QCOMPARE(AgentRights::undo(AgentRights::removals(f.backups).front(), f.backups), 2);
        QCOMPARE(test::readFile(f.local), settings);
    }

    // The missing rules go to the list's end, spaced as its last item; nothing else changes.
    void undoEditsOnlyTheList_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QStringList>("rules");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("restored");
        const QStringList two{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Edit(/etc/x)")};
        // New items repeat the line break and the six spaces in front of the last item, so each
        // gets a line of its own with the same line end.
        QTest::newRow("one a line, CRLF")
            << QByteArray(
                   "{\r\n  \"permissions\": {\r\n    \"allow\": [\r\n      \"Bash(ls)\"\r\n    ]\r\n  }\r\n}\r\n")
            << two
            << QByteArray("{\r\n  \"permissions\": {\r\n    \"allow\": [\r\n      \"Bash(ls)\",\r\n"
                          "      \"Bash(rm -rf x)\",\r\n      \"Edit(/etc/x)\"\r\n    ]\r\n  }\r\n}\r\n")
            << 2;
        // The gap between the last two items, two spaces here, is used for the new ones.
        QTest::newRow("spaced as the last two")
            << QByteArray(R"j({"permissions":{"allow":["a",  "b"]}})j") << two
            << QByteArray(R"j({"permissions":{"allow":["a",  "b",  "Bash(rm -rf x)",  "Edit(/etc/x)"]}})j") << 2;
        // With no item to copy the spacing from, the new ones are parted by a comma and one space.
        QTest::newRow("an empty list") << QByteArray(R"j({"permissions":{"allow":[]}})j") << two
                                       << QByteArray(
                                              R"j({"permissions":{"allow":["Bash(rm -rf x)", "Edit(/etc/x)"]}})j")
                                       << 2;
        // Only the missing rule is added, without a space after the comma, as the single item
        // present has none in front of it. The long number is left untouched.
        QTest::newRow("one is back already")
            << QByteArray(R"j({"permissions":{"allow":["Edit(/etc/x)"]},"n":123456789012345678901234567890})j") << two
            << QByteArray(
                   R"j({"permissions":{"allow":["Edit(/etc/x)","Bash(rm -rf x)"]},"n":123456789012345678901234567890})j")
            << 1;
        // The missing list is added as the last key of permissions, and the deny list keeps its
        // place.
        QTest::newRow("no list")
            << QByteArray(R"j({"permissions":{"deny":["Read(x)"]}})j") << two
            << QByteArray(R"j({"permissions":{"deny":["Read(x)"],"allow":["Bash(rm -rf x)", "Edit(/etc/x)"]}})j") << 2;
        // The new key gets a line of its own, indented like the key before it, and the closing
        // brace stays where it was.
        QTest::newRow("no permissions") << QByteArray("{\n  \"model\": \"x\"\n}\n") << two
                                        << QByteArray("{\n  \"model\": \"x\",\n  \"permissions\": {\"allow\": "
                                                      "[\"Bash(rm -rf x)\", \"Edit(/etc/x)\"]}\n}\n")
                                        << 2;
        QTest::newRow("an empty object") << QByteArray("{}") << QStringList{QStringLiteral("Bash(ls)")}
                                         << QByteArray(R"j({"permissions": {"allow": ["Bash(ls)"]}})j") << 1;
        // Only the last list takes effect, so "a" in the first one does not count as present and
        // is added to the last.
        QTest::newRow("duplicate keys")
            << QByteArray(R"j({"permissions":{"allow":["a"]},"permissions":{"allow":["b"]}})j")
            << QStringList{QStringLiteral("a")}
            << QByteArray(R"j({"permissions":{"allow":["a"]},"permissions":{"allow":["b","a"]}})j") << 1;
        // The rule is escaped when it is written: the quotes, the backslash and the line feed
        // would otherwise break the JSON string.
        QTest::newRow("quotes, backslashes and a line feed")
            << QByteArray(R"j({"permissions":{"allow":[]}})j") << QStringList{QStringLiteral("Bash(echo \"a\\b\"\n)")}
            << QByteArray("{\"permissions\":{\"allow\":[\"Bash(echo \\\"a\\\\b\\\"\\n)\"]}}") << 1;
    }
    void undoEditsOnlyTheList()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, rules);
        QFETCH(QByteArray, after);
        QFETCH(int, restored);
        Fixture f;
        test::writeFile(f.local, before);
        // The record is made by hand without a removal, so b.json does not exist. While the
        // settings file is there, the undo works from the rules in the record alone.
        const AgentRights::Removal record{f.local, QStringLiteral("alpha"), rules, 1, QStringLiteral("b.json"), false};
        QCOMPARE(AgentRights::undo(record, f.backups), restored);
        QCOMPARE(test::readFile(f.local), after);
    }

    // Whatever is in the settings file's place and cannot be read as settings is left as it is,
    // and the removal stays to be undone.
    void undoRefusesWhatItCannotRead_data()
    {
        // The kinds are plain words that the test turns into something in the settings file's
        // place.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a folder") << QStringLiteral("folder");
        QTest::newRow("a link to nothing") << QStringLiteral("dangling link");
        // Files that are there and that even the root user cannot read as settings.
        QTest::newRow("a pipe") << QStringLiteral("pipe");
        // The padding is 4 << 20, or 4,194,304, bytes long; apart from its length the text is
        // valid settings.
        QTest::newRow("a file past the settings' size cap") << QStringLiteral("huge");
        QTest::newRow("text that is no longer JSON") << QStringLiteral("broken");
        // This is valid JSON, but there is no object to put an allow list into, and replacing the
        // list would lose what the user wrote.
        QTest::newRow("permissions that are a list") << QStringLiteral("list");
    }
    void undoRefusesWhatItCannotRead()
    {
        QFETCH(QString, kind);
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups, removedAt);
        // The removal above has to come first, since it creates the record to undo. Only then is
        // the path cleared for something else.
        QFile::remove(f.local);
        const QString nowhere = f.root.filePath(QStringLiteral("elsewhere/settings.json"));
        QByteArray text;
        // Three kinds put something other than a regular file in place and leave text empty. The
        // remaining three set text, and the file is written after the chain.
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(f.local));
        else if (kind == u"dangling link")
            QVERIFY(QFile::link(nowhere, f.local));
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(f.local).constData(), 0600), 0);
        else if (kind == u"huge")
            text = "{\"permissions\":{\"allow\":[]},\"pad\":\"" + QByteArray(4 << 20, 'x') + "\"}";
        else
            text = kind == u"broken" ? QByteArray(R"j({"permissions":{"allow":["Bash(rm)")j")
                                     : QByteArray(R"j({"permissions":["Bash(rm)"]})j");
        if (!text.isEmpty())
            test::writeFile(f.local, text);
        try {
            AgentRights::undo(AgentRights::removals(f.backups).front(), f.backups);
            QFAIL("the undo went through");
        } catch (const RemoveError& error) {
            QCOMPARE(error.reason(), RemoveError::Reason::unreadable);
        } catch (const std::exception& error) {
            // Any other exception means that the undo got past reading and failed on a later step,
            // so it is reported separately from a refusal.
            QFAIL(qPrintable(u"the undo tried to write: "_qs + QString::fromUtf8(error.what())));
        }
        QCOMPARE(AgentRights::removals(f.backups).size(), std::size_t(1));
        // These checks run for all kinds and expect a folder, a link or a pipe only where one was
        // set up, so they also notice if the undo put one thing in place of another.
        QCOMPARE(QFileInfo(f.local).isDir(), kind == u"folder");
        QCOMPARE(QFileInfo(f.local).symLinkTarget(), kind == u"dangling link" ? nowhere : QString());
        // Writing through the dangling link would have created its target.
        QVERIFY(!QFileInfo::exists(nowhere));
        struct stat place {};
        // lstat() looks at the entry itself and does not follow links. If it fails, the mode is 0,
        // which is no pipe.
        QCOMPARE(S_ISFIFO(::lstat(QFile::encodeName(f.local).constData(), &place) == 0 ? place.st_mode : 0),
                 kind == u"pipe");
        // Skipped for the pipe in particular, as reading it would wait for a writer.
        if (!text.isEmpty())
            QCOMPARE(test::readFile(f.local), text);
    }

    // The file is replaced by a new one; its other names keep the old text, and the result says so.
    void aHardLinkedFileKeepsTheRulesUnderItsOtherName()
    {
        Fixture f;
        const QString other = f.root.filePath(QStringLiteral("other.json"));
        // A hard link is a second name for the same file, unlike the symbolic link tested above.
        QCOMPARE(::link(QFile::encodeName(f.local).constData(), QFile::encodeName(other).constData()), 0);
        const AgentRights::RemovedRules done = AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups,
                                                                   removedAt);
        // One rule was removed, and one other name still leads to the old text.
        QCOMPARE(done, (AgentRights::RemovedRules{1, 1}));
        QCOMPARE(test::readFile(other), settings);
        QVERIFY(!allowIn(f.local).contains(QStringLiteral("Bash(ls)")));
    }

    void listingSkipsBrokenRecordsNewestFirst()
    {
        Fixture f;
        const QDateTime t = QDateTime::currentDateTimeUtc();
        // The three removals are made in the order of 20, 0 and 10 seconds ago, so neither the
        // order of writing nor its reverse matches the expected list. Sorting by the time passed
        // in does.
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups, t.addSecs(-20));
        AgentRights::remove({QStringLiteral("Edit(/etc/x)")}, f.local, f.backups, t);
        AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, f.local, f.backups, t.addSecs(-10));
        test::writeFile(f.backups + QStringLiteral("/broken.meta.json"), "{");
        // This one parses, unlike the file before it, but still does not make a usable record. Its
        // rule list is empty, so first() below would have nothing to return if it were listed.
        test::writeFile(f.backups + QStringLiteral("/short.meta.json"),
                        R"({"path":"p","project":"p","rules":[],"at":1,"backup":"b"})");
        QStringList order;
        for (const AgentRights::Removal& r : AgentRights::removals(f.backups))
            order.append(r.rules.first());
        QCOMPARE(order,
                 (QStringList{QStringLiteral("Edit(/etc/x)"), QStringLiteral("Bash(rm -rf x)"),
                              QStringLiteral("Bash(ls)")}));
    }
};

TAVRIN_TEST(AgentRuleRemovalTest)
#include "AgentRuleRemovalTest.moc"
