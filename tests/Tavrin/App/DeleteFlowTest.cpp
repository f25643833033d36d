#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/RunningApp.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "XScreen.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::RunningApp;

namespace {

QJsonObject deleteFlowRule(const QStringList& prefix, const QString& output, const QString& errorOutput = {})
{
    return {{u"prefix"_qs, QJsonArray::fromStringList(prefix)}, {u"stdout"_qs, output}, {u"stderr"_qs, errorOutput}};
}

// The account "me" holds atlas as a fork of up/atlas, three commits ahead, with no open pull
// request; the login may delete repositories.
void deleteFlowGitHub(const RunningApp& app)
{
    const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
    const QJsonObject atlas{{u"name"_qs, u"atlas"_qs},
                            {u"nameWithOwner"_qs, u"me/atlas"_qs},
                            {u"url"_qs, u"https://github.com/me/atlas"_qs},
                            {u"isFork"_qs, true},
                            {u"pushedAt"_qs, u"2026-12-01T10:00:00Z"_qs},
                            {u"pullRequests"_qs, none},
                            {u"issues"_qs, none}};
    const QJsonArray rules{
        deleteFlowRule({"api", "graphql", "--paginate", "-f", "owner=me"},
                       QString::fromUtf8(QJsonDocument(atlas).toJson(QJsonDocument::Compact)) + u'\n'),
        deleteFlowRule({"api", "repos/me/atlas", "--jq"}, u"true\tme\tup/atlas\tmain\tmain\n"_qs),
        deleteFlowRule({"api", "repos/up/atlas/compare/main...me:main"}, u"3\n"_qs),
        deleteFlowRule({"pr", "list", "-R", "up/atlas"}, u"0\n"_qs),
        deleteFlowRule({"auth", "status"}, QString(), u"  ✓ Token scopes: repo, delete_repo\n"_qs),
        deleteFlowRule({"repo", "delete"}, QString()),
    };
    test::writeFile(app.ghScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
}

// The argument lists of the fake gh's calls that start with `prefix`.
QList<QStringList> deleteFlowCalls(const RunningApp& app, const QStringList& prefix)
{
    QList<QStringList> found;
    for (const QByteArray& line : test::readFile(app.ghScript() + u"/calls.jsonl"_qs).split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList args;
        for (const QJsonValue& arg : QJsonDocument::fromJson(line).object().value(u"args"_qs).toArray())
            args << arg.toString();
        if (args.mid(0, prefix.size()) == prefix)
            found << args;
    }
    return found;
}

auto deleteFlowNode(const QString& role, const QString& label)
{
    return [role, label](const UITopologyNode& node) { return node.role == role && node.label == label; };
}

} // namespace

// Deleting a project that is the user's own fork on the real program: its confirmation names
// the fork's own commits and what the project holds outside its folder, deletes only after the
// exact name is typed, and deletes the fork on GitHub only while its box stays ticked.
class DeleteFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_display = std::make_unique<test::XvfbDisplay>(QSize(1600, 1000));
        QVERIFY(m_display->running());
        test::PrivateSessionBus::start();
    }

    void cleanup()
    {
        m_app.reset();
        for (const char* entry : {"Portfolio", "fake-claude", "fake-gh", ".config", ".local", ".cache"})
            QDir(test::homeDir() + u'/' + QString::fromLatin1(entry)).removeRecursively();
    }

    void deleteAProjectWithAndWithoutItsFork_data()
    {
        QTest::addColumn<bool>("withFork");
        QTest::newRow("box ticked: the fork is deleted on GitHub") << true;
        QTest::newRow("box unticked: the fork stays on GitHub") << false;
    }
    void deleteAProjectWithAndWithoutItsFork()
    {
        QFETCH(bool, withFork);
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        m_app = std::make_unique<RunningApp>(*m_display, options);
        test::GitRepo::existing(m_app->projectPath(u"atlas"_qs))
            .git({"remote", "add", "origin", "git@github.com:me/atlas.git"});
        // An app on a cloud service, which the confirmation names and offers to clear up first.
        test::writeFile(m_app->projectPath(u"atlas"_qs) + u"/fly.toml"_qs, "app = \"atlas-api\"\n");
        deleteFlowGitHub(*m_app);
        QVERIFY2(m_app->start(), qPrintable(m_app->error()));

        // The table loads the inventory (atlas is a fork), the fast pass reads the remote.
        QVERIFY(m_app->navigate(u"list"_qs).success);
        QVERIFY2(m_app->waitForState(
                     u"steering.atlas"_qs, [](const QString& v) { return v.contains(u"Fork"_qs); }, 20000),
                 qPrintable(m_app->lastState(u"steering.atlas"_qs)));
        QVERIFY(m_app->action(u"triage"_qs).success);
        QVERIFY2(m_app->waitForState(
                     u"project.atlas"_qs, [](const QString& v) { return v.contains(u"score=72 "_qs); }, 30000),
                 qPrintable(m_app->lastState(u"project.atlas"_qs)));
        QVERIFY(m_app->waitForState(u"scanning"_qs, [](const QString& v) { return v == u"false"_qs; }));

        // Asked through the command-line client, as a script would.
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"WIBBELT_BRIDGE_SOCKET"_qs, m_app->socketPath());
        client.setProcessEnvironment(environment);
        client.start(test::buildDir() + u"/HarniskRunApp/Bridge/tavrin-bridge"_qs,
                     {u"action"_qs, u"askDelete"_qs, u"project=atlas"_qs});
        QVERIFY(client.waitForFinished(30000));
        const QString printed = QString::fromUtf8(client.readAllStandardOutput());
        QVERIFY2(client.exitCode() == 0 && printed.contains(u"delete confirmation asked"_qs), qPrintable(printed));
        const auto button = m_app->waitForNode(deleteFlowNode(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs),
                                               20000);
        QVERIFY2(button, "no delete button naming the fork's three commits");
        QVERIFY(!button->enabled);
        const auto box = m_app->waitForNode(deleteFlowNode(u"checkbox"_qs, u"Also delete the GitHub fork me/atlas"_qs));
        QVERIFY(box);
        QCOMPARE(box->metadata.value(u"checked"_qs), u"true"_qs);
        QVERIFY(m_app->waitForNode(deleteFlowNode(u"button"_qs, u"Clear Up First"_qs)));
        QVERIFY(test::xscreen::save(test::xscreen::grab(), u"DeleteFlow-own-fork"_qs));
        if (!withFork) {
            QVERIFY(m_app->click(*box));
            QVERIFY(m_app->waitForNode([](const UITopologyNode& node) {
                return node.role == u"checkbox"_qs && node.metadata.value(u"checked"_qs) == u"false"_qs;
            }));
        }

        const auto field = m_app->waitForNode(deleteFlowNode(u"field"_qs, u"Project name to confirm"_qs));
        QVERIFY(field);
        QVERIFY(m_app->click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"atla"_qs}));
        QTest::qWait(500);
        QVERIFY(!m_app->waitForNode(deleteFlowNode(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs))->enabled);
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"s"_qs}));
        std::optional<UITopologyNode> ready;
        QTRY_VERIFY_WITH_TIMEOUT(
            (ready = m_app->waitForNode(deleteFlowNode(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs)))
                && ready->enabled,
            10000);
        QVERIFY(deleteFlowCalls(*m_app, {"repo", "delete"}).isEmpty());
        QVERIFY(m_app->click(*ready));

        QVERIFY2(m_app->waitForState(
                     u"projects"_qs, [](const QString& v) { return v == u"1"_qs; }, 30000),
                 qPrintable(m_app->lastState(u"projects"_qs) + u" "_qs + m_app->exitInfo()));
        QVERIFY(!QFileInfo::exists(m_app->projectPath(u"atlas"_qs)));
        QVERIFY(QFileInfo::exists(m_app->projectPath(u"beacon"_qs)));
        const auto deletes = deleteFlowCalls(*m_app, {"repo", "delete"});
        if (withFork)
            QCOMPARE(deletes, (QList<QStringList>{{"repo", "delete", "me/atlas", "--yes"}}));
        else
            QVERIFY2(deletes.isEmpty(), qPrintable(deletes.isEmpty() ? QString() : deletes.front().join(u' ')));
        QVERIFY2(m_app->running(), qPrintable(m_app->exitInfo()));
    }

private:
    std::unique_ptr<test::XvfbDisplay> m_display;
    std::unique_ptr<RunningApp> m_app;
};

TAVRIN_TEST(DeleteFlowTest)

#include "DeleteFlowTest.moc"
