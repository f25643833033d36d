/*
 * Checks how the configuration is read from the settings store, repaired and written back.
 * WibbeltConfig::load takes the document stored under one key and decodes it member by member: a
 * value that cannot be used falls back or is dropped while its neighbours stay. Saving over a
 * damaged document first puts a copy beside the settings file. Some tests go through the real
 * file, which is cleared before each run, while others decode text in memory and leave the file
 * alone.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/AccountName.h"
#include "common/Dates.h"
#include "common/Defaults.h"
#include "common/Json.h"
#include "common/WibbeltLogger.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <optional>

using namespace tavrin;

namespace {

// The configuration is one JSON value under this key of the settings file; the tests that look
// into the file or its copies go through the same key.
const QString key = QStringLiteral("wibbelt_config");
const QString folderA = QStringLiteral(
    R"({"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","path":"/Users/u/Dev","enabled":true})");
// Unlike folderA, this entry is switched off and fills both optional members, so the two can be
// told apart after a bad entry between them is dropped.
const QString folderB = QStringLiteral(
    R"({"id":"0B9F3C4D-1111-4222-8333-444455556666","path":"/Users/u/Old","enabled":false,"lastScanned":760000000.5,"advisorOff":true})");

// Puts the document in as a parsed value, past WibbeltConfig's own encoder, so that a test can
// store shapes that save() would not write.
void store(const QByteArray& document)
{
    QVERIFY(Defaults::standard().setValue(key, json::parseValue(document)));
}

// Decodes without touching the settings file and passes on the configuration alone; the list of
// dropped values that decode() also returns is left behind here.
WibbeltConfig decodeText(const QByteArray& document)
{
    return WibbeltConfig::decode(json::parseValue(document)).config;
}

// The copies lie in the settings file's own directory and carry its name plus ".unreadable-" and a
// varying end. The result holds bare file names, so a caller that wants to read one has to put the
// directory in front.
QStringList asideCopies()
{
    const QFileInfo file(Defaults::standard().filePath());
    return QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

// Every field away from its default, so that a round trip shows each one.
WibbeltConfig everyFieldChanged()
{
    // The quarter second shows whether fractions survive the trip. Several dates below are shifted
    // from this one by differing amounts, so that two fields swapped in reading or writing would
    // make the configurations unequal.
    const QDateTime t = dates::fromReferenceSeconds(760000000.25);
    WibbeltConfig c;
    c.watchedFolders = {WatchFolder::create("/a"), {QUuid::createUuid(), "/b", false, t, true}};
    c.scanIntervalHours = 6;
    c.lastScanDate = t;
    c.isEnabled = false;
    c.jcodeModel = "m1";
    c.maxNotificationsPerDay = 5;
    c.aiProvider = "codex";
    c.subscriptionFallback = true;
    c.openAIEndpoint = "http://127.0.0.1:1234/v1";
    c.openAIModel = "local";
    c.claudeModelFast = "haiku";
    c.claudeModelDeep = "sonnet";
    // An empty style is a value of its own and must not come back as the default text.
    c.workingStyle = "";
    c.nudgesEnabled = false;
    c.lastNudgeDate = t.addSecs(1);
    c.lastNudgedPath = "/a/p";
    c.nudgeSnoozedPaths = {{"/a/p", t.addDays(2)}};
    c.nudgeEngagement = {{"/a/p", -3}, {"/a/q", 2}};
    c.gemNotifiedOn = t.addSecs(2);
    c.gemNotifiedCount = 1;
    c.findReviewNotificationsEnabled = true;
    c.lastFindReviewDate = t.addSecs(3);
    c.githubUsername = "octo";
    c.githubOrgs = {"org-one", "OrgTwo"};
    c.maintenance.enabled = false;
    c.maintenance.budgetPerRun = 3;
    c.maintenance.lastMonthlyRun = t;
    c.maintenance.weeklyDigestText = "week";
    c.maintenance.starBaseline = {{"/a/p", 12}};
    c.maintenance.quarterlyAlerts = {"alert"};
    c.maxActiveProjects = 3;
    c.diskWatchEnabled = false;
    c.loadHintsEnabled = false;
    c.lastDiskAlertDate = t.addSecs(4);
    // False differs from the default here, which is no value at all; a reader that took false for
    // absent would fail the round trip.
    c.launchAtLogin = false;
    c.doormanDismissed = {"x|y"};
    c.claudeLimitAlertsSent = {"five_hour-90"};
    c.pauseSignalOnForecast = false;
    c.savedResets = {{QUuid::createUuid(), "Codex", t.addDays(5), t.addDays(1)}};
    // 768 is 0x300, that is 0x200 for shift plus 0x100 for command, in line with the signs in the
    // label.
    c.appHotKey = {31, 768, "⇧⌘O"};
    c.appHotKeyOn = false;
    c.vaultPath = "/vault";
    c.vaultWriteEnabled = true;
    c.remoteOrdersEnabled = false;
    c.assistantName = "Nox";
    c.userName = "Ada";
    c.deletedProjects = 4;
    // laterKey stands for a member the reader does not know; it must come through the round trip
    // with its nested value.
    c.mail = json::parseObject(
        R"({"enabled":true,"accounts":[{"konto":"0a1f","address":"me@example.com"}],"laterKey":{"kept":1}})");
    return c;
}

} // namespace

class WibbeltConfigTest : public QObject {
    Q_OBJECT
    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    // The redirection is held in an optional so that it starts before the first test and ends in
    // cleanupTestCase, not with the life of the test object.
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

    // Qt Test calls this before each test function and again for each data row. The whole
    // directory goes, not just the settings file, so that aside copies of an earlier row cannot be
    // counted in the next one.
    void init() { QDir(QFileInfo(Defaults::standard().filePath()).absolutePath()).removeRecursively(); }

    // The prompts call the user by the name set, else by the account's full name.
    void theUserIsNamedFromTheSettingsElseTheAccount_data()
    {
        QTest::addColumn<std::optional<QString>>("setting");
        QTest::addColumn<bool>("isAccount");
        // The spaces around the name are trimmed, and the inner one stays.
        QTest::newRow("named") << std::optional<QString>(u"  Ada Lovelace "_qs) << false;
        QTest::newRow("never named") << std::optional<QString>() << true;
        // A name of spaces alone counts as not set, just like a missing one.
        QTest::newRow("blank") << std::optional<QString>(u" "_qs) << true;
    }
    void theUserIsNamedFromTheSettingsElseTheAccount()
    {
        QFETCH(std::optional<QString>, setting);
        QFETCH(bool, isAccount);
        WibbeltConfig config;
        config.userName = setting;
        // The account's name depends on the machine, so the expected text is built from it at run
        // time. Where the account has no full name either, the prompts say "the user", and the
        // name is thus never empty.
        const QString account = accountName::fullName();
        QCOMPARE(config.userNameOrAccount(),
                 isAccount ? (account.isEmpty() ? u"the user"_qs : account) : u"Ada Lovelace"_qs);
        QVERIFY(!config.userNameOrAccount().isEmpty());
    }

    void theAccountsFullNameIsTheCommentsFirstField_data()
    {
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("name");
        QTest::newRow("full entry") << u"Ada Lovelace,Room 1,555,,"_qs << u"Ada Lovelace"_qs;
        QTest::newRow("name only") << u"Ada Lovelace"_qs << u"Ada Lovelace"_qs;
        // The first field is empty here, and the later ones must not step in for it.
        QTest::newRow("no name") << u",,,"_qs << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void theAccountsFullNameIsTheCommentsFirstField()
    {
        QFETCH(QString, comment);
        QFETCH(QString, name);
        QCOMPARE(accountName::fromComment(comment), name);
    }

    void defaultsWhenNothingStored()
    {
        const WibbeltConfig c = WibbeltConfig::load();
        QVERIFY(c == WibbeltConfig::defaultConfig());
        QVERIFY(c.watchedFolders.empty());
        QCOMPARE(c.scanIntervalHours, 24);
        QCOMPARE(c.jcodeModel, QString("deepseek-v4-flash"));
        QCOMPARE(c.aiProvider, QString("claude"));
        QCOMPARE(c.maxActiveProjects, 7);
        QVERIFY(!c.launchAtLogin.has_value());
        // 2304 is 0x900: 0x800 for option plus 0x100 for command.
        QCOMPARE(c.appHotKey, (AppHotKey{40, 2304, "⌥⌘K"}));
        QCOMPARE(c.assistantName, QString("Zorvan"));
        QVERIFY(c.maintenance == MaintenanceConfig::defaultConfig());
        QVERIFY(!c.mail.has_value());
        // The long texts are pinned by their length in UTF-8 bytes instead of being repeated here.
        // Whoever edits one of them has to adjust its number; an edit that keeps the length passes
        // unseen.
        QCOMPARE(c.workingStyle.toUtf8().size(), 381);
        QCOMPARE(WibbeltConfig::earlierWorkingStyle().toUtf8().size(), 399);
        QCOMPARE(c.reentryPromptTemplate.toUtf8().size(), 3022);
        QVERIFY(c.reentryPromptTemplate.contains("{{last_commit_message}}"));
    }

    void roundTripKeepsEveryField()
    {
        const WibbeltConfig original = everyFieldChanged();
        QVERIFY(original.save());
        const WibbeltConfig loaded = WibbeltConfig::load();
        QVERIFY(loaded == original);
        // Without this line the test would also pass if both sides had ended up as plain defaults.
        QVERIFY(!(loaded == WibbeltConfig::defaultConfig()));
        // A readable document is replaced without leaving a copy behind.
        QVERIFY(asideCopies().isEmpty());
    }

    // A stored file written by an earlier build, read and saved again, stays the same to the
    // byte but for the mark of its domain that every settings file now carries: the stored
    // format is what other builds and the MCP server read.
    void storedFileIsWrittenBackUnchanged_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("defaults") << QStringLiteral("config/defaults.json");
        QTest::newRow("every field, two mail accounts") << QStringLiteral("config/every-field.json");
        QTest::newRow("keys the mail block's reader does not know")
            << QStringLiteral("config/mail-block-unknown-keys.json");
    }

    void storedFileIsWrittenBackUnchanged()
    {
        QFETCH(QString, fixture);
        const QByteArray written = test::readFile(test::fixturePath(fixture));
        // The fixture is written straight to the file, past Defaults, so load() has to pick up
        // what is on disk now.
        test::writeFile(Defaults::standard().filePath(), written);
        QVERIFY(WibbeltConfig::load().save());
        QByteArray marked = written;
        // The domain mark is expected as a line of its own right after the fixture's first line,
        // indented by two spaces. The comparison is by bytes, so the order of keys, the spacing
        // and the way numbers are written count too.
        marked.insert(marked.indexOf('\n') + 1,
                      "  \"settingsDomain\": \"" + Defaults::standard().domain().toUtf8() + "\",\n");
        QCOMPARE(test::readFile(Defaults::standard().filePath()), marked);
        QVERIFY(asideCopies().isEmpty());
    }

    void absentOptionalsAreLeftOut()
    {
        const QJsonObject json = WibbeltConfig::defaultConfig().toJson();
        // Each of these fields has no value by default and must be missing from the document, not
        // written as null.
        for (const char* optional : {"lastScanDate", "lastNudgeDate", "lastNudgedPath", "gemNotifiedOn",
                                     "lastFindReviewDate", "lastDiskAlertDate", "launchAtLogin", "vaultPath"})
            QVERIFY2(!json.contains(QLatin1String(optional)), optional);
        // The total catches what the loop cannot: a new field, or an optional one not named above
        // that is suddenly written. Adding a member that is written by default means raising this
        // number.
        QCOMPARE(json.size(), 35);
    }

    // A file without a mail block means mail switched off; its save writes that block out and
    // leaves every other key as it was.
    void aMissingMailBlockIsSavedAsMailOff()
    {
        const QByteArray stored = test::readFile(test::fixturePath(u"config/no-mail-block.json"_qs));
        test::writeFile(Defaults::standard().filePath(), stored);
        QVERIFY(WibbeltConfig::load().save());
        QJsonObject expected = QJsonDocument::fromJson(stored).object();
        QJsonObject config = expected.value(u"wibbelt_config"_qs).toObject();
        // The value taken out above is a copy, so the changed block has to be put back into the
        // expected document below. Parsed objects are compared here, which leaves the layout of
        // the file out of the check.
        config.insert(u"mail"_qs,
                      QJsonDocument::fromJson(R"({"enabled":false,"accounts":[],"aiOffDomains":[]})").object());
        expected.insert(u"wibbelt_config"_qs, config);
        expected.insert(u"settingsDomain"_qs, Defaults::standard().domain());
        QCOMPARE(QJsonDocument::fromJson(test::readFile(Defaults::standard().filePath())).object(), expected);
    }

    // everyFieldChanged leaves the template at its default, so this is the round trip that carries
    // a text of the user's own. It looks at the stored value as well as at what load() returns.
    void storedTemplateIsReadBack()
    {
        WibbeltConfig c;
        c.reentryPromptTemplate = "my own {{project_path}}";
        QVERIFY(c.save());
        QCOMPARE(Defaults::standard().value(key).toObject().value("reentryPromptTemplate").toString(),
                 QString("my own {{project_path}}"));
        QCOMPARE(WibbeltConfig::load().reentryPromptTemplate, QString("my own {{project_path}}"));
    }

    void templateFallsBackOnlyWhenMissingOrEmpty_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("missing") << QByteArray(R"("isEnabled":true)") << true;
        QTest::newRow("empty") << QByteArray(R"("reentryPromptTemplate":"")") << true;
        QTest::newRow("not a text") << QByteArray(R"("reentryPromptTemplate":7)") << true;
        // A single space is not empty: unlike the blank user name, a blank template is left as it
        // is.
        QTest::newRow("blank is the user's") << QByteArray(R"("reentryPromptTemplate":" ")") << false;
    }
    void templateFallsBackOnlyWhenMissingOrEmpty()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, isDefault);
        const WibbeltConfig c = decodeText("{\"watchedFolders\":[" + folderA.toUtf8() + "]," + members + "}");
        // The folder beside the tested member must survive, which shows that a wrong type costs
        // that one member and not the whole document.
        QCOMPARE(c.watchedFolders.size(), size_t(1));
        QCOMPARE(c.reentryPromptTemplate == WibbeltConfig::defaultReentryPromptTemplate(), isDefault);
    }

    // Each row gives one member of the document, the field to look at and its expected value as
    // text. Old provider names are mapped, numbers out of range are raised, and a value of the
    // wrong type gives way to the field's default.
    void tolerantMembers_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kimi") << QByteArray(R"("aiProvider":"kimi")") << "aiProvider"
                              << "claude";
        QTest::newRow("kimi-acp") << QByteArray(R"("aiProvider":"kimi-acp")") << "aiProvider"
                                  << "claude";
        QTest::newRow("agent") << QByteArray(R"("aiProvider":"agent")") << "aiProvider"
                               << "jcode";
        QTest::newRow("ohmy-pi") << QByteArray(R"("aiProvider":"ohmy-pi")") << "aiProvider"
                                 << "openai";
        QTest::newRow("codex stays") << QByteArray(R"("aiProvider":"codex")") << "aiProvider"
                                     << "codex";
        // The mapping compares upper and lower case exactly: "kimi" becomes "claude", while "Kimi"
        // is kept like any unknown name.
        QTest::newRow("case stays") << QByteArray(R"("aiProvider":"Kimi")") << "aiProvider"
                                    << "Kimi";
        QTest::newRow("unknown stays") << QByteArray(R"("aiProvider":"zzz")") << "aiProvider"
                                       << "zzz";
        QTest::newRow("provider wrong type") << QByteArray(R"("aiProvider":3)") << "aiProvider"
                                             << "claude";
        // A whole number below 1 is raised to 1, so both 0 and -4 give 1. A number written as text
        // is not converted: "3" below gives the default 7.
        QTest::newRow("active zero") << QByteArray(R"("maxActiveProjects":0)") << "maxActiveProjects"
                                     << "1";
        QTest::newRow("active negative") << QByteArray(R"("maxActiveProjects":-4)") << "maxActiveProjects"
                                         << "1";
        QTest::newRow("active as text") << QByteArray(R"("maxActiveProjects":"3")") << "maxActiveProjects"
                                        << "7";
        // A fraction is neither rounded nor cut to 1; the whole value is given up for the default
        // of 24 hours.
        QTest::newRow("interval fraction") << QByteArray(R"("scanIntervalHours":1.5)") << "scanIntervalHours"
                                           << "24";
        // Names are trimmed, empty ones dropped, and duplicates found without regard to case,
        // where the first spelling wins: "  Acme " and "acme" leave one "Acme", and "Beta\n" loses
        // its line break.
        QTest::newRow("orgs cleaned") << QByteArray(R"("githubOrgs":["  Acme ","acme","","Beta\n"])") << "githubOrgs"
                                      << "Acme,Beta";
        QTest::newRow("orgs wrong type") << QByteArray(R"("githubOrgs":"Acme")") << "githubOrgs"
                                         << "";
        QTest::newRow("launch false stays") << QByteArray(R"("launchAtLogin":false)") << "launchAtLogin"
                                            << "false";
        QTest::newRow("launch as text") << QByteArray(R"("launchAtLogin":"yes")") << "launchAtLogin"
                                        << "absent";
        QTest::newRow("empty style kept") << QByteArray(R"("workingStyle":"")") << "workingStyle"
                                          << "";
        // The label is missing, and a partial hot key is not filled up from the defaults: key code
        // 1 and modifiers 2 go as well. The maintenance block below is treated the same way.
        QTest::newRow("hot key incomplete") << QByteArray(R"("appHotKey":{"keyCode":1,"modifiers":2})") << "appHotKey"
                                            << "⌥⌘K";
        QTest::newRow("maintenance incomplete") << QByteArray(R"("maintenance":{"enabled":false})") << "maintenance"
                                                << "default";
        QTest::newRow("mail not an object") << QByteArray(R"("mail":[1])") << "mail"
                                            << "absent";
    }
    void tolerantMembers()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const WibbeltConfig c = decodeText("{\"watchedFolders\":[" + folderA.toUtf8() + "]," + members + "}");
        QCOMPARE(c.watchedFolders.size(), size_t(1));
        // Each field is turned into text so that one column can hold the expectation. A row for a
        // new field needs a branch here: without one the text stays empty, and a row that expects
        // empty text would pass unchecked.
        QString actual;
        if (field == "aiProvider")
            actual = c.aiProvider;
        else if (field == "maxActiveProjects")
            actual = QString::number(c.maxActiveProjects);
        else if (field == "scanIntervalHours")
            actual = QString::number(c.scanIntervalHours);
        else if (field == "githubOrgs")
            actual = c.githubOrgs.join(',');
        else if (field == "launchAtLogin")
            actual = QLatin1String(c.launchAtLogin ? (*c.launchAtLogin ? "true" : "false") : "absent");
        else if (field == "workingStyle")
            actual = c.workingStyle;
        else if (field == "appHotKey")
            actual = c.appHotKey.label;
        else if (field == "maintenance")
            actual = QLatin1String(c.maintenance == MaintenanceConfig::defaultConfig() ? "default" : "stored");
        else if (field == "mail")
            actual = QLatin1String(c.mail ? "stored" : "absent");
        QCOMPARE(actual, expected);
    }

    void earlierGermanStyleIsReplaced()
    {
        // The list of folders is empty in this document, yet the style beside it is still read.
        const auto withStyle = [](const QString& style) {
            QJsonObject doc{{"watchedFolders", QJsonArray()}, {"workingStyle", style}};
            return WibbeltConfig::fromJson(doc).workingStyle;
        };
        QCOMPARE(withStyle(WibbeltConfig::earlierWorkingStyle()), WibbeltConfig::defaultWorkingStyle());
        // One changed number makes the text the user's own, and it must then stay. The earlier
        // text has to contain "60" for this: otherwise the replacement does nothing and the
        // default comes back.
        const QString changed = WibbeltConfig::earlierWorkingStyle().replace("60", "61");
        QCOMPARE(withStyle(changed), changed);
    }

    void onlyEmptyFolderListGivesDefaults()
    {
        // The document holds nothing but the empty list, so each other field takes its default.
        // The empty list itself does not throw away what stands beside it, as the saved resets
        // further down show.
        const WibbeltConfig c = decodeText(R"({"watchedFolders":[]})");
        QVERIFY(c == WibbeltConfig::defaultConfig());
    }

    // One bad watch folder used to turn the whole configuration into defaults, which the next
    // save wrote over for good. Now only that entry goes, and the stored document is kept aside.
    void badWatchFolderIsDroppedAlone_data()
    {
        QTest::addColumn<QString>("badEntry");
        QTest::newRow("without id") << QString(R"({"path":"/x","enabled":true})");
        QTest::newRow("without enabled") << QString(R"({"id":"11111111-2222-4333-8444-555555555555","path":"/x"})");
        QTest::newRow("malformed id") << QString(R"({"id":"not-a-uuid","path":"/x","enabled":true})");
        QTest::newRow("path wrong type") << QString(
            R"({"id":"11111111-2222-4333-8444-555555555555","path":7,"enabled":true})");
        // An entry that is a plain path has no members to read at all and is dropped like the
        // incomplete ones.
        QTest::newRow("not an object") << QString(R"("/x")");
    }
    void badWatchFolderIsDroppedAlone()
    {
        QFETCH(QString, badEntry);
        // The bad entry sits between two good ones, at index 1, which is the index the log line
        // must name. After the drop folderB moves up to that place, so the order is checked too.
        store(QStringLiteral(R"({"watchedFolders":[%1,%2,%3],"aiProvider":"codex","assistantName":"Nox",
                               "maxActiveProjects":4,"vaultPath":"/vault"})")
                  .arg(folderA, badEntry, folderB)
                  .toUtf8());
        const WibbeltConfig c = WibbeltConfig::load();
        QCOMPARE(c.watchedFolders.size(), size_t(2));
        QCOMPARE(c.watchedFolders[0].path, QString("/Users/u/Dev"));
        QCOMPARE(c.watchedFolders[1].path, QString("/Users/u/Old"));
        QCOMPARE(c.aiProvider, QString("codex"));
        QCOMPARE(c.assistantName, QString("Nox"));
        QCOMPARE(c.maxActiveProjects, 4);
        QCOMPARE(c.vaultPath, std::optional<QString>("/vault"));

        // The logger may still hold lines back, so they are flushed before the file is read.
        WibbeltLogger::flush();
        const QByteArray log = tavrin::test::readFile(WibbeltLogger::logFilePath());
        QVERIFY(log.contains("WARN tavrin.config: Configuration: dropped unreadable value watchedFolders[1]"));

        // The save keeps the damaged document aside, once, before replacing it.
        QVERIFY(asideCopies().isEmpty());
        // Loading alone leaves no copy; it is this first save, about to overwrite the damaged
        // document, that makes one.
        QVERIFY(c.save());
        const QStringList copies = asideCopies();
        QCOMPARE(copies.size(), 1);
        const QString copyPath = QFileInfo(Defaults::standard().filePath()).absolutePath() + "/" + copies.first();
        // The copy is a whole settings file, so the configuration is looked up under its key. It
        // must still list three folders, the bad one included.
        const QJsonObject kept = json::parseObject(tavrin::test::readFile(copyPath)).value(key).toObject();
        QCOMPARE(kept.value("watchedFolders").toArray().size(), 3);
        QVERIFY(WibbeltConfig::load() == c);
        // The stored document is readable by now, so a second save has nothing to keep aside and
        // the count stays at one.
        QVERIFY(c.save());
        QCOMPARE(asideCopies().size(), 1);
    }

    void unusableDocumentGivesDefaultsAndIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("copied");
        QTest::newRow("array") << QByteArray("[1,2]") << true;
        // This is valid JSON, namely a string, but the text inside it is not, so reading it as a
        // document in text form fails.
        QTest::newRow("text that is not JSON") << QByteArray("\"{broken\"") << true;
        QTest::newRow("folders not a list")
            << QByteArray(R"({"watchedFolders":{"a":1},"assistantName":"Nox"})") << true;
        // A missing list is not damage: the name is read and the save makes no copy. In the row
        // above the list has the wrong type, and there the name is kept too but the document is
        // copied.
        QTest::newRow("missing folders keeps the rest") << QByteArray(R"({"assistantName":"Nox"})") << false;
    }
    void unusableDocumentGivesDefaultsAndIsKeptAside()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, copied);
        store(stored);
        const WibbeltConfig c = WibbeltConfig::load();
        QVERIFY(c.watchedFolders.empty());
        // The two documents that name an assistant are still objects, and their other members must
        // be read. The array and the broken text offer nothing to read and give the defaults in
        // full.
        if (stored.contains("Nox"))
            QCOMPARE(c.assistantName, QString("Nox"));
        else
            QVERIFY(c == WibbeltConfig::defaultConfig());
        QVERIFY(c.save());
        QCOMPARE(asideCopies().size(), copied ? 1 : 0);
    }

    void jsonTextIsReadToo()
    {
        const QJsonObject document{{"watchedFolders", QJsonArray{json::parseObject(folderA.toUtf8())}},
                                   {"assistantName", "Nox"}};
        // Here the value under the key is a string that contains the document, not an object, and
        // load() has to parse that string first.
        QVERIFY(Defaults::standard().setValue(key, QString::fromUtf8(json::compact(document))));
        const WibbeltConfig c = WibbeltConfig::load();
        QCOMPARE(c.assistantName, QString("Nox"));
        QCOMPARE(c.watchedFolders.size(), size_t(1));
    }

    // The mail block is mail's to decode: the configuration holds it as read, its bad account too.
    void badSavedResetIsDroppedAloneAndTheMailBlockKeptAsRead()
    {
        // The first account has no address. It must still be there after decoding, since the block
        // is compared as a whole with what went in.
        const QByteArray mail = R"({"enabled":true,"accounts":[{"konto":"ab12"},{"konto":"cd34","address":"a@b.c"}]})";
        const WibbeltConfig c = decodeText(R"({"watchedFolders":[],
            "savedResets":[{"id":"11111111-2222-4333-8444-555555555555","tool":"Claude","expiresAt":800000000},
                           {"tool":"Codex","expiresAt":800000000}],
            "mail":)" + mail + "}");
        // The Codex entry has no id and is dropped, while the Claude entry before it stays.
        QCOMPARE(c.savedResets.size(), size_t(1));
        QCOMPARE(c.savedResets[0].tool, QString("Claude"));
        QCOMPARE(c.mail, std::optional(json::parseObject(mail)));
        // What was dropped once must not be written out again: decoding the encoded configuration
        // finds nothing left to drop, and the incomplete mail account is not reported either.
        const auto dropped = WibbeltConfig::decode(c.toJson()).dropped;
        QVERIFY(dropped.isEmpty());
    }
};

TAVRIN_TEST(WibbeltConfigTest)
#include "WibbeltConfigTest.moc"
