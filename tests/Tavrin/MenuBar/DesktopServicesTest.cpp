/*
 * Calls the exported desktop services over a private session bus, from a client connection of its
 * own, and checks the replies as a desktop would receive them. initTestCase() builds
 * DesktopServices on hooks that serve a fixed catalogue and record what is opened or searched,
 * then has the spotlight publish that catalogue into the index. The tests share this one instance;
 * call() carries their requests, and init() empties the two records before each test.
 */
#include "Tavrin/MenuBar/DesktopServices.h"
#include "Tavrin/MenuBar/KRunnerMatch.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestRegistry.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QtTest>

using namespace tavrin;

namespace {

// The id is the name behind "/p/", so "Other" becomes "/p/Other". The verdict is the same for
// every project, which leaves `decided` alone to choose between "Proposed: Park" and "Park" in the
// replies.
ProjectEntity served(const QString& name, bool decided)
{
    ProjectEntity made;
    made.id = QStringLiteral("/p/") + name;
    made.name = name;
    made.verdict = QStringLiteral("Park");
    made.decided = decided;
    made.reason = QStringLiteral("Quiet for months");
    return made;
}

// "My App" comes first because the hook for open decisions serves front(), and it is the one
// undecided project. "My App Two" shares its beginning, to test ranking and narrowing, while
// "Other" must stay out of those results.
const std::vector<ProjectEntity> servedCatalog{served("My App", false), served("Other", true),
                                               served("My App Two", true)};

} // namespace

