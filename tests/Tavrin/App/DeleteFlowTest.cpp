/*
 * Drives the real program through deleting the project atlas, with gh and docker replaced by
 * scripted fakes, and checks both what the confirmation shows and what the delete then does. The
 * helpers build the JSON rules that the fake gh answers from: account listings, plus the facts
 * asked for just before a delete. Each test prepares an app, sets up the repository and the rules,
 * starts the program, waits for the inventory and the triage, then types the project name and
 * clicks. The rules and the remote must be in place before the start, because the inventory and
 * the passes read them. Both tests share one fixture, which is reset after each row.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/AppLog.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/screen/XScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The account "me" holds atlas as a fork of up/atlas, three commits ahead, with no open pull
// request; the login may delete repositories.
QJsonArray deleteFlowGitHub()
{
    // An empty connection, used for the pull requests and the issues alike, so the listing itself
    // reports nothing open.
    const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
    const QJsonObject atlas{{u"name"_qs, u"atlas"_qs},
                            {u"nameWithOwner"_qs, u"me/atlas"_qs},
                            {u"url"_qs, u"https://github.com/me/atlas"_qs},
                            {u"isFork"_qs, true},
                            {u"pushedAt"_qs, u"2026-12-01T10:00:00Z"_qs},
                            {u"pullRequests"_qs, none},
                            {u"issues"_qs, none}};
    // The answers fit together: the repository facts name up/atlas as the parent, the comparison
    // against it gives 3, and the pull request count is 0. Those make up the button label "Delete
    // — Fork with 3 Own Commits" that the test waits for, so a changed number here needs a changed
    // label there.
    return {
        BridgeFlowFixture::ghAnswer({"api", "graphql", "--paginate", "-f", "owner=me"},
                                    QString::fromUtf8(QJsonDocument(atlas).toJson(QJsonDocument::Compact)) + u'\n'),
        BridgeFlowFixture::ghAnswer({"api", "repos/me/atlas", "--jq"}, u"true\tme\tup/atlas\tmain\tmain\n"_qs),
        BridgeFlowFixture::ghAnswer({"api", "repos/up/atlas/compare/main...me:main"}, u"3\n"_qs),
        BridgeFlowFixture::ghAnswer({"pr", "list", "-R", "up/atlas"}, u"0\n"_qs),
        BridgeFlowFixture::ghAnswer({"auth", "status"}, QString(), u"  ✓ Token scopes: repo, delete_repo\n"_qs),
        BridgeFlowFixture::ghAnswer({"repo", "delete"}, QString()),
    };
}

// One repository of an inventory listing, as gh prints it.
QString deleteFlowNode(const QString& slug, bool fork)
{
    const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
    const QJsonObject node{{u"name"_qs, slug.section(u'/', 1)},
                           {u"nameWithOwner"_qs, slug},
                           {u"url"_qs, QString(u"https://github.com/"_qs + slug)},
                           {u"isFork"_qs, fork},
                           {u"pushedAt"_qs, u"2026-12-01T10:00:00Z"_qs},
                           {u"pullRequests"_qs, none},
                           {u"issues"_qs, none}};
    return QString::fromUtf8(QJsonDocument(node).toJson(QJsonDocument::Compact)) + u'\n';
}

// The owner is part of the matched arguments, so every account gets its own listing. An empty
// output with exit 0 is a listing that worked and found nothing; a non-zero exit is a listing that
// failed, and the two lead to different confirmations.
QJsonObject deleteFlowListing(const QString& owner, const QString& output, int exit = 0)
{
    QJsonObject rule = BridgeFlowFixture::ghAnswer({"api", "graphql", "--paginate", "-f", u"owner="_qs + owner}, output,
                                                   exit ? u"HTTP 502"_qs : QString());
    rule.insert(u"exit"_qs, exit);
    return rule;
}

// What GitHub says of my-org/atlas when asked before a delete: the user's own repository, or
// the organisation's fork of up/atlas with nothing ahead and no pull request open.
QJsonArray deleteFlowFacts(bool fork)
{
    // The fields are separated by tabs. A repository that is no fork leaves the third and the
    // fifth empty, since it has no parent: "false, my-org, nothing, main, nothing".
    return {BridgeFlowFixture::ghAnswer({"api", "repos/my-org/atlas", "--jq"},
                                        fork ? u"true\tmy-org\tup/atlas\tmain\tmain\n"_qs
                                             : u"false\tmy-org\t\tmain\t\n"_qs),
            BridgeFlowFixture::ghAnswer({"api", "repos/up/atlas/compare/main...my-org:main"}, u"0\n"_qs),
            BridgeFlowFixture::ghAnswer({"pr", "list", "-R", "up/atlas"}, u"0\n"_qs),
            BridgeFlowFixture::ghAnswer({"auth", "status"}, QString(), u"  ✓ Token scopes: repo, delete_repo\n"_qs),
            BridgeFlowFixture::ghAnswer({"repo", "delete"}, QString())};
}

QJsonArray deleteFlowRules(QJsonArray listings, const QJsonArray& facts)
{
    // Appended one by one, because appending the array itself would nest it as a single element
    // instead of adding its rules.
    for (const QJsonValue& rule : facts)
        listings.append(rule);
    return listings;
}

} // namespace

// Deleting a project that is the user's own fork on the real program: its confirmation names
// the fork's own commits and what the project holds outside its folder, deletes only after the
// exact name is typed, and deletes the fork on GitHub only while its box stays ticked.
class DeleteFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the tests and skips them all if it fails, so the rows can use
    // the fixture without checking it again.
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    // Runs after every data row, including one that stopped at a failed check, so the next row
    // does not start on the leftovers of this one.
    void cleanup() { m_flow->reset(); }

    // Without a GitHub name typed in, and GitHub not answering `gh api user`, the program takes the
    // account gh's status shows signed in at its first check and reads the inventory under it.
    void deleteAProjectWithAndWithoutItsFork_data()
    {
        QTest::addColumn<bool>("withFork");
        QTest::addColumn<bool>("nameFromGh");
        QTest::newRow("box ticked: the fork is deleted on GitHub") << true << false;
        QTest::newRow("box unticked: the fork stays on GitHub") << false << false;
        QTest::newRow("the name from gh's account record, box ticked") << true << true;
    }
    void deleteAProjectWithAndWithoutItsFork()
    {
        QFETCH(bool, withFork);
        QFETCH(bool, nameFromGh);
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        // In the row that takes the name from gh, the configuration gets no name, which leaves
        // gh's status as the source.
        if (!nameFromGh)
            options.configure = [](WibbeltConfig& config) { config.githubUsername = u"me"_qs; };
        RunningApp& app = m_flow->prepare(options);
        test::GitRepo::existing(app.projectPath(u"atlas"_qs))
            .git({"remote", "add", "origin", "git@github.com:me/atlas.git"});
        // An app on a cloud service, which the confirmation names and offers to clear up first.
        test::writeFile(app.projectPath(u"atlas"_qs) + u"/fly.toml"_qs, "app = \"atlas-api\"\n");
        // `gh api user` has no rule: it fails, as offline.
        QJsonArray rules;
        // Goes ahead of the shorter "auth status" rule from deleteFlowGitHub, whose two words also
        // begin this call.
        if (nameFromGh)
            rules.append(BridgeFlowFixture::ghAnswer(
                {"auth", "status", "--hostname", "github.com"},
                u"github.com\n  ✓ Logged in to github.com account me (keyring)\n  - Active account: true\n"_qs));
        for (const QJsonValue& rule : deleteFlowGitHub())
            rules.append(rule);
        m_flow->scriptGh(rules);
        QVERIFY2(app.start(), qPrintable(app.error()));

        // The table loads the inventory (atlas is a fork), the fast pass reads the remote.
        QVERIFY(app.navigate(u"list"_qs).success);
        // With the name from gh, the listing can start only after the status check has found the
        // account, hence 60 seconds instead of 20.
        QVERIFY2(app.waitForState(u"steering.atlas"_qs, test::valueHas(u"Fork"_qs), nameFromGh ? 60000 : 20000),
                 qPrintable(app.lastState(u"steering.atlas"_qs)));
        if (nameFromGh)
            QCOMPARE(m_flow->ghCalls({"auth", "status", "--hostname", "github.com"}).size(), 1);
        QVERIFY(app.action(u"triage"_qs).success);
        // The blank after 72 keeps a longer number such as 720 from matching.
        QVERIFY2(app.waitForState(u"project.atlas"_qs, test::valueHas(u"score=72 "_qs), 30000),
                 qPrintable(app.lastState(u"project.atlas"_qs)));
        // The scan has to be over before the delete is asked for, so that the confirmation rests
        // on finished results.
        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));

        // Asked through the command-line client, as a script would.
        const auto asked = m_flow->runClient({u"action"_qs, u"askDelete"_qs, u"project=atlas"_qs});
        QVERIFY2(asked.status == 0 && asked.printed.contains(u"delete confirmation asked"_qs),
                 qPrintable(asked.printed));
        const auto button = app.waitForNode(test::labelled(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs),
                                            20000);
        QVERIFY2(button, "no delete button naming the fork's three commits");
        // Nothing has been typed yet, so the button must be there but disabled.
        QVERIFY(!button->enabled);
        const auto box = app.waitForNode(test::labelled(u"checkbox"_qs, u"Also delete the GitHub fork me/atlas"_qs));
        QVERIFY(box);
        // The box starts ticked, so only the row that keeps the fork has to click it.
        QCOMPARE(box->metadata.value(u"checked"_qs), u"true"_qs);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Clear Up First"_qs)));
        // Taken before the box is touched, so the first two rows show the same state and share one
        // picture name.
        QVERIFY(test::xscreen::save(test::xscreen::grab(),
                                    nameFromGh ? u"DeleteFlow-own-fork-name-from-gh"_qs : u"DeleteFlow-own-fork"_qs));
        // Waits until the box shows as unticked before going on, so the delete cannot be confirmed
        // with the old choice.
        if (!withFork) {
            QVERIFY(app.click(*box));
            QVERIFY(app.waitForNode([](const UITopologyNode& node) {
                return node.role == u"checkbox"_qs && node.metadata.value(u"checked"_qs) == u"false"_qs;
            }));
        }

        const auto field = app.waitForNode(test::labelled(u"field"_qs, u"Project name to confirm"_qs));
        QVERIFY(field);
        // The click gives the field the keyboard focus; xdotool sends real key presses, which go
        // to whatever holds it.
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"atla"_qs}));
        // The field holds all four letters: the program has taken them.
        QVERIFY(app.waitForNode(test::labelled(u"field"_qs, u"atla"_qs)));
        // Means something only because the four letters have arrived: "atla" is the beginning of
        // "atlas", and a mere beginning must not unlock the button.
        QVERIFY(!app.waitForNode(test::labelled(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs))->enabled);
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"s"_qs}));
        std::optional<UITopologyNode> ready;
        // The node found is a copy taken at that moment, and its enabled flag does not change
        // later. Each try therefore fetches the button again.
        QTRY_VERIFY_WITH_TIMEOUT(
            (ready = app.waitForNode(test::labelled(u"button"_qs, u"Delete — Fork with 3 Own Commits"_qs)))
                && ready->enabled,
            10000);
        // Typing the full name only unlocks the button; no repository may be deleted before the
        // click.
        QVERIFY(m_flow->ghCalls({"repo", "delete"}).isEmpty());
        QVERIFY(app.click(*ready));

        // The app started with two repositories, atlas and beacon, so one project is left once
        // atlas is gone.
        QVERIFY2(app.waitForState(u"projects"_qs, test::valueIs(u"1"_qs), 30000),
                 qPrintable(app.lastState(u"projects"_qs) + u" "_qs + app.exitInfo()));
        QVERIFY(!QFileInfo::exists(app.projectPath(u"atlas"_qs)));
        QVERIFY(QFileInfo::exists(app.projectPath(u"beacon"_qs)));
        // The fork is deleted after the folder went to the Trash, which the count above can show first.
        if (withFork)
            QTRY_COMPARE_WITH_TIMEOUT(m_flow->ghCalls({"repo", "delete"}),
                                      (QList<QStringList>{{"repo", "delete", "me/atlas", "--yes"}}), 30000);
        const auto deletes = m_flow->ghCalls({"repo", "delete"});
        // front() needs a list that is not empty, so the message tests for that itself instead of
        // relying on the check having failed.
        if (!withFork)
            QVERIFY2(deletes.isEmpty(), qPrintable(deletes.isEmpty() ? QString() : deletes.front().join(u' ')));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

    // What the confirmation says is what the delete does, whatever GitHub's listing held when it
    // opened: the user is me-user with the organisation my-org, the project atlas runs a Compose
    // container; the fake gh and docker record what was deleted and removed.
    void deleteDoesWhatTheConfirmationSays_data()
    {
        QTest::addColumn<QString>("remote");
        QTest::addColumn<QJsonArray>("rules");
        QTest::addColumn<QString>("loaded"); // the log line after which the listing has landed
        QTest::addColumn<QString>("says"); // a line of the confirmation
        QTest::addColumn<QStringList>("deleted"); // repositories deleted on GitHub
        QTest::addColumn<bool>("saysDocker"); // "The Docker containers are removed too."
        QTest::addColumn<bool>("dockerRemoved");
        QTest::addColumn<QString>("logged"); // how the log tells the outcome
        // The confirmation for a repository that counts as the user's own. Rows where the listing
        // could not tell a fork expect it too, since the text can only rest on what was loaded.
        const QString goes =
            u"The folder goes to the Trash, then the GitHub repo gets deleted — this cannot be undone."_qs;
        const QString listed = u"GitHub inventory:"_qs;
        // A repository unrelated to atlas, so that the personal account has a listing but no match
        // in it.
        const QString notes = deleteFlowNode(u"me-user/notes"_qs, false);
        QTest::newRow("own") << "my-org/atlas"
                             << deleteFlowRules(
                                    {deleteFlowListing(u"me-user"_qs, notes),
                                     deleteFlowListing(u"my-org"_qs, deleteFlowNode(u"my-org/atlas"_qs, false))},
                                    deleteFlowFacts(false))
                             << listed << goes << QStringList{"my-org/atlas"} << true << true
                             << "deleted atlas: Folder in the Trash";
        // The listing already marks the fork, so the confirmation names it as one, and the facts
        // asked for later agree: it is deleted.
        QTest::newRow("fork by owner") << "my-org/atlas"
                                       << deleteFlowRules({deleteFlowListing(u"me-user"_qs, notes),
                                                           deleteFlowListing(u"my-org"_qs,
                                                                             deleteFlowNode(u"my-org/atlas"_qs, true))},
                                                          deleteFlowFacts(true))
                                       << listed << "Fork in your account: my-org/atlas" << QStringList{"my-org/atlas"}
                                       << true << true << "deleted atlas: Folder in the Trash";
        // The personal account holds a fork that is also called atlas, while the remote points to
        // my-org/atlas. The match has to go by owner and name: the confirmation must not speak of
        // a fork, and my-org/atlas is deleted, not me-user/atlas.
        QTest::newRow("fork only by name")
            << "my-org/atlas"
            << deleteFlowRules({deleteFlowListing(u"me-user"_qs, deleteFlowNode(u"me-user/atlas"_qs, true)),
                                deleteFlowListing(u"my-org"_qs, QString())},
                               deleteFlowFacts(false))
            << listed << goes << QStringList{"my-org/atlas"} << true << true << "deleted atlas: Folder in the Trash";
        // The remote belongs to neither configured account. The folder goes, but the repository
        // and the containers stay, and the confirmation leaves out the Docker sentence.
        QTest::newRow("foreign")
            << "someone/atlas" << deleteFlowRules({deleteFlowListing(u"me-user"_qs, notes)}, deleteFlowFacts(false))
            << listed << "The folder goes to the Trash. The GitHub repo stays — it is not yours (Not yours / forked)."
            << QStringList{} << false << false << "deleted atlas: Folder in the Trash";
        // Without the organisation's listing the confirmation takes the repository for the user's
        // own, but the facts asked for before the delete call it a fork. Nobody agreed to delete a
        // fork, so it stays on GitHub, while the folder and the containers go as announced.
        QTest::newRow("org listing failed")
            << "my-org/atlas"
            << deleteFlowRules({deleteFlowListing(u"me-user"_qs, notes), deleteFlowListing(u"my-org"_qs, {}, 1)},
                               deleteFlowFacts(true))
            << listed << goes << QStringList{} << true << true
            << "deleted atlas: Folder in the Trash · GitHub repo my-org/atlas stays: GitHub says it is a fork or not "
               "yours";
        // No rules at all, so every gh call fails and the row waits for the failure line instead
        // of the inventory line. The delete stops before it touches anything: folder and container
        // stay although the confirmation announced their removal.
        QTest::newRow("gh fails") << "my-org/atlas" << QJsonArray() << "repo list failed for my-org" << goes
                                  << QStringList{} << true << false << "delete atlas: Nothing deleted";
    }
    void deleteDoesWhatTheConfirmationSays()
    {
        QFETCH(QString, remote);
        QFETCH(QJsonArray, rules);
        QFETCH(QString, loaded);
        QFETCH(QString, says);
        QFETCH(QStringList, deleted);
        QFETCH(bool, saysDocker);
        QFETCH(bool, dockerRemoved);
        QFETCH(QString, logged);
        test::FakeDockerEngine docker;
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"beacon"_qs};
        options.configure = [](WibbeltConfig& config) {
            config.githubUsername = u"me-user"_qs;
            config.githubOrgs = {u"my-org"_qs};
        };
        options.environment.insert(u"FAKE_DOCKER_DIR"_qs, docker.stateFolder());
        // The folders with the fakes stand ahead of the system ones, which still supply the
        // ordinary tools.
        options.environment.insert(u"TAVRIN_TOOL_PATH"_qs,
                                   docker.toolFolder() + u':' + test::homeDir() + u"/fake-tools:/usr/bin:/bin"_qs);
        RunningApp& app = m_flow->prepare(options);
        const QString atlas = app.projectPath(u"atlas"_qs);
        test::GitRepo::existing(atlas).git(
            {"remote", "add", "origin", u"https://github.com/"_qs + remote + u".git"_qs});
        test::writeFile(atlas + u"/compose.yaml"_qs, "services: {}\n");
        docker.addComposeContainer(u"atlas-web-1"_qs, u"atlas"_qs, atlas);
        m_flow->scriptGh(rules);
        QVERIFY2(app.start(), qPrintable(app.error()));

        // The table loads the inventory; the fast pass reads the remote into the record.
        QVERIFY(app.navigate(u"list"_qs).success);
        // Waits on the log rather than on a project's state, because some rows have a listing that
        // fails or does not hold atlas. The confirmation must not open before that outcome is
        // known.
        QTRY_VERIFY2_WITH_TIMEOUT(test::appLogText().contains(loaded), qPrintable(test::appLogText()), 20000);
        QVERIFY(app.action(u"triage"_qs).success);
        QVERIFY2(app.waitForState(u"project.atlas"_qs, test::valueHas(u"score=72 "_qs), 30000),
                 qPrintable(app.lastState(u"project.atlas"_qs)));
        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));

        QVERIFY(app.action(u"askDelete"_qs, {{u"project"_qs, u"atlas"_qs}}).success);
        // Matches by the beginning of a text, so a line may go on after the expected words. The
        // inner lambda copies start because it is used after the outer call has returned.
        const auto line = [](const QString& start) {
            return [start](const UITopologyNode& node) {
                return node.role == u"text"_qs && node.label && node.label->startsWith(start);
            };
        };
        QVERIFY2(app.waitForNode(line(says), 20000), "the confirmation does not say it");
        // Checked after the expected line has appeared, so a missing Docker sentence is truly
        // absent and not just late.
        QCOMPARE(test::shows(app, line(u"The Docker containers are removed too."_qs)), saysDocker);
        const auto field = app.waitForNode(test::labelled(u"field"_qs, u"Project name to confirm"_qs));
        QVERIFY(field);
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"type"_qs, u"--delay"_qs, u"50"_qs, u"atlas"_qs}));
        std::optional<UITopologyNode> button;
        // The label is the same in every row, the fork included, as that one has no commits of its
        // own to name.
        QTRY_VERIFY_WITH_TIMEOUT((button = app.waitForNode(test::labelled(u"button"_qs, u"Delete Permanently"_qs)))
                                     && button->enabled,
                                 10000);
        QVERIFY(app.click(*button));

        // The log tells the outcome in every row, whereas the project count would not change when
        // nothing is deleted.
        QTRY_VERIFY2_WITH_TIMEOUT(test::appLogText().contains(logged), qPrintable(test::appLogText().right(2000)),
                                  30000);
        // Stays empty for rows that keep the repository, and the comparison then demands that no
        // delete was called. It also catches a second call or a wrong slug.
        QList<QStringList> expected;
        for (const QString& slug : deleted)
            expected << QStringList{"repo", "delete", slug, "--yes"};
        QCOMPARE(m_flow->ghCalls({"repo", "delete"}), expected);
        // The project's one container is the only one added, so an empty list means it was
        // removed.
        QCOMPARE(docker.containers().isEmpty(), dockerRemoved);
        // The folder may survive only in the row whose log says that nothing was deleted, so this
        // needs no column of its own.
        QCOMPARE(QFileInfo::exists(atlas), logged.contains(u"Nothing deleted"_qs));
        QVERIFY2(app.running(), qPrintable(app.exitInfo()));
    }

private:
    // Created in initTestCase and kept for all rows; the tests hold only a reference to the app
    // that prepare returns.
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(DeleteFlowTest)

#include "DeleteFlowTest.moc"
