#include "Tavrin/Hygiene/AgentRuleRemoval.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;
using AgentRights::RemoveError;

namespace {

const QByteArray settings =
    R"j({"zeta":1,"permissions":{"deny":["Read(.env)"],)j"
    R"j("allow":["Bash(ls)","Bash(rm -rf x)","Edit(/etc/x)","Bash(rm -rf x)"]},"model":"x/y"})j";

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
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

struct Fixture {
    QTemporaryDir root;
    QString project = root.filePath(QStringLiteral("alpha"));
    QString local = project + QStringLiteral("/.claude/settings.local.json");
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
        const int removed = AgentRights::remove({QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(absent)")},
                                                f.local, f.backups);
        QCOMPARE(removed, 2); // the rule stood twice
        QCOMPARE(allowIn(f.local), (QStringList{QStringLiteral("Bash(ls)"), QStringLiteral("Edit(/etc/x)")}));
        const QByteArray now = test::readFile(f.local);
        QVERIFY(now.endsWith("}\n") && !now.endsWith("\n\n"));
        QVERIFY(now.contains("\"deny\"") && now.contains("\"zeta\"") && now.contains("\"x/y\""));
        QVERIFY(now.indexOf("\"model\"") < now.indexOf("\"permissions\"")); // keys sorted

        const std::vector<AgentRights::Removal> listed = AgentRights::removals(f.backups);
        QCOMPARE(listed.size(), std::size_t(1));
        const AgentRights::Removal& record = listed.front();
        QCOMPARE(record.project, QStringLiteral("alpha"));
        QCOMPARE(record.path, f.local);
        QCOMPARE(record.rules, (QStringList{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(rm -rf x)")}));
        QVERIFY(!record.undone);
        QVERIFY(
            QRegularExpression(QStringLiteral("^alpha-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\dZ-[0-9A-F]{8}\\.json$"))
                .match(record.backup)
                .hasMatch());
        QCOMPARE(test::readFile(f.backups + u'/' + record.backup), settings); // byte for byte
    }

    void backupsAreTheUsersAlone()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups);
        QCOMPARE(modeOf(f.backups), 0700);
        const QStringList names = QDir(f.backups).entryList(QDir::Files);
        QCOMPARE(names.size(), 2);
        for (const QString& name : names)
            QCOMPARE(modeOf(f.backups + u'/' + name), 0600);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("reason");
        QTest::newRow("shared settings") << QStringLiteral("p/.claude/settings.json") << settings
                                         << int(RemoveError::Reason::notLocal);
        QTest::newRow("not JSON") << QStringLiteral("p/.claude/settings.local.json") << QByteArray("{")
                                  << int(RemoveError::Reason::unreadable);
        QTest::newRow("not an object") << QStringLiteral("p/.claude/settings.local.json") << QByteArray("[]")
                                       << int(RemoveError::Reason::unreadable);
        QTest::newRow("missing") << QStringLiteral("q/.claude/settings.local.json") << QByteArray()
                                 << int(RemoveError::Reason::unreadable);
        QTest::newRow("rule not there") << QStringLiteral("p/.claude/settings.local.json")
                                        << QByteArray(R"j({"permissions":{"allow":["Bash(ls)"]}})j")
                                        << int(RemoveError::Reason::unchanged);
    }
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(int, reason);
        QTemporaryDir root;
        if (!content.isEmpty())
            test::writeFile(root.filePath(file), content);
        const QString backups = root.filePath(QStringLiteral("backups"));
        try {
            AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, root.filePath(file), backups);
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
        QFile::remove(f.local);
        QVERIFY(QFile::link(real, f.local));
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups);
        QVERIFY(QFileInfo(f.local).isSymLink());
        QVERIFY(!allowIn(real).contains(QStringLiteral("Bash(ls)")));
    }

    void undoPutsBackOnlyWhatIsMissing()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(ls)"), QStringLiteral("Edit(/etc/x)")}, f.local, f.backups);
        // The user adds a rule and one of the removed ones again before undoing.
        QJsonObject doc = QJsonDocument::fromJson(test::readFile(f.local)).object();
        QJsonObject permissions = doc[u"permissions"_qs].toObject();
        permissions[u"allow"_qs] = QJsonArray{u"Bash(rm -rf x)"_qs, u"Bash(make)"_qs, u"Edit(/etc/x)"_qs};
        doc[u"permissions"_qs] = permissions;
        test::writeFile(f.local, QJsonDocument(doc).toJson());
        const AgentRights::Removal record = AgentRights::removals(f.backups).front();
        QCOMPARE(AgentRights::undo(record, f.backups), 1);
        QCOMPARE(allowIn(f.local),
                 (QStringList{QStringLiteral("Bash(rm -rf x)"), QStringLiteral("Bash(make)"),
                              QStringLiteral("Edit(/etc/x)"), QStringLiteral("Bash(ls)")}));
        QVERIFY(AgentRights::removals(f.backups).empty());
        QCOMPARE(AgentRights::undo(record, f.backups), 0); // undoing again adds nothing
    }

    void undoOfADeletedFileBringsTheWholeFileBack()
    {
        Fixture f;
        AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, f.local, f.backups);
        QDir(f.project + QStringLiteral("/.claude")).removeRecursively();
        QCOMPARE(AgentRights::undo(AgentRights::removals(f.backups).front(), f.backups), 2);
        QCOMPARE(test::readFile(f.local), settings);
    }

    void listingSkipsBrokenRecordsNewestFirst()
    {
        Fixture f;
        const QDateTime t = QDateTime::currentDateTimeUtc();
        AgentRights::remove({QStringLiteral("Bash(ls)")}, f.local, f.backups, t.addSecs(-20));
        AgentRights::remove({QStringLiteral("Edit(/etc/x)")}, f.local, f.backups, t);
        AgentRights::remove({QStringLiteral("Bash(rm -rf x)")}, f.local, f.backups, t.addSecs(-10));
        test::writeFile(f.backups + QStringLiteral("/broken.meta.json"), "{");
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