// The search provider, the runner and the questions as another program on the bus calls them.
class DesktopServicesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DesktopServices> m_services;
    // Written by the hooks while a call is being answered; read by the tests after the reply is
    // there.
    QStringList m_opened;
    QStringList m_searched;

    // A call from a connection of its own, answered while the event loop runs.
    static QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& arguments)
    {
        // Connecting again under the same name hands back the existing connection, so all calls
        // share one client.
        QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
        QDBusMessage message = QDBusMessage::createMethodCall(DesktopServices::serviceName(), path, interface, method);
        message.setArguments(arguments);
        // The service lives in this same thread. BlockWithGui keeps the event loop running during
        // the wait; a plain Block would stop the service from answering, and the call would end in
        // its 5000 ms time-out.
        return client.call(message, QDBus::BlockWithGui, 5000);
    }
    static QDBusMessage gnome(const QString& method, const QVariantList& arguments)
    {
        return call(DesktopServices::searchProviderPath(), QStringLiteral("org.gnome.Shell.SearchProvider2"), method,
                    arguments);
    }
    static QDBusMessage krunner(const QString& method, const QVariantList& arguments)
    {
        return call(DesktopServices::runnerPath(), QStringLiteral("org.kde.krunner1"), method, arguments);
    }
    static QDBusMessage intents(const QString& method, const QVariantList& arguments)
    {
        return call(DesktopServices::intentsPath(), QStringLiteral("org.tavrin.Tavrin.Intents"), method, arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The bus has to be up before the services are exported and before the first client
        // connects.
        test::PrivateSessionBus::start();
        DesktopServices::Hooks hooks;
        // Hands out a copy of the catalogue on each call, so the services cannot change what later
        // tests expect.
        hooks.catalog = [] { return servedCatalog; };
        hooks.openDecisions = [] { return std::vector<ProjectEntity>{servedCatalog.front()}; };
        hooks.open = [this](const QString& id) { m_opened << id; };
        hooks.search = [this](const QString& words) { m_searched << words; };
        m_services = std::make_unique<DesktopServices>(std::move(hooks));
        // Exporting also claims the service name, to which call() addresses its messages; the next
        // line asks the bus for its owner.
        QVERIFY(m_services->exportOnSessionBus());
        QVERIFY(test::PrivateSessionBus::hasOwner(DesktopServices::serviceName()));
        // Published as the debounce would, with the clock past its wait.
        ProjectSpotlight& spotlight = m_services->spotlight();
        // schedule() runs on the clock as it stands, and only then is the clock set eleven seconds
        // ahead. Set first, it would give the wait and the check the same time, and nothing would
        // be due.
        spotlight.schedule();
        const auto later = std::chrono::steady_clock::now() + std::chrono::seconds(11);
        spotlight.setClock([later] { return later; });
        spotlight.runIfDue();
        // No event loop runs in between, so runIfDue() must have filled the index by the time it
        // returns. The searches below depend on these three entries.
        QCOMPARE(m_services->index().items().size(), servedCatalog.size());
    }
    // The hooks write into this object's lists. Left to the destructor, the services would outlive
    // those lists, since members are destroyed in reverse order of declaration.
    void cleanupTestCase() { m_services.reset(); }
    void init()
    {
        m_opened.clear();
        m_searched.clear();
    }

    void gnomeFindsTheProjectByName()
    {
        // The term has neither the space nor the capitals of "My App", so names are compared with
        // both set aside.
        const QDBusMessage found = gnome("GetInitialResultSet", {QStringList{"myapp"}});
        QCOMPARE(found.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(found.arguments().at(0).toStringList(), QStringList({"/p/My App", "/p/My App Two"}));

        // The id in the middle is unknown and is left out of the reply without an error. Two
        // entries remain, and read[1] is therefore "Other", the third id asked for.
        const QDBusMessage metas = gnome("GetResultMetas", {QStringList{"/p/My App", "/p/gone", "/p/Other"}});
        QCOMPARE(metas.type(), QDBusMessage::ReplyMessage);
        // A list of maps arrives still marshalled as a QDBusArgument and has to be streamed into
        // its C++ type.
        const QDBusArgument list = metas.arguments().at(0).value<QDBusArgument>();
        QList<QVariantMap> read;
        list >> read;
        QCOMPARE(read.size(), 2);
        QCOMPARE(read[0].value("id").toString(), QStringLiteral("/p/My App"));
        QCOMPARE(read[0].value("name").toString(), QStringLiteral("My App"));
        QCOMPARE(read[0].value("description").toString(), QStringLiteral("Proposed: Park"));
        QCOMPARE(read[1].value("description").toString(), QStringLiteral("Park"));
    }

    void gnomeNarrowsTheLastAnswer()
    {
        // "/p/My App" matches both words too, but was not in the earlier result, so it must not
        // come back. "/p/Other" was in it and drops out for not matching.
        const QDBusMessage narrowed = gnome("GetSubsearchResultSet",
                                            {QStringList{"/p/My App Two", "/p/Other"}, QStringList{"my", "app"}});
        QCOMPARE(narrowed.arguments().at(0).toStringList(), QStringList({"/p/My App Two"}));
        // A term without a letter or digit finds nothing, rather than everything.
        QCOMPARE(gnome("GetInitialResultSet", {QStringList{"-"}}).arguments().at(0).toStringList(), QStringList());
    }

    void gnomeOpensAProjectOrTheSearch()
    {
        // The 0u is the timestamp; it must be unsigned, because D-Bus matches the method by its
        // argument types.
        QCOMPARE(gnome("ActivateResult", {"/p/Other", QStringList{"other"}, 0u}).type(), QDBusMessage::ReplyMessage);
        gnome("ActivateResult", {"/p/unknown", QStringList{"x"}, 0u});
        // One entry after two activations: the unknown id never reached the open hook.
        QCOMPARE(m_opened, QStringList({"/p/Other"}));
        gnome("LaunchSearch", {QStringList{"my", "app"}, 0u});
        QCOMPARE(m_searched, QStringList({"my app"}));
    }

    void krunnerMatchesAndRuns()
    {
        // Both the struct and its list must be known to QtDBus before the reply can be streamed
        // into them.
        qDBusRegisterMetaType<KRunnerMatch>();
        qDBusRegisterMetaType<QList<KRunnerMatch>>();
        const QDBusMessage matched = krunner("Match", {"my app"});
        QCOMPARE(matched.type(), QDBusMessage::ReplyMessage);
        // The runner's caller relies on this exact layout, so a field added to KRunnerMatch or
        // moved within it shows up here.
        QCOMPARE(matched.signature(), QStringLiteral("a(sssida{sv})"));
        QList<KRunnerMatch> matches;
        matched.arguments().at(0).value<QDBusArgument>() >> matches;
        QCOMPARE(matches.size(), 2);
        QCOMPARE(matches[0].id, QStringLiteral("/p/My App"));
        // "my app" is the whole of the first name apart from case, hence an exact match. It is
        // only the beginning of "My App Two", which ranks as possible and with a lower relevance.
        QCOMPARE(matches[0].type, KRunnerMatch::exactMatch);
        QCOMPARE(matches[1].type, KRunnerMatch::possibleMatch);
        QVERIFY(matches[0].relevance > matches[1].relevance);
        QCOMPARE(matches[0].properties.value("subtext").toString(), QStringLiteral("Proposed: Park"));
        // The signature is fixed by the type and not by the content, so it can be checked without
        // reading an action.
        QCOMPARE(krunner("Actions", {}).signature(), QStringLiteral("a(sss)"));
        // The second argument is the id of an action; empty asks for the match itself to be run.
        krunner("Run", {"/p/My App Two", ""});
        QCOMPARE(m_opened, QStringList({"/p/My App Two"}));
    }

    void intentsAnswerWithSentences()
    {
        // Both "My App" and "My App Two" fit this name, and the answer has to settle on the closer
        // one. The full stop after the stored reason is added by the sentence.
        const QDBusMessage status = intents("ProjectStatus", {"myapp"});
        QCOMPARE(status.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(status.arguments().at(0).toString(),
                 QStringLiteral("My App: Tavrin proposes Park, not decided yet. Quiet for months."));
        const QDBusMessage unknown = intents("ProjectStatus", {"nothing like it"});
        // A failed lookup is a D-Bus error with a name and a readable sentence, so a caller can
        // tell it from an answer without parsing text.
        QCOMPARE(unknown.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(unknown.errorName(), IntentService::noSuchProject);
        QCOMPARE(unknown.errorMessage(), QStringLiteral("No project matches “nothing like it”."));
        QCOMPARE(intents("OpenDecisions", {}).arguments().at(0).toString(),
                 QStringLiteral("1 project waits for your decision: My App."));
    }
};

TAVRIN_TEST(DesktopServicesTest)
#include "DesktopServicesTest.moc"
