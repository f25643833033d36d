/*
 * Tests how ideas filed as GitHub issues become local callouts, first the pure steps and then the
 * whole sync. The pure steps parse the search answer, judge the author, drop known issues and turn
 * an issue into a Find. The sync tests run IdeaInboxStore against a fake gh, which holds the
 * search answers and records the calls, so they can check what was stored, what was commented and
 * which status line is left. Answers must be registered before syncIdeaInbox() is started, and
 * await() has to finish before results are read.
 */
#include "Tavrin/Doorman/IdeaInbox.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Doorman/IdeaInboxStore.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "tests/support/store/HandedCallouts.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/IoThreadPool.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FakeGh.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using IdeaInbox::Issue;

namespace {

// The search the inbox must send for one owner, written out: the fake gh answers only this line.
QStringList searchLine(const QString& owner)
{
    // A sync asks once per owner, so a test with the user anna and the organisation Org needs an
    // answer for both lines. A change in the order of arguments or in the list of fields breaks
    // the match.
    return {u"search"_qs,  u"issues"_qs,
            u"--label"_qs, u"brummholt-idee"_qs,
            u"--state"_qs, u"open"_qs,
            u"--owner"_qs, owner,
            u"--json"_qs,  u"number,title,body,url,repository,author,authorAssociation"_qs,
            u"--limit"_qs, u"100"_qs};
}

QJsonObject issueJson(qint64 number, const QString& slug, const QString& author, const QString& association,
                      const QString& title = QStringLiteral("An idea"))
{
    // Repository and author are nested objects, as gh prints them, so the parser has to reach one
    // level down for the slug and the login. The url is made from slug and number, which gives
    // every issue in a test its own address.
    return {{QStringLiteral("number"), number},
            {QStringLiteral("title"), title},
            {QStringLiteral("body"), QStringLiteral("body")},
            {QStringLiteral("url"), QStringLiteral("https://github.com/%1/issues/%2").arg(slug).arg(number)},
            {QStringLiteral("repository"), QJsonObject{{QStringLiteral("nameWithOwner"), slug}}},
            {QStringLiteral("author"), QJsonObject{{QStringLiteral("login"), author}}},
            {QStringLiteral("authorAssociation"), association}};
}

QString answer(const QJsonArray& issues)
{
    return QString::fromUtf8(QJsonDocument(issues).toJson(QJsonDocument::Compact));
}

Issue issue(const QString& slug, const QString& title = QStringLiteral("t"))
{
    // Number and url both say issue 1, so two of these differ by their slug. Body, login and
    // association stay empty for the test to fill in.
    return {1, title, {}, QStringLiteral("https://github.com/") + slug + QStringLiteral("/issues/1"), slug, {}, {}};
}

// A store on the local project "notes" (no GitHub address) with its own callout database, the
// user anna and the organisation Org, and the fake gh on the search path.
struct InboxFixture {
    test::StoreFixture fixture;
    test::FakeGh gh;
    // Not owned here. The store made by the fixture holds the inbox, so the pointer is good only
    // as long as the fixture lives.
    IdeaInboxStore* inbox = nullptr;
    QString notesPath;

