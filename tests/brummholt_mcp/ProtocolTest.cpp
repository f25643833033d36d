// Request lines against the built server, answers compared as JSON (member order is free;
// every text is compared exactly).

#include "tests/brummholt_mcp/ServerProcess.h"

#include "portfolio-library/Portfolio.h"

#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/portfolio/PortfolioFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace tavrin;

namespace {

// Goes to the server as `--domain` and into the name of the goals file that initTestCase writes.
// Both uses have to agree, or the goal of alpha would not turn up in the “project detail” answer.
const QString domain = QStringLiteral("org.example.McpTest");

// Compact output keeps the request on one line, which the line-based exchange needs: an indented
// document would reach the server as several broken requests. The closing newline is left to the
// caller, who can so join several calls into one input.
QByteArray toolCall(int id, const QString& name, const QJsonObject& arguments)
{
    return QJsonDocument(QJsonObject{{"jsonrpc", "2.0"},
                                     {"id", id},
                                     {"method", "tools/call"},
                                     {"params", QJsonObject{{"name", name}, {"arguments", arguments}}}})
        .toJson(QJsonDocument::Compact);
}

// Digs out `result.content[0].text`. A missing member, or an empty `content`, gives an undefined
// value in Qt's JSON classes and ends as an empty string, so a JSON-RPC error answer shows up as a
// text mismatch and not as a crash.
QString answerText(const QJsonObject& answer)
{
    return answer.value("result").toObject().value("content").toArray().at(0).toObject().value("text").toString();
}

// The full envelope expected for a tool call. A refusal by a tool is still a `result`, with
// `isError` true beside the content; the JSON-RPC `error` member is kept for calls that reach no
// tool, as in the “unknown tool” row.
QJsonObject toolAnswer(int id, const QString& text, bool isError)
{
    return {
        {"jsonrpc", "2.0"},
        {"id", id},
        {"result",
         QJsonObject{{"content", QJsonArray{QJsonObject{{"type", "text"}, {"text", text}}}}, {"isError", isError}}}};
}

// Closes with an empty line, so the project lines can be appended directly. It is expected even
// when the list holds no project.
const QString legend = QStringLiteral(
    "Impact = value of the idea · Progress · Effort = remaining work · quiet = days since the "
    "last commit. Loop values: Clarity/Audience/Value/Trust/Next step (1–5).\n\n");
// The rows appended to this must keep its column order: the five values stand between the page and
// the insight.
const QString tableHead = QStringLiteral(
    "| Round | Date | Source | Check | Page | Clar. | Aud. | Value | Trust | Next | Insight |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|\n");

} // namespace

// `root` is set once in initTestCase and read by the tests after it. Servers are started per test
// or per data row, so what carries over from one to the next lies in files below the test home; a
// test that changes shared files has to put them back or work in a folder of its own.
class ProtocolTest : public QObject {
    Q_OBJECT
    QString root;

