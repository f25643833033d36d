/*
 * Checks how repositories and their open work are read from GitHub through the `gh` tool, matched
 * with local projects and turned into texts and proposals. The helpers build JSON in the shape of
 * a GraphQL answer, which the tests either hand straight to GitHubInventory or let a FakeGh print
 * for an expected argument list. FakeGh also records its calls, so the tests can prove when `gh`
 * was not started at all. One rule runs through the tests: an answer that is missing or unreadable
 * stays "unknown" and is not taken for "nothing open".
 */
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/RemoteProposal.h"
#include "tests/support/FakeGh.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// Lets RepoOpenWork be used as a test column, whose values travel through Qt's meta-type system.
// The macro must stand at global scope, hence the qualified name ahead of the namespace.
Q_DECLARE_METATYPE(tavrin::RepoOpenWork)

using namespace tavrin;

namespace {

// Builds one connection. The total is given apart from the listed authors, so a total above the
// list length plays the part of entries beyond the first page, such as 25 with 20 listed.
QJsonObject authors(int total, const QList<QPair<QString, QString>>& typeAndLogin)
{
    QJsonArray nodes;
    for (const auto& [type, login] : typeAndLogin) {
        // The type "null" stands for an entry whose author is JSON null, which is how GitHub
        // reports a deleted account.
        if (type == "null") {
            nodes.append(QJsonObject{{"author", QJsonValue::Null}});
            continue;
        }
        QJsonObject author{{"__typename", type}};
        // An empty login leaves the key out altogether instead of sending an empty string.
        if (!login.isEmpty())
            author.insert("login", login);
        nodes.append(QJsonObject{{"author", author}});
    }
    return {{"totalCount", total}, {"nodes", nodes}};
}

// By default the repository is neither archived nor starred and has nothing open, so a test
// changes just the keys it is about, with insert() or remove().
QJsonObject repoNode(const QString& slug, const QJsonObject& pullRequests = authors(0, {}),
                     const QJsonObject& issues = authors(0, {}))
{
    return {{"name", slug.section('/', 1)},
            {"nameWithOwner", slug},
            {"url", QString("https://github.com/" + slug)},
            {"isPrivate", false},
            {"isFork", false},
            {"isArchived", false},
            {"pushedAt", "2026-01-10T08:00:00Z"},
            {"stargazerCount", 0},
            {"viewerHasStarred", false},
            {"pullRequests", pullRequests},
            {"issues", issues}};
}

// One GraphQL page of the listing query holding `nodes`.
QJsonObject page(const QJsonArray& nodes, bool more)
{
    // `more` tells the reader of the page whether another one follows. The cursor text is the same
    // on every page.
    const QJsonObject repositories{{"pageInfo", QJsonObject{{"hasNextPage", more}, {"endCursor", "c"}}},
                                   {"nodes", nodes}};
    return {{"data", QJsonObject{{"repositoryOwner", QJsonObject{{"repositories", repositories}}}}}};
}

QStringList listing(const QString& owner)
{
    return GitHubInventory::listingArguments(owner);
}

QStringList slugs(const std::vector<GitHubRepo>& repos)
{
    QStringList list;
    for (const GitHubRepo& repo : repos)
        list << repo.slug;
    return list;
}

// Sets only what matching and ordering need; all other fields keep their defaults until a test
// fills them.
GitHubRepo repo(const QString& slug)
{
    GitHubRepo made;
    made.slug = slug;
    made.name = slug.section('/', 1);
    return made;
}

} // namespace

class GitHubInventoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openWorkFromNode_data()
    {
        QTest::addColumn<QJsonObject>("node");
        QTest::addColumn<QString>("me");
        QTest::addColumn<QString>("work"); // "pr/others/unread/stars", "-" for none
        // Twenty is also the number of authors the listing query asks for per connection, so this
        // list is a full first page.
        const QList<QPair<QString, QString>> twentyPeople(20, {"User", "x"});
        // Pull requests that were not listed still count: of 25 in total 20 are listed, none by a
        // bot, which gives 25.
        QTest::newRow("pull requests beyond the first page") << repoNode("me/a", authors(25, twentyPeople)) << "me"
                                                             << "25/0/0/0";
        // Listed bots are taken off the total: 2 minus 2 leaves 0.
        QTest::newRow("only bot pull requests")
            << repoNode("me/a", authors(2, {{"Bot", "dependabot"}, {"Bot", "renovate"}})) << "me"
            << "0/0/0/0";
        QTest::newRow("pull request without author counts") << repoNode("me/a", authors(1, {{"null", ""}})) << "me"
                                                            << "1/0/0/0";
        // Of three issues, the one without an author and the one by "other" count. "ME" is the
        // user's own, because the login is trimmed and compared without regard to case.
        QTest::newRow("issues: deleted account counts, own in any case does not")
            << repoNode("me/a", authors(0, {}), authors(3, {{"null", ""}, {"User", "ME"}, {"User", "other"}}))
            << " me\n"
            << "0/2/0/0";
        // Of 30 issues 20 are listed, all by someone else. The other 10 have unknown authors and
        // are reported as unread, not guessed to be from others.
        QTest::newRow("issue beyond the first page is unread")
            << repoNode("me/a", authors(0, {}), authors(30, twentyPeople)) << "me"
            << "0/20/10/0";
        // Without a known login no issue can be recognised as the user's own, so even the one by
        // "me" counts.
        QTest::newRow("empty login: every issue with a login is from others")
            << repoNode("me/a", authors(0, {}), authors(1, {{"User", "me"}})) << ""
            << "0/1/0/0";
        // Three pull requests are listed, yet being archived overrides them and everything is
        // zero.
        QJsonObject archived = repoNode("me/a", authors(3, twentyPeople.mid(0, 3)));
        archived.insert("isArchived", true);
        QTest::newRow("archived holds nothing") << archived << "me"
                                                << "0/0/0/0";
        // One star in total, given by the user: 1 minus 1 leaves 0.
        QJsonObject starred = repoNode("me/a");
        starred.insert("stargazerCount", 1);
        starred.insert("viewerHasStarred", true);
        QTest::newRow("own star does not count") << starred << "me"
                                                 << "0/0/0/0";
        // A missing connection gives no result at all instead of zeros, so a partial answer cannot
        // look like a repository without open work.
        QJsonObject noIssues = repoNode("me/a");
        noIssues.remove("issues");
        QTest::newRow("no issue connection") << noIssues << "me"
                                             << "-";
        // Entries that are plain numbers are passed over when looking for bots, but the total of 2
        // still stands.
        QJsonObject badNodes = repoNode("me/a", QJsonObject{{"totalCount", 2}, {"nodes", QJsonArray{1, 2}}});
        QTest::newRow("nodes that are not objects") << badNodes << "me"
                                                    << "2/0/0/0";
    }
    void openWorkFromNode()
    {
        QFETCH(QJsonObject, node);
        QFETCH(QString, me);
        QFETCH(QString, work);
        const auto read = GitHubInventory::openWork(node, me);
        const QString printed = read ? QStringLiteral("%1/%2/%3/%4")
                                           .arg(read->pullRequests)
                                           .arg(read->issuesFromOthers)
                                           .arg(read->unreadIssues)
                                           .arg(read->stars)
                                     : QStringLiteral("-");
        QCOMPARE(printed, work);
    }

    void texts_data()
    {
        QTest::addColumn<RepoOpenWork>("work");
        QTest::addColumn<QStringList>("summary");
        QTest::addColumn<QString>("hold"); // "-": none
        // The four numbers are pull requests, issues from others, unread issues and stars. The
        // hold text joins the first three and leaves the stars out.
        QTest::newRow("singular forms") << RepoOpenWork{1, 1, 1, 1}
                                        << QStringList{"1 open pull request", "1 open issue from others",
                                                       "1 open issue not read", "1 star"}
                                        << "1 open pull request, 1 open issue from others, 1 open issue not read";
        // A count of zero gets no text, so the issues from others are missing from both results.
        QTest::newRow("plural forms") << RepoOpenWork{2, 0, 10, 12}
                                      << QStringList{"2 open pull requests", "10 open issues not read", "12 stars"}
                                      << "2 open pull requests, 10 open issues not read";
        QTest::newRow("stars alone never hold") << RepoOpenWork{0, 0, 0, 5} << QStringList{"5 stars"} << "-";
    }
    void texts()
    {
        QFETCH(RepoOpenWork, work);
        QFETCH(QStringList, summary);
        QFETCH(QString, hold);
        QCOMPARE(work.summary(), summary);
        QCOMPARE(RepoOpenWork::holdReason(work).value_or("-"), hold);
    }

    void holdReasonWithoutAnswer()
    {
        // No answer is a reason to hold too, unlike an answer full of zeros, which gives none.
        QCOMPARE(RepoOpenWork::holdReason(std::nullopt), std::optional<QString>("couldn’t ask GitHub what’s open"));
    }

    void parseSkipsWhatItCannotRead()
    {
        QJsonObject fractional = repoNode("Me/tool");
        // The fraction of a second makes this date unreadable. That costs the repository its date
        // but not its place in the list.
        fractional.insert("pushedAt", "2026-01-10T08:00:00.5Z");
        fractional.insert("stargazerCount", 7);
        // A string where a boolean belongs is read as false.
        fractional.insert("isFork", "yes");
        QJsonObject noSlug = repoNode("me/x");
        noSlug.remove("nameWithOwner");
        // The output has one JSON object per line. Between the good ones stand an empty line, text
        // that is no JSON, an array and an object without a slug, and each of these is skipped
        // without ending the read.
        const QString output = QString::fromUtf8(QJsonDocument(repoNode("me/a")).toJson(QJsonDocument::Compact))
            + "\n\nnot json\n[1]\n" + QString::fromUtf8(QJsonDocument(noSlug).toJson(QJsonDocument::Compact)) + "\n"
            + QString::fromUtf8(QJsonDocument(fractional).toJson(QJsonDocument::Compact));
        const auto repos = GitHubInventory::parse(output, "me");
        QCOMPARE(slugs(repos), (QStringList{"me/a", "Me/tool"}));
        QCOMPARE(repos[0].pushedAt, QDateTime(QDate(2026, 1, 10), QTime(8, 0), QTimeZone::utc()));
        QCOMPARE(repos[1].pushedAt, std::nullopt);
        // An unknown date counts as zero days, so a repository does not look abandoned just
        // because its date could not be read.
        QCOMPARE(repos[1].staleDays(QDateTime::currentDateTimeUtc()), 0);
        // The owner is cut from the slug with its case kept.
        QCOMPARE(repos[1].ownerLogin, QString("Me"));
        QCOMPARE(repos[1].stargazerCount, 7);
        QCOMPARE(repos[1].isFork, false);
        QCOMPARE(repos[1].openWork, (RepoOpenWork{0, 0, 0, 7}));
    }

    void matchAndRemoteOnly()
    {
        // Deliberately not in order, and with mixed case, so that the matching and the sorting
        // below have something to do.
        std::vector<GitHubRepo> inventory{repo("owner/repo"), repo("me/gamma"), repo("me/beta"), repo("org/Alpha"),
                                          repo("me/Notes")};
        // An SSH address of other case matches by slug; a name of other case matches by name.
        QCOMPARE(GitHubInventory::match("x", QString("git@github.com:Owner/Repo.git"), inventory)->slug,
                 QString("owner/repo"));
        QCOMPARE(GitHubInventory::match("NOTES", std::nullopt, inventory)->slug, QString("me/Notes"));
        // An address naming a repository missing from the inventory still matches by name.
        QCOMPARE(GitHubInventory::match("gamma", QString("https://github.com/me/gone"), inventory)->slug,
                 QString("me/gamma"));
        QCOMPARE(GitHubInventory::match("nothing", std::nullopt, inventory), std::nullopt);

        // The first project is named "x" and can match only through its address; the second has no
        // address and matches me/Notes by name.
        const std::vector<GitHubInventory::LocalProject> locals{{"x", QString("https://github.com/OWNER/REPO")},
                                                                {"notes", std::nullopt}};
        // The rest is ordered by name, not by slug: Alpha, beta, gamma. By slug, org/Alpha would
        // come last.
        QCOMPARE(slugs(GitHubInventory::remoteOnly(inventory, locals)),
                 (QStringList{"org/Alpha", "me/beta", "me/gamma"}));
        // No project has an address here, so names alone must cover the whole inventory.
        const std::vector<GitHubInventory::LocalProject> everyOne{{"repo", std::nullopt},
                                                                  {"gamma", std::nullopt},
                                                                  {"beta", std::nullopt},
                                                                  {"alpha", std::nullopt},
                                                                  {"notes", std::nullopt}};
        QVERIFY(GitHubInventory::remoteOnly(inventory, everyOne).empty());
    }

    void fetchReadsEveryPageOfEveryOwner()
    {
        test::FakeGh gh;
        // The listing for Anna spans two pages, and Anna/two can appear in the result only if the
        // second page is read.
        gh.addRule({{"args", QJsonArray::fromStringList(listing("Anna"))},
                    {"pages",
                     QJsonArray{page({repoNode("Anna/one"), repoNode("Org/shared")}, true),
                                page({repoNode("Anna/two")}, false)}}});
        // One owner that fails must not cost the others their repositories; Org comes after it and
        // is still listed.
        gh.answer(listing("Broken"), "", 1, "HTTP 404: Could not resolve to a User");
        // org/SHARED is the same repository as Org/shared from Anna's listing, since slugs are
        // compared without regard to case. The first one seen stays.
        gh.addRule({{"args", QJsonArray::fromStringList(listing("Org"))},
                    {"pages", QJsonArray{page({repoNode("org/SHARED"), repoNode("Org/three")}, false)}}});
        // The login is trimmed, "anna" repeats it in other case and the empty owner is dropped, so
        // five names come down to three calls.
        const auto repos = GitHubInventory::fetch("  Anna ", {"anna", "", "Broken", "Org"});
        QCOMPARE(slugs(repos), (QStringList{"Anna/one", "Org/shared", "Anna/two", "Org/three"}));
        // One call per owner, even for Anna with two pages, because `gh` follows the pages within
        // a single call.
        QCOMPARE(gh.calls(), (QList<QStringList>{listing("Anna"), listing("Broken"), listing("Org")}));
    }

    void remoteProposal()
    {
        // A fixed time keeps the number of days in the expected text the same on every run.
        const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), QTimeZone::utc());
        GitHubRepo fork = repo("me/old");
        fork.isFork = true;
        fork.pushedAt = now.addDays(-200);
        // One issue from others. This outweighs the fact that the fork has been idle for 200 days.
        fork.openWork = RepoOpenWork{0, 1, 0, 0};
        const auto held = SteeringEngine::remoteProposalOf(fork, now);
        QVERIFY(held);
        QCOMPARE(held->verdict, SteeringEngine::RemoteProposal::Verdict::Open);
        QCOMPARE(held->confidence, SteeringEngine::Confidence::Offen);
        QCOMPARE(held->reason, QString("1 open issue from others — your decision"));
        // Unknown open work also leaves the decision to the user, with a reason of its own.
        fork.openWork.reset();
        QCOMPARE(SteeringEngine::remoteProposalOf(fork, now)->reason,
                 QString("Couldn’t read what’s open on GitHub — your decision"));
        // All zeros is a real answer. Nothing holds the fork any longer, so the idle time leads to
        // the archive proposal.
        fork.openWork = RepoOpenWork{};
        QCOMPARE(SteeringEngine::remoteProposalOf(fork, now),
                 (SteeringEngine::RemoteProposal{SteeringEngine::RemoteProposal::Verdict::Archive,
                                                 SteeringEngine::Confidence::Klar,
                                                 QStringLiteral("Fork, no push for 200 days")}));
        // An archived repository needs no further proposal, although the fork and its age are
        // unchanged.
        fork.isArchived = true;
        QCOMPARE(SteeringEngine::remoteProposalOf(fork, now), std::nullopt);
    }

    void listingAsksForEveryPage()
    {
        // `--paginate` relies on the `$endCursor` variable and on `pageInfo` in the query; without
        // them `gh` could not ask for the next page. The `--jq` filter unwraps the nodes, which
        // gives the objects one by one as parse() reads them.
        QCOMPARE(
            GitHubInventory::listingArguments("Org"),
            (QStringList{"api", "graphql", "--paginate", "-f", "owner=Org", "-f",
                         "query=query($owner:String!,$endCursor:String){repositoryOwner(login:$owner){repositories("
                         "first:100,after:$endCursor,ownerAffiliations:OWNER){pageInfo{hasNextPage endCursor} "
                         "nodes{name nameWithOwner url isPrivate isFork isArchived pushedAt stargazerCount "
                         "viewerHasStarred pullRequests(states:OPEN,first:20){totalCount nodes{author{__typename "
                         "login}}} issues(states:OPEN,first:20){totalCount nodes{author{__typename login}}}}}}}",
                         "--jq", ".data.repositoryOwner.repositories.nodes[]"}));
    }

    void fetchWithoutOwnersOrGh()
    {
        test::FakeGh gh;
        // A login of blanks and no owners leave nobody to ask, so `gh` is not started.
        QVERIFY(GitHubInventory::fetch(" ", {}).empty());
        QVERIFY(gh.calls().isEmpty());
        // A missing `gh` gives an empty list instead of an error.
        gh.uninstall();
        QVERIFY(GitHubInventory::fetch("me", {}).empty());
    }

    void openWorkOfOneRepository_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("printed"); // "!": the call fails
        QTest::addColumn<bool>("asked");
        QTest::addColumn<std::optional<RepoOpenWork>>("work");
        const QString node = QString::fromUtf8(
            QJsonDocument(repoNode("me/tool", authors(1, {{"User", "x"}}))).toJson(QJsonDocument::Compact));
        QTest::newRow("answered") << "me/tool" << node << true << std::optional(RepoOpenWork{1, 0, 0, 0});
        // Slashes around the slug are ignored, so this asks for the same repository as the row
        // before.
        QTest::newRow("slashes around") << "/me/tool/" << node << true << std::optional(RepoOpenWork{1, 0, 0, 0});
        // The answer is ready, but a slug that is not exactly an owner and a name is turned down
        // before any call.
        QTest::newRow("three pieces") << "me/tool/x" << node << false << std::optional<RepoOpenWork>();
        QTest::newRow("one piece") << "tool" << node << false << std::optional<RepoOpenWork>();
        QTest::newRow("call fails") << "me/tool"
                                    << "!" << true << std::optional<RepoOpenWork>();
        // The call succeeds and prints valid JSON, but without an object there is nothing to read.
        QTest::newRow("not an object") << "me/tool"
                                       << "null" << true << std::optional<RepoOpenWork>();
    }
    void openWorkOfOneRepository()
    {
        QFETCH(QString, slug);
        QFETCH(QString, printed);
        QFETCH(bool, asked);
        QFETCH(std::optional<RepoOpenWork>, work);
        test::FakeGh gh;
        // The slug arrives split into two variables, owner and name. The rest of the arguments is
        // left open here and checked at the end.
        const QStringList prefix{"api", "graphql", "-f", "owner=me", "-f", "name=tool"};
        if (printed == "!")
            gh.answerPrefix(prefix, "", 1, "HTTP 502");
        else
            gh.answerPrefix(prefix, printed);
        QCOMPARE(GitHubInventory::openWork(slug, "me"), work);
        QCOMPARE(gh.callsStartingWith(prefix).size(), asked ? 1 : 0);
        // Guarded because first() needs at least one recorded call. mid(6) skips the six prefix
        // arguments, so what remains is the query, built from nodeFields(), and the filter.
        if (asked)
            QCOMPARE(gh.calls().first().mid(6),
                     (QStringList{"-f",
                                  "query=query($owner:String!,$name:String!){repository(owner:$owner,name:$name){"
                                      + GitHubInventory::nodeFields() + "}}",
                                  "--jq", ".data.repository"}));
    }
};

TAVRIN_TEST(GitHubInventoryTest)
#include "GitHubInventoryTest.moc"