    explicit InboxFixture(const QString& database = {})
    {
        notesPath = fixture.repositories(QStringLiteral("w"), {QStringLiteral("notes")}) + QStringLiteral("/notes");
        // Watches the folder above notes, so that notes itself is found as a project in it.
        fixture.watch(QFileInfo(notesPath).path());
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        // The inbox stores its ideas through this door, so the callout store has to be opened on
        // it before a sync runs.
        fixture.store().attachOnce<CalloutDoor>().open(&callouts);
        // A test may pass its own database path, for instance one that cannot be opened. Otherwise
        // the file lies in the fixture's own folder, and no test sees the callouts of another.
        callouts.installCallouts(
            std::make_shared<FindStore>(database.isEmpty() ? QDir(fixture.root()).filePath(QStringLiteral("finds.db"))
                                                           : database),
            [] { return QDateTime::currentDateTimeUtc(); });
        fixture.store().changeConfig([](WibbeltConfig& config) {
            config.githubUsername = QStringLiteral("anna");
            config.githubOrgs = {QStringLiteral("Org")};
        });
        inbox = &fixture.store().attach<IdeaInboxStore>();
        // Any comment call succeeds with empty output, whatever the issue, so tests need only
        // register their searches.
        gh.answerPrefix({QStringLiteral("issue"), QStringLiteral("comment")}, QString());
    }
    QStringList comments() const
    {
        QStringList urls;
        // A recorded call reads issue, comment, address and then the body, so index 2 is the
        // address of the issue commented on.
        for (const QStringList& call : gh.callsStartingWith({QStringLiteral("issue"), QStringLiteral("comment")}))
            urls.append(call.at(2));
        return urls;
    }
    QString status() { return fixture.store().state().statusLine(); }
};

} // namespace

class IdeaInboxTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseIdeaSearch_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("kept") << answer(
            {issueJson(3, QStringLiteral("o/r"), QStringLiteral("a"), QStringLiteral("OWNER"))})
                              << QStringList{QStringLiteral("https://github.com/o/r/issues/3")};
        // Four entries, one survivor. The first has no url, the second has the fraction 1.5 as its
        // number and the third has its number as text. The fourth has only a number and a url,
        // which is enough, so missing title, author or repository do not drop an issue.
        QTest::newRow("without url or with a fractional number") << QStringLiteral(
            R"([{"number":1},{"number":1.5,"url":"u"},{"number":"2","url":"v"},{"number":4,"url":"w"}])")
                                                                 << QStringList{QStringLiteral("w")};
        // A single object is not a search result, so it gives an empty list even though it has a
        // number and a url.
        QTest::newRow("not an array") << QStringLiteral(R"({"number":1,"url":"u"})") << QStringList{};
    }
    void parseIdeaSearch()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, urls);
        QStringList found;
        for (const Issue& parsed : IdeaInbox::parseIdeaSearch(json))
            found.append(parsed.url);
        QCOMPARE(found, urls);
    }

    void fieldsOfAnIssue()
    {
        const auto parsed = IdeaInbox::parseIdeaSearch(QStringLiteral(
            R"([{"number":7,"title":"  Idea \n","url":"u","repository":{"nameWithOwner":"o/r"},"author":{"login":"Bob"},"authorAssociation":"COLLABORATOR"}])"));
        // The title loses its surrounding blanks and line break, and the missing body becomes an
        // empty string. Login and association keep their case, so comparing without regard to case
        // is left to later steps.
        QCOMPARE(parsed,
                 (std::vector<Issue>{{7, QStringLiteral("Idea"), QString(), QStringLiteral("u"), QStringLiteral("o/r"),
                                      QStringLiteral("Bob"), QStringLiteral("COLLABORATOR")}}));
    }

    void trustedAuthor_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("association");
        QTest::addColumn<bool>("trusted");
        // The association is NONE here, so the login alone has to decide. The rows below use other
        // logins, so there the association decides.
        QTest::newRow("the user, any case") << QStringLiteral("ANNA") << QStringLiteral("NONE") << true;
        QTest::newRow("collaborator") << QStringLiteral("bob") << QStringLiteral("COLLABORATOR") << true;
        QTest::newRow("organisation member") << QStringLiteral("bob") << QStringLiteral("MEMBER") << true;
        QTest::newRow("owner") << QStringLiteral("org") << QStringLiteral("OWNER") << true;
        QTest::newRow("contributor") << QStringLiteral("eve") << QStringLiteral("CONTRIBUTOR") << false;
        QTest::newRow("stranger") << QStringLiteral("eve") << QStringLiteral("NONE") << false;
    }
    void trustedAuthor()
    {
        QFETCH(QString, login);
        QFETCH(QString, association);
        QFETCH(bool, trusted);
        Issue candidate = issue(QStringLiteral("o/r"));
        candidate.authorLogin = login;
        candidate.authorAssociation = association;
        // The configured name comes with blanks around it, so it has to be trimmed as well as
        // compared without regard to case before it can match ANNA.
        QCOMPARE(IdeaInbox::trustedAuthor(candidate, QStringLiteral(" anna ")), trusted);
    }

    void alreadyImportedIssuesAreNotNew()
    {
        Find known;
        // The stored value has blanks and a line break around the address. It still has to count
        // as the same issue, or the idea would be imported a second time.
        known.rawValue = QStringLiteral("  https://github.com/o/r/issues/1 \n");
        const std::vector<Issue> issues{issue(QStringLiteral("o/r")), issue(QStringLiteral("o/s"))};
        const auto fresh = IdeaInbox::newIdeaIssues(issues, {known});
        QCOMPARE(fresh.size(), 1U);
        QCOMPARE(fresh.front().repoSlug, QStringLiteral("o/s"));
    }

    void ideaFind_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("related");
        QTest::addColumn<QString>("findTitle");
        // The owner differs and the local project has no address, so only the repository part
        // "Notes" can match, regardless of case.
        QTest::newRow("by name, case ignored") << QStringLiteral("owner/Notes") << QStringLiteral("Sync")
                                               << QStringLiteral("notes") << QStringLiteral("Sync");
        // The local name "My Tool" has nothing in common with the slug. The match comes from the
        // remote address, whose slug Anna/Tool-Repo equals anna/tool-repo when case is ignored.
        QTest::newRow("by the address's slug") << QStringLiteral("anna/tool-repo") << QStringLiteral("x")
                                               << QStringLiteral("My Tool") << QStringLiteral("x");
        // With no local match the repository part of the slug names the related project, and it
        // also replaces the empty title.
        QTest::newRow("no local project, empty title")
            << QStringLiteral("anna/other") << QString() << QStringLiteral("other") << QStringLiteral("other");
    }
    void ideaFind()
    {
        QFETCH(QString, slug);
        QFETCH(QString, title);
        QFETCH(QString, related);
        QFETCH(QString, findTitle);
        const std::vector<IdeaInbox::LocalProject> locals{
            {QStringLiteral("notes"), std::nullopt},
            {QStringLiteral("My Tool"), QStringLiteral("git@github.com:Anna/Tool-Repo.git")}};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const Find find = IdeaInbox::ideaFind(issue(slug, title), locals, now);
        QCOMPARE(find.related, (std::vector<Find::Related>{{related, QStringLiteral("Idea for this repo")}}));
        QCOMPARE(find.title, std::optional<QString>(findTitle));
        QCOMPARE(find.source, QStringLiteral("github-issue"));
        QCOMPARE(find.kind, Find::Kind::GithubRepo);
        // The review time equals the time of import, so a new idea is due at once.
        QCOMPARE(find.reviewAt, std::optional<QDateTime>(now));
        // The address is kept as the raw value, which is what newIdeaIssues() compares on the next
        // sync to recognise the issue.
        QCOMPARE(find.rawValue, issue(slug).url);
        // These three stay open at this step. The sync fills them in before storing, as the next
        // test checks.
        QVERIFY(!find.project && !find.type && !find.assignedBy);
    }

    void syncImportsTrustedNewIssuesAndCommentsOnce_data()
    {
        QTest::addColumn<int>("trusted");
        QTest::addColumn<QString>("status");
        QTest::newRow("one") << 1 << QStringLiteral("📮 Added 1 new idea from GitHub");
        QTest::newRow("three") << 3 << QStringLiteral("📮 Added 3 new ideas from GitHub");
    }
    void syncImportsTrustedNewIssuesAndCommentsOnce()
    {
        QFETCH(int, trusted);
        QFETCH(QString, status);
        InboxFixture f;
        // An issue by an outsider leads the list, so with three of anna's own gh returns four and
        // only three may be stored and commented on.
        QJsonArray annas{issueJson(100, QStringLiteral("anna/notes"), QStringLiteral("eve"), QStringLiteral("NONE"))};
        for (int i = 1; i <= trusted; ++i)
            annas.append(issueJson(i, QStringLiteral("anna/notes"), QStringLiteral("anna"), QStringLiteral("OWNER")));
        f.gh.answer(searchLine(QStringLiteral("anna")), answer(annas));
        // The search for the second owner fails. The ideas found for anna must still be imported,
        // and the status line must still report them.
        f.gh.answer(searchLine(QStringLiteral("Org")), QString(), 1, QStringLiteral("HTTP 401"));
        f.fixture.await(f.inbox->syncIdeaInbox());
        QCOMPARE(f.status(), status);
        QVERIFY(!f.inbox->syncing());

        const std::vector<Find>& finds = f.fixture.store().attachOnce<CalloutStore>().finds();
        QCOMPARE(int(finds.size()), trusted);
        QStringList expectedComments;
        for (const Find& find : finds) {
            // The slug anna/notes matches the local project by name, so the find is assigned to
            // its path.
            QCOMPARE(find.project, std::optional<QString>(f.notesPath));
            QCOMPARE(find.assignedBy, std::optional(Find::Assignment::Du));
            QCOMPARE(find.type, std::optional(ZurufType::Idee));
            expectedComments.append(find.rawValue);
        }
        QStringList comments = f.comments();
        // The order of the comments is not part of the rule, so both lists are sorted before they
        // are compared.
        comments.sort();
        expectedComments.sort();
        QCOMPARE(comments, expectedComments);
        const QStringList firstComment =
            f.gh.callsStartingWith({QStringLiteral("issue"), QStringLiteral("comment")}).first();
        // What is left after issue, comment and the address is the text option and its value.
        QCOMPARE(firstComment.mid(3), (QStringList{QStringLiteral("--body"), QStringLiteral("🧌 Added to Tavrin.")}));

        // The next sync finds nothing new and comments on nothing.
        f.fixture.await(f.inbox->syncIdeaInbox());
        // The fake gh still gives the same answers, so the issues come back and have to be
        // recognised by their stored address. The number of comments stays at the first sync's
        // total.
        QCOMPARE(f.status(), QStringLiteral("📮 Idea inbox: nothing new"));
        QCOMPARE(f.comments().size(), trusted);
    }

    // The inbox stores through the read model, whoever keeps the callouts: the new idea as it
    // is, commented on, and the list read again once.
    void syncStoresThroughTheCalloutDoor()
    {
        test::StoreFixture fixture;
        test::FakeGh gh;
        gh.answerPrefix({QStringLiteral("issue"), QStringLiteral("comment")}, QString());
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = QStringLiteral("anna"); });
        test::HandedCallouts handed;
        // One object plays both parts: the read model gets the known callouts from it, and the
        // door stores new ones in it. No CalloutStore is attached, so the inbox cannot depend on
        // that class.
        ProjectReadModel::forOwners(fixture.store()).provide<CalloutInbox>(&handed);
        fixture.store().attachOnce<CalloutDoor>().open(&handed);
        IdeaInboxStore& inbox = fixture.store().attach<IdeaInboxStore>();
        gh.answer(
            searchLine(QStringLiteral("anna")),
            answer({issueJson(7, QStringLiteral("anna/atlas"), QStringLiteral("anna"), QStringLiteral("OWNER"))}));
        fixture.await(inbox.syncIdeaInbox());
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("📮 Added 1 new idea from GitHub"));
        QCOMPARE(handed.stored.size(), 1U);
        const QString url = QStringLiteral("https://github.com/anna/atlas/issues/7");
        QCOMPARE(handed.stored.front().rawValue, url);
        QCOMPARE(handed.stored.front().type, std::optional(ZurufType::Idee));
        QCOMPARE(handed.reloads, 1);
        QStringList comments;
        for (const QStringList& call : gh.callsStartingWith({QStringLiteral("issue"), QStringLiteral("comment")}))
            comments.append(call.at(2));
        QCOMPARE(comments, QStringList{url});
        // The callouts object was declared after the fixture and is destroyed before it, so read
        // model and door have to let go of it while it still exists.
        ProjectReadModel::forOwners(fixture.store()).provide<CalloutInbox>(nullptr);
        CalloutDoor::closeOn(fixture.store(), &handed);
    }

    void anIssueWhoseCalloutWasNotStoredIsNotCommented()
    {
        // The database path is a folder: nothing can be stored.
        QTemporaryDir folder;
        // Opening the database fails on a folder, while search and author check go through as
        // usual. The failure therefore shows up only when the idea is stored.
        InboxFixture f(folder.path());
        f.gh.answer(
            searchLine(QStringLiteral("anna")),
            answer({issueJson(1, QStringLiteral("anna/notes"), QStringLiteral("anna"), QStringLiteral("OWNER"))}));
        f.gh.answer(searchLine(QStringLiteral("Org")), answer({}));
        f.fixture.await(f.inbox->syncIdeaInbox());
        // The comment tells the author that the idea was added, so it may be sent only after
        // storing has worked. The status line counts the idea as not saved instead.
        QVERIFY(f.comments().isEmpty());
        QCOMPARE(f.status(), QStringLiteral("Added 0 new ideas from GitHub · ⚠️ 1 new idea not saved"));
    }

    void aGoingInboxEndsItsSearch()
    {
        InboxFixture f;
        // Keeps gh busy, so the search for the first owner is still running when the inbox is
        // destroyed.
        f.gh.addRule({{"sleep", 60}});
        // A separate inbox on the same store, owned by the test, because the fixture's own cannot
        // be destroyed on its own.
        auto inbox = std::make_unique<IdeaInboxStore>(f.fixture.store());
        QSignalSpy syncing(inbox.get(), &IdeaInboxStore::syncingChanged);
        inbox->syncIdeaInbox(); // runs on by itself
        // The signal has to come during the call itself, since no event loop has run in between.
        QCOMPARE(syncing.count(), 1);
        // Waits until gh has really been started. Destroying the inbox earlier would test a search
        // that had not begun.
        QTRY_COMPARE(f.gh.calls().size(), 1);
        inbox.reset();
        // The pool's active count back at zero shows that no worker is left on the search of an
        // inbox that is gone.
        QTRY_COMPARE_WITH_TIMEOUT(ioThreadPool().activeThreadCount(), 0, 10000);
        QCOMPARE(f.gh.calls().size(), 1); // no second owner is asked
    }

    void withoutAccountOrGhNothingIsAsked()
    {
        InboxFixture f;
        // The account is still configured here, so the missing program is what the sync has to
        // report.
        f.gh.uninstall();
        f.fixture.await(f.inbox->syncIdeaInbox());
        QCOMPARE(f.status(), QStringLiteral("⚠️ Idea inbox: gh CLI not found"));
        // A marker text, so that a sync which reports nothing can be told from one that writes a
        // status line.
        f.fixture.store().reportStatus(lcStore(), QStringLiteral("before"));
        f.fixture.store().changeConfig([](WibbeltConfig& config) {
            config.githubUsername.clear();
            config.githubOrgs.clear();
        });
        f.fixture.await(f.inbox->syncIdeaInbox());
        // gh is still missing, yet no warning replaces the marker. The check for an account
        // therefore comes first, and a user without one is not told about gh.
        QCOMPARE(f.status(), QStringLiteral("before"));
        QVERIFY(f.gh.calls().isEmpty());
    }
};

TAVRIN_TEST(IdeaInboxTest)
#include "IdeaInboxTest.moc"