    // Hands the whole input to one server run and returns its output lines and exit code. Several
    // request lines may go in together, which lets recordedRoundIsReadBack write and read within a
    // single run.
    test::ServerRun serve(const QByteArray& input, QStringList extra = {})
    {
        return test::runServer(QStringList{"--root", root, "--domain", domain} + extra, input);
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first test and before any `_data` function, so `root` is
    // filled when the rows are built.
    void initTestCase()
    {
        // Set before a server starts, as child processes inherit the environment. The expected
        // texts hold calendar days: a round stored at midnight UTC could print as the day before
        // in a zone further west.
        qputenv("TZ", "UTC");
        // This one spelling of the path goes into `--root`, the goals file and the expected texts,
        // which are compared exactly.
        root = Portfolio::normalize(test::homeDir() + "/portfolio");
        test::fixture::buildStandard(root);
        // Three features for three cases: `pay` has its fields filled and a declared area, `x1`
        // names an area `x` that is not declared, `n` has neither area nor benefit. Area `a` has
        // no feature at all. The “features” row depends on this mix. Writing the file also creates
        // the `.harnisk` folder that the “record: folder in a repo” row points to.
        test::writeFile(
            root + "/alpha/.harnisk/pelor/features.json",
            "{\"app\":{\"version\":\"2.1\"},\"areas\":[{\"id\":\"a\",\"name\":\"Area "
            "A\"},{\"id\":\"b\",\"name\":\"Billing\"}],\"features\":[{\"id\":\"pay\",\"name\":\"Pay\",\"area\":\"b\","
            "\"benefit\":\"Take money\",\"status\":\"live\",\"since\":\"1.0\",\"location\":{\"path\":\"Settings › "
            "Pay\"},\"keywords\":[\"stripe\"]},{\"id\":\"x1\",\"name\":\"Export\",\"area\":\"x\",\"benefit\":\"CSV "
            "out\"},{\"id\":\"n\",\"name\":\"Loose\"}]}");
        // The file name carries the domain, so a server started for another domain would look for
        // another file.
        const QString goals = locations::supportDir() + "/goals-" + domain + ".json";
        // The goal is tied to alpha by its absolute path and comes back in “project detail” as
        // “Goal: Launch by Jun 1, 2025”.
        test::writeFile(
            goals,
            ("[{\"text\":\"Launch\",\"due\":\"2025-06-01T12:00:00Z\",\"projects\":[\"" + root + "/alpha\"]}]")
                .toUtf8());
    }

    // One request line per row, with the one answer line it must bring. Two kinds of request stay
    // unanswered here: blank lines, and objects without an `id`, which JSON-RPC treats as
    // notifications.
    void protocol_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("response"); // empty: nothing is sent
        const QByteArray serverInfo = "\"serverInfo\":{\"name\":\"brummholt\",\"title\":\"Tavrin\",\"version\":\""
            + QByteArray(TAVRIN_TEST_VERSION) + "\"}";
        // Lets Qt do the escaping of a long text that is then spliced into a hand-written answer.
        // Compact output of `{"i":"x"}` loses its first five characters, `{"i":`, and its last
        // brace, which leaves `"x"` with its quotes. A longer key would need a larger number in
        // `mid`.
        const QByteArray instructions =
            QJsonDocument(QJsonObject{{"i",
                                       QStringLiteral("Tavrin knows the whole portfolio (every repo in the watch "
                                                      "folders with its .wibbelt) and in the sharpening loop "
                                                      "answers “which project do we sharpen next, and where does each "
                                                      "one stand?”. At the start: next_candidates or "
                                                      "get_project. At the end of every round (Brisolde or "
                                                      "QuillonKit): record_rorarodor with the five values, so the "
                                                      "round is in the project’s .wibbelt. Ratings are AI estimates; "
                                                      "overall_gem_score is not the value of an idea — "
                                                      "impact is.")}})
                .toJson(QJsonDocument::Compact)
                .mid(5)
                .chopped(1);
        // The id is fixed at 1, so the rows that use this must send id 1. Only the protocol
        // version differs between their answers.
        auto initialized = [&](const QByteArray& version) -> QByteArray {
            return "{\"jsonrpc\":\"2.0\",\"id\":1,\"result\":{\"protocolVersion\":\"" + version
                + "\",\"capabilities\":{\"tools\":{\"listChanged\":false}}," + serverInfo
                + ",\"instructions\":" + instructions + "}}";
        };
        // Whitespace alone is skipped in silence, whereas unreadable text is answered with a parse
        // error.
        QTest::newRow("blank line") << QByteArray(" \t ") << QByteArray();
        // A version the server supports is echoed back.
        QTest::newRow("initialize supported") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"2025-06-18\"}}")
                                              << initialized("2025-06-18");
        // An unknown version is no error: the server answers with 2025-11-25 and leaves it to the
        // client whether to go on.
        QTest::newRow("initialize unknown version") << QByteArray(
            "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":\"1999-01-01\"}}")
                                                    << initialized("2025-11-25");
        // Params of the wrong type count as params without a version and lead to the same
        // fallback.
        QTest::newRow("initialize params not an object")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":[1]}")
            << initialized("2025-11-25");
        // Without an id even `initialize` is a notification and gets no answer.
        QTest::newRow("initialize without id") << QByteArray("{\"method\":\"initialize\"}") << QByteArray();
        // Batches are not taken. The id inside the array is not picked up, so the error carries a
        // null id.
        QTest::newRow("array")
            << QByteArray("[{\"id\":1,\"method\":\"ping\"}]")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32700,\"message\":\"Parse error\"}}");
        // Valid JSON, but not an object: treated like text that does not parse.
        QTest::newRow("bare number")
            << QByteArray("7")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32700,\"message\":\"Parse error\"}}");
        QTest::newRow("broken json")
            << QByteArray("{\"id\":")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":null,\"error\":{\"code\":-32700,\"message\":\"Parse error\"}}");
        // The id could be read, so the error repeats it, unlike the parse errors above.
        QTest::newRow("no method")
            << QByteArray("{\"id\":7}")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":7,\"error\":{\"code\":-32600,\"message\":\"Invalid Request\"}}");
        // The missing id wins over the missing method: silence, not “Invalid Request”.
        QTest::newRow("no method, no id") << QByteArray("{\"params\":{}}") << QByteArray();
        QTest::newRow("ping notification") << QByteArray("{\"method\":\"ping\"}") << QByteArray();
        // A text id must come back as text. Its slash also feeds the check in protocol() that
        // slashes are sent unescaped.
        QTest::newRow("ping text id") << QByteArray("{\"id\":\"a/b\",\"method\":\"ping\"}")
                                      << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":\"a/b\",\"result\":{}}");
        // A null id is present and therefore answered; only an absent one makes a notification.
        QTest::newRow("ping null id") << QByteArray("{\"id\":null,\"method\":\"ping\"}")
                                      << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":null,\"result\":{}}");
        QTest::newRow("call without name") << QByteArray("{\"id\":2,\"method\":\"tools/call\",\"params\":{}}")
                                           << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":2,\"error\":{\"code\":-32602,"
                                                         "\"message\":\"tools/call without name\"}}");
        // Tool names are matched with case: `List_projects` is not `list_projects`.
        QTest::newRow("unknown tool") << QByteArray(
            "{\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"List_projects\"}}")
                                      << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":2,\"error\":{\"code\":-32602,"
                                                    "\"message\":\"Unknown tool: List_projects\"}}");
        QTest::newRow("unknown method") << QByteArray("{\"id\":3,\"method\":\"resources/list\"}")
                                        << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":3,\"error\":{\"code\":-32601,"
                                                      "\"message\":\"Method not found: resources/list\"}}");
        // A text the client could not read back is answered with an error instead of silence.
        QTest::newRow("unserialisable answer")
            << QByteArray("{\"id\":4,\"method\":\"tools/"
                          "call\",\"params\":{\"name\":\"get_project\",\"arguments\":{\"project\":\"x\\ud800\"}}}")
            << QByteArray("{\"jsonrpc\":\"2.0\",\"id\":4,\"error\":{\"code\":-32603,\"message\":\"Internal error\"}}");
    }
    // Starts a fresh server per row, so no row depends on an `initialize` sent by another.
    void protocol()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, response);
        const auto run = serve(request + "\n");
        // Malformed input must not end the server with a failure code; it stops normally once its
        // input is used up.
        QCOMPARE(run.exitCode, 0);
        // Comparing with an empty list, and not just skipping the check, makes any stray output
        // line fail the row.
        if (response.isEmpty()) {
            QCOMPARE(run.lines, QList<QByteArray>());
            return;
        }
        QCOMPARE(run.lines.size(), 1);
        QCOMPARE(json::parseObject(run.lines.first()), json::parseObject(response));
        // Checked on the raw bytes, because parsing turns `\/` into `/` and the comparison above
        // could not see the difference.
        QVERIFY(!run.lines.first().contains("\\/"));
    }

    // Pins the order of the tools as well as their names, so a tool that is added, dropped or
    // moved needs a change here. The index used further down relies on that order.
    void toolListOrder()
    {
        const auto run = serve("{\"id\":1,\"method\":\"tools/list\"}"
                               "\n");
        QCOMPARE(run.lines.size(), 1);
        const QJsonArray tools =
            json::parseObject(run.lines.first()).value("result").toObject().value("tools").toArray();
        QStringList names;
        QStringList withoutRequired;
        // Looks for the key itself: a tool with an empty `required` array would count as having
        // one.
        for (const QJsonValue& tool : tools) {
            names << tool["name"].toString();
            if (!tool["inputSchema"].toObject().contains("required"))
                withoutRequired << tool["name"].toString();
        }
        QCOMPARE(names,
                 QStringList({"list_projects", "get_project", "cloudflare", "get_features", "mail_headers",
                              "next_candidates", "record_rorarodor", "zurufe", "zuruf_nehmen", "zuruf_erledigt",
                              "zuruf_anlegen"}));
        QCOMPARE(withoutRequired,
                 QStringList({"list_projects", "cloudflare", "mail_headers", "next_candidates", "zurufe"}));
        // Index 6 is `record_rorarodor` in the list above. The number of required members is
        // checked, not which ones they are.
        QCOMPARE(tools[6]["inputSchema"]["required"].toArray().size(), 10);
        // Compared as a whole object, so an additional schema member would fail too.
        QCOMPARE(tools[6]["inputSchema"]["properties"]["clarity"].toObject(),
                 QJsonObject({{"type", "integer"}, {"minimum", 1}, {"maximum", 5}, {"description", "Clarity 1–5"}}));
    }

    // The rows share one fixture and are written to leave it as it was: they read, or they are
    // refused. Paths are written as ROOT, since the real folder is known only at run time; tools()
    // puts it in.
    void tools_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("text"); // ROOT stands for the fixture folder
        QTest::addColumn<bool>("isError");
        // After “round 2” come the five values in the order of the legend: clarity 2, audience 4,
        // value 4, trust 5, next step 5. They are those of the last table row in “project detail”.
        const QString alphaLine =
            "- **alpha** · Undecided · Impact 8 · Progress 6 · Effort 3 · 4 days quiet · Loop: round 2 "
            "2/4/4/5/5 (Simulation, May 20, 2025)\n  `ROOT/alpha` · https://alpha.example.com\n"
            "  Next action: Ship the pricing page.\n";
        // The one retired project, which is what `only_active` can be seen to act on.
        const QString betaLine =
            "- **beta-app** · Retired · Impact 5 · Progress 6 · Effort 3 · 4 days quiet\n  `ROOT/Group/beta-app`\n";
        const QString gammaLine =
            "- **gamma** · Undecided · Impact 3 · Progress 6 · Effort 3 · 4 days quiet\n  `ROOT/gamma`\n";
        const QString outerLine =
            "- **outer** · Undecided · Impact 2 · Progress 6 · Effort 3 · 4 days quiet\n  `ROOT/outer`\n";
        // The expected order fits both falling impact (8, 5, 3, 2) and the names, so a new fixture
        // project may show which of the two decides.
        QTest::newRow("list all") << "list_projects" << QJsonObject()
                                  << "# Portfolio — 4 projects\n\n" + legend + alphaLine + betaLine + gammaLine
                + outerLine << false;
        // The search text is trimmed and ignores case, so “ ALP ” finds alpha, while the heading
        // repeats it trimmed but in the caller's spelling. The heading also switches to the
        // singular.
        QTest::newRow("list filtered")
            << "list_projects" << QJsonObject{{"only_active", true}, {"only_with_rorarodor", true}, {"search", " ALP "}}
            << "# Portfolio — 1 project (active, with loop rounds, “ALP”)\n\n" + legend + alphaLine << false;
        // A limit of 0 is raised to 1: one project is listed and 4 − 1 = 3 are announced as left
        // out. The heading still counts the matches, not the lines shown.
        QTest::newRow("list limit 0") << "list_projects" << QJsonObject{{"limit", 0}}
                                      << "# Portfolio — 4 projects\n\n" + legend + alphaLine
                + "\n… 3 more. Narrow it down with `search`, filters or a higher `limit`.\n"
                                      << false;
        // The text “+2” is read as the number 2, but the text “true” is not taken as a boolean:
        // the retired beta-app stays in and the heading names no filter.
        QTest::newRow("list limit as signed text")
            << "list_projects" << QJsonObject{{"limit", "+2"}, {"only_active", "true"}}
            << "# Portfolio — 4 projects\n\n" + legend + alphaLine + betaLine
                + "\n… 2 more. Narrow it down with `search`, filters or a higher `limit`.\n"
            << false;
        QTest::newRow("list nothing") << "list_projects" << QJsonObject{{"search", "zzz"}}
                                      << "# Portfolio — 0 projects (“zzz”)\n\n" + legend
                + "No projects for this filter.\n"
                                      << false;
        // The name is found regardless of case. Clarity stays at 2 over both rounds and is
        // reported as not moved; audience, value and next step did not move either, but at 4, 4
        // and 5 they are not mentioned.
        QTest::newRow("project detail") << "get_project" << QJsonObject{{"project", "ALPHA"}}
                                        << "# alpha\n\n- Path: `ROOT/alpha`\n- Status: Undecided\n- Rating: Impact 8 · "
                                           "Progress 6 · Effort 3 · 4 days quiet\n"
                                           "- Next action: Ship the pricing page.\n- Goal: Launch by Jun 1, 2025\n- "
                                           "Landing page: https://alpha.example.com\n"
                                           "- MIREVO idea: not linked\n\n## Sharpening Loop\n\n"
                + tableHead
                + "| 1 | May 1, 2025 | Simulation | `c1` | live https://alpha.example.com | 2 | 4 | 4 | 4 | 5 | It "
                  "reads well. |\n"
                  "| 2 | May 20, 2025 | Simulation | `c2` | live https://alpha.example.com | 2 | 4 | 4 | 5 | 5 | Clear "
                  "/ but thin. |\n"
                  "\nNot moved for two rounds: Clarity 2 — a product decision or real testers rather than another copy "
                  "round.\n" << false;
        // Lookup by absolute path. Lines without data, such as next action and goal, are left out.
        // The landing page is “not known” although the “candidates” row finds two domains for
        // gamma: a domain found in the repo does not count as a recorded page.
        QTest::newRow("project without rounds") << "get_project" << QJsonObject{{"project", "ROOT/gamma"}}
                                                << "# gamma\n\n- Path: `ROOT/gamma`\n- Status: Undecided\n- Rating: "
                                                   "Impact 3 · Progress 6 · Effort 3 · 4 days quiet\n"
                                                   "- Landing page: not known\n- MIREVO idea: not linked\n\n## "
                                                   "Sharpening Loop\n\nNo round yet, no landing page known.\n"
                                                << false;
        // Blank text counts as missing.
        QTest::newRow("project missing") << "get_project" << QJsonObject{{"project", "  "}}
                                         << "`project` missing (folder name or path)." << true;
        // “a” is part of three folder names but not of “outer”. A match on part of a name is
        // accepted for reading while it is unique; here the answer lists the paths to choose from.
        QTest::newRow("project ambiguous")
            << "get_project" << QJsonObject{{"project", "a"}}
            << "“a” matches several projects — please use the path:\n- alpha — `ROOT/alpha`\n"
               "- beta-app — `ROOT/Group/beta-app`\n- gamma — `ROOT/gamma`"
            << true;
        QTest::newRow("project unknown")
            << "get_project" << QJsonObject{{"project", "zzz"}}
            << "No project “zzz” with a .wibbelt found. `list_projects` with `search` shows the names; "
               "an absolute path works too."
            << true;
        // Declared areas come first under their name, then the undeclared ones under their raw id,
        // the empty id before `x`, although `x1` precedes `n` in the file. Area A has no features
        // and gets no heading. A missing status or version prints as “?”, a missing location as
        // “–”.
        QTest::newRow("features")
            << "get_features" << QJsonObject{{"project", "alpha"}}
            << "# alpha: 3 of 3 features (version 2.1)\n\n## Billing\n"
               "- **Pay** (`pay`, live, since 1.0): Take money — Location: Settings › Pay\n\n## \n"
               "- **Loose** (`n`, ?, since ?):  — Location: –\n\n## x\n"
               "- **Export** (`x1`, ?, since ?): CSV out — Location: –\n"
            << false;
        // “stripe” occurs only among the keywords of `pay`, so this hit proves that keywords are
        // searched, and without regard to case. The heading keeps the total: 1 of 3.
        QTest::newRow("features by keyword")
            << "get_features" << QJsonObject{{"project", "alpha"}, {"query", "STRIPE"}}
            << "# alpha: 1 of 3 features (version 2.1)\n\n## Billing\n"
               "- **Pay** (`pay`, live, since 1.0): Take money — Location: Settings › Pay\n"
            << false;
        // Having no register is a normal state and not an error, hence `isError` false.
        QTest::newRow("no register") << "get_features" << QJsonObject{{"project", "gamma"}}
                                     << "gamma has no Pelor register yet (`.harnisk/pelor/features.json`)." << false;
        // Alpha is listed for its stalled clarity, gamma for domains without a recorded landing
        // page. The retired beta-app and outer appear in neither section.
        QTest::newRow("candidates") << "next_candidates" << QJsonObject()
                                    << "# Next Sharpening-Loop Candidates — 1\n\n- **alpha** (Undecided, Impact 8): "
                                       "Clarity at 2 has not moved for two "
                                       "rounds — present a product decision or get real testers via QuillonKit.\n  "
                                       "`ROOT/alpha` · last round 2 2/4/4/5/5 "
                                       "(Simulation, May 20, 2025)\n\n## Own Domain, but No Landing Page Recorded — "
                                       "1\n\nFrom CNAME or Wrangler routes; "
                                       "whether the domain is the landing page is not checked. To confirm: look at the "
                                       "page, then record the first round "
                                       "with `landing_url` (or in Tavrin in the Launch tab).\n\n- **gamma** "
                                       "(Undecided, Impact 3): https://gamma.dev, "
                                       "https://gamma.example.org\n  `ROOT/gamma`\n"
                                    << false;
        // No callout database and no mail cache in this home.
        QTest::newRow("callouts without database")
            << "zurufe" << QJsonObject() << "Inbox (not assigned to a project yet): none." << false;
        // The path is cleaned before the lookup: `ROOT/x/../alpha/` becomes `ROOT/alpha`, and the
        // answer uses the folder name.
        QTest::newRow("project callouts without database")
            << "zurufe" << QJsonObject{{"project", "ROOT/x/../alpha/"}} << "Open callouts for `alpha`: none." << false;
        QTest::newRow("take without id") << "zuruf_nehmen" << QJsonObject{{"id", " "}}
                                         << "id missing, or no callout store." << true;
        QTest::newRow("close unknown") << "zuruf_erledigt" << QJsonObject{{"id", "abc"}}
                                       << "No callout with id `abc` (or Tavrin’s store is missing). Nothing changed."
                                       << true;
        // Both text and type are unusable here; the answer shows that the text is checked first.
        QTest::newRow("create without text")
            << "zuruf_anlegen" << QJsonObject{{"type", "link"}} << "`text` missing. Nothing created." << true;
        // The type is lowered before it is checked, as the message shows. The check comes before
        // the store is opened: this home has none, yet the complaint is about the type.
        QTest::newRow("create with link type")
            << "zuruf_anlegen" << QJsonObject{{"text", "t"}, {"type", "LINK"}}
            << "Unknown type “link” — allowed: idee, problem, frage, auftrag, notiz. Nothing created." << true;
        // Without a type the call passes the type check and gets as far as the store.
        QTest::newRow("create in missing store")
            << "zuruf_anlegen" << QJsonObject{{"text", "t"}}
            << "Tavrin’s store is missing, too old, or refused the row. Nothing created." << true;
        // Relies on there being no snapshot file, which is why
        // cloudflareSnapshotOfTheReleaseApplication removes the one it writes.
        QTest::newRow("cloudflare without snapshot")
            << "cloudflare" << QJsonObject()
            << "Tavrin has not read the Cloudflare account yet (open the “Cloudflare” list in the app)." << true;
        QTest::newRow("mail without caches")
            << "mail_headers" << QJsonObject()
            << "No mail account allows agents. The user can allow one in Tavrin: Settings › Mail, "
               "per account (off by default)."
            << false;
        // A complete set of arguments that the rows below spoil in one place each, so the refusal
        // can be put down to that change. It is not sent as it stands: an accepted round would be
        // written into gamma's record, which other rows expect to have no rounds.
        const QJsonObject round{{"project", "gamma"},
                                {"source", "brisolde"},
                                {"check_id", "c9"},
                                {"url", "https://g.example"},
                                {"live", true},
                                {"clarity", 4},
                                {"audience", 3},
                                {"value", 5},
                                {"trust", 2},
                                {"next_step", 4},
                                {"insight", "Hero unclear."}};
        auto without = [&](const QString& key) {
            QJsonObject o = round;
            o.remove(key);
            return o;
        };
        // `insert` replaces a member that is there and adds one that is not, such as `date` or
        // `landing_url`.
        auto with = [&](const QString& key, const QJsonValue& value) {
            QJsonObject o = round;
            o.insert(key, value);
            return o;
        };
        QTest::newRow("record: no project")
            << "record_rorarodor" << without("project") << "**Not saved.** `project` missing." << true;
        // The source must match in case, unlike project names when reading.
        QTest::newRow("record: source case")
            << "record_rorarodor" << with("source", "Brisolde")
            << "**Not saved.** `source` must be “brisolde” (simulation) or “quillonkit” (real testers)." << true;
        QTest::newRow("record: no check id") << "record_rorarodor" << without("check_id")
                                             << "**Not saved.** For source brisolde, `check_id` is required." << true;
        // The text “true” is not accepted as a boolean and is reported as missing. The number 0
        // does pass as false, as recordedRoundIsReadBack shows.
        QTest::newRow("record: live as text")
            << "record_rorarodor" << with("live", "true")
            << "**Not saved.** `live` missing (true = live page, false = preview)." << true;
        QTest::newRow("record: clarity 0")
            << "record_rorarodor" << with("clarity", 0)
            << "**Not saved.** `clarity` (Clarity) must be between 1 and 5, was 0" << true;
        // A boolean is not read as the number 1: it counts as no value, so the message says
        // “missing” and not “out of range”.
        QTest::newRow("record: next step missing") << "record_rorarodor" << with("next_step", true)
                                                   << "**Not saved.** `next_step` (Next step) missing." << true;
        QTest::newRow("record: bad date") << "record_rorarodor" << with("date", " yesterday ")
                                          << "**Not saved.** `date` is not an ISO 8601 date: yesterday" << true;
        QTest::newRow("record: ftp landing page")
            << "record_rorarodor" << with("landing_url", "ftp://g.example")
            << "**Not saved.** `landing_url` must be an http(s) address: ftp://g.example" << true;
        // Writing is stricter than reading: a near match could put a round into the wrong project,
        // so the name has to be exact.
        QTest::newRow("record: name not exact")
            << "record_rorarodor" << with("project", "GAMMA!")
            << "**Not saved.** No project “GAMMA!” with a .wibbelt found. For writing, only the "
               "exact folder name or the absolute path counts. `list_projects` with `search` "
               "shows the names; an absolute path works too."
            << true;
        QTest::newRow("record: path missing") << "record_rorarodor" << with("project", "ROOT/nowhere")
                                              << "**Not saved.** `ROOT/nowhere` does not exist." << true;
        // The path is cleaned first, `Group/Notes/../..` falling away. The folder exists, so the
        // refusal comes from its place inside alpha, and the message names that repo as the one to
        // use.
        QTest::newRow("record: folder in a repo")
            << "record_rorarodor" << with("project", "ROOT/Group/Notes/../../alpha/.harnisk")
            << "**Not saved.** `ROOT/alpha/.harnisk` is not a git repo of its own but a folder "
               "in the repo `ROOT/alpha`. If the round belongs to that repo, call again with "
               "`project` = `ROOT/alpha`."
            << true;
        QTest::newRow("record: worktree")
            << "record_rorarodor" << with("project", "ROOT/alpha-wt")
            << "**Not saved.** `ROOT/alpha-wt` is a linked worktree, not a project of its own — call "
               "again with the path of the main repo."
            << true;
        // The folder holds a repo but lies in none, so unlike the row with `.harnisk` there is no
        // path to suggest.
        QTest::newRow("record: plain folder")
            << "record_rorarodor" << with("project", "ROOT/Group")
            << "**Not saved.** `ROOT/Group` is not a git repo — rounds live in a repo’s .wibbelt." << true;
    }
    void tools()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, text);
        QFETCH(bool, isError);
        const QByteArray rootBytes = root.toUtf8();
        // Replacing in the serialised text reaches a value at any depth. It works as long as the
        // folder has no character that JSON must escape, such as a quote or a backslash.
        const QJsonObject args = json::parseObject(QJsonDocument(arguments).toJson().replace("ROOT", rootBytes));
        const QByteArray before = test::readFile(root + "/gamma/.wibbelt");
        const auto run = serve(toolCall(9, tool, args) + "\n");
        QCOMPARE(run.lines.size(), 1);
        const QJsonObject answer = json::parseObject(run.lines.first());
        // Compared ahead of the whole answer so that a failure shows the differing text directly;
        // the next line then covers the id, the envelope and `isError`.
        QCOMPARE(answerText(answer), QString(text).replace("ROOT", root));
        QCOMPARE(answer, toolAnswer(9, QString(text).replace("ROOT", root), isError));
        QCOMPARE(test::readFile(root + "/gamma/.wibbelt"), before); // refusals write nothing
    }

    // Serving its client, the server speaks no HTTP: libcurl and the libraries it pulls in stay
    // out of its memory until a command exchanges with a server.
    void aServerAnsweringItsClientMapsNoHttpLibrary()
    {
        // Driven by hand and not through serve(), because the process has to be alive when its
        // memory map is read.
        QProcess server;
        server.start(test::buildDir() + "/brummholt_mcp/brummholt-mcp", {"--root", root, "--domain", domain});
        QVERIFY(server.waitForStarted(10000));
        server.write("{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"initialize\",\"params\":{\"protocolVersion\":"
                     "\"2025-06-18\"}}\n"
                     + toolCall(2, "list_projects", {}) + "\n");
        QByteArray answers;
        // One read may bring half a line or several, so the loop counts newlines until both
        // answers are in. If the server stays silent for 20 seconds the loop ends and the count
        // below fails.
        while (answers.count('\n') < 2 && server.waitForReadyRead(20000))
            answers += server.readAllStandardOutput();
        QCOMPARE(answers.count('\n'), 2);
        QVERIFY2(answers.contains("\"id\":2"), answers.constData());
        const QByteArray maps = test::readFile(QStringLiteral("/proc/%1/maps").arg(server.processId()));
        // Guards the next check: an empty or unreadable map would contain no “libcurl” either and
        // would pass unnoticed.
        QVERIFY(maps.contains("brummholt-mcp"));
        QVERIFY2(!maps.contains("libcurl"), "the server mapped libcurl while it only answered its client");
        // End of input is the server's signal to finish, and it must then exit with 0.
        server.closeWriteChannel();
        QVERIFY(server.waitForFinished(20000));
        QCOMPARE(server.exitCode(), 0);
    }

    // The snapshot is the release application's file, whatever domain the server runs for.
    void cloudflareSnapshotOfTheReleaseApplication()
    {
        QJsonObject snapshot = json::parseObject(test::readFile(test::fixturePath("cloudflare/snapshot.json")));
        // The age is printed relative to now, so the fixture's own time is replaced; “read 3 h
        // ago” then holds on whatever day the test runs.
        snapshot.insert("at", dates::toIso8601(dates::now().addSecs(-3 * 3600)));
        const QString file = locations::supportDir() + "/cloudflare.json";
        test::writeFile(file, json::compact(snapshot));
        const auto run = serve(toolCall(5, "cloudflare", {{"name", "blog.EXAMPLE"}}) + "\n");
        // Removed before the comparisons, since a failing QCOMPARE leaves the function at once and
        // would leave the file behind for other tests.
        QFile::remove(file);
        QCOMPARE(run.lines.size(), 1);
        // 30 of 200 requests make the 15%. The domain was asked for as “blog.EXAMPLE”, so the name
        // is matched without regard to case.
        QCOMPARE(
            json::parseObject(run.lines.first()),
            toolAnswer(
                5,
                "Cloudflare, last 7 days, read 3 h ago (access: Verwahrix).\n\nStands out:\n- blog.example: 15% "
                "server errors — 30 of 200 requests in 7 days ended in a server error (5xx) — visitors saw an error "
                "page.\n\nDomains:\n- blog.example (Free): 200 requests, 30 server errors (15%); jschallenge · waf 9\n"
                "\nNot readable: Workers: 403 Forbidden; Pages: timed out",
                false));
    }

    void recordedRoundIsReadBack()
    {
        // Outside `root`, for two reasons: the answer has to mention that the folder is not
        // watched, and the shared fixture stays untouched by this successful write.
        const QString other = Portfolio::normalize(test::homeDir() + "/elsewhere");
        test::fixture::makeRepo(other + "/fresh");
        // Mixed value types on purpose: the text “4” becomes 4, 3.9 is cut to 3 and not rounded,
        // and `live` 0 means preview. With source `quillonkit` the order number identifies the
        // round, and the `check_id` sent along is not stored.
        const QJsonObject round{{"project", QString(other + "/fresh")},
                                {"source", "quillonkit"},
                                {"qvn_order", "Q-1"},
                                {"check_id", "dropped"},
                                {"url", "https://fresh.example"},
                                {"live", 0},
                                {"clarity", "4"},
                                {"audience", 3.9},
                                {"value", 5},
                                {"trust", 2},
                                {"next_step", 4},
                                {"insight", "Testers | hesitated."},
                                {"date", "2025-06-02"},
                                {"idea_id", "idea-7"}};
        // The same order number again, now without a date. The round must be replaced and not
        // added as a second one, and it keeps its stored date of June 2.
        QJsonObject again = round;
        again.insert("insight", "Second look.");
        again.remove("date");
        const auto run = serve(toolCall(1, "record_rorarodor", round) + "\n" + toolCall(2, "record_rorarodor", again)
                               + "\n" + toolCall(3, "get_project", {{"project", QString(other + "/fresh")}}) + "\n");
        QCOMPARE(run.lines.size(), 3);
        // The cells that both writes have in common; only the insight after them differs.
        const QString row =
            "| 1 | Jun 2, 2025 | Real testers | `Q-1` | preview https://fresh.example | 4 | 3 | 5 | 2 | 4 | ";
        // The “|” in the insight is shown as “/”, as it would otherwise open another table cell.
        QCOMPARE(json::parseObject(run.lines[0]),
                 toolAnswer(
                     1,
                     "Recorded: round 1 for **fresh** (Real testers, 4/3/5/2/4) in `" + other
                         + "/fresh/.wibbelt`.\n"
                           "The .wibbelt is newly created (Tavrin had not scanned the repo yet).\n"
                           "Tavrin does not watch `"
                         + other
                         + "` — the project shows up in the app only once this folder "
                           "is watched in Settings.\nThe .wibbelt is versioned and goes along with the project’s next "
                           "normal commit.\n\n## Sharpening Loop\n\n"
                         + tableHead + row + "Testers / hesitated. |\n",
                     false));
        // The notes about a new `.wibbelt` and an unwatched folder are gone on the update: the
        // closing remark follows the first line directly.
        QVERIFY(answerText(json::parseObject(run.lines[1]))
                    .startsWith("Updated: round 1 for **fresh** (Real testers, 4/3/5/2/4) in `" + other
                                + "/fresh/.wibbelt`.\nThe .wibbelt is versioned"));
        // No scan has rated this repo, so the ratings show dashes. The idea id sent with the
        // rounds is now linked to the project.
        QCOMPARE(json::parseObject(run.lines[2]),
                 toolAnswer(3,
                            "# fresh\n\n- Path: `" + other
                                + "/fresh`\n- Status: Undecided\n- Rating: Impact – · Progress – · "
                                  "Effort –\n- Landing page: not known\n- MIREVO idea: idea-7\n\n## Sharpening Loop\n\n"
                                + tableHead + row + "Second look. |\n",
                            false));
        // Looks at the file itself, because the answers alone would not show how the date is
        // stored or that `check_id` was dropped.
        const QJsonObject stored = json::parseObject(test::readFile(other + "/fresh/.wibbelt"));
        const QJsonObject storedRound = stored.value("rorarodor").toObject().value("rounds").toArray().at(0).toObject();
        // A date without a time is stored as midnight UTC.
        QCOMPARE(storedRound["date"].toString(), QStringLiteral("2025-06-02T00:00:00Z"));
        QVERIFY(!storedRound.contains("check_id"));
        QCOMPARE(stored["project_path"].toString(), other + "/fresh");
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// after it.
TAVRIN_TEST(ProtocolTest)
#include "ProtocolTest.moc"
