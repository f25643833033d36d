// The words of the Cloudflare pages that need no account: the zone page's finding block, the
// advice card, the group page and its question, the change log's undo links, the about page's
// sections and the links between the account and the projects.

#include "Tavrin/Cloudflare/CloudflareAboutText.h"
#include "Tavrin/Cloudflare/CloudflareAdviceText.h"
#include "Tavrin/Cloudflare/CloudflareLinksText.h"
#include "Tavrin/Cloudflare/CloudflareZoneText.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <map>

using namespace tavrin;

namespace {

// Checks the text builders behind the Cloudflare pages with values made in memory: no scan, no
// helper and no files take part. Advice items and logged changes share ids of the form zone id,
// colon, kind, and these ids tie them to the maps of results and undo actions passed alongside.
// The builders return sections with lines, buttons and prose, which texts() flattens for
// comparison and headed() finds by heading. Several tests hand over a Reading that holds only
// pointers, so the values behind it have to outlive the call.
Cloudflare::Advice zoneAdvice(const QString& zone, const QString& key, bool action, bool label = true)
{
    Cloudflare::Advice item{.id = zone + QStringLiteral("-id:") + key,
                            .zoneId = zone + QStringLiteral("-id"),
                            .zoneName = zone,
                            .weight = Cloudflare::Advice::Weight::Recommended,
                            .title = QStringLiteral("Enforce HTTPS"),
                            .what = QStringLiteral("Sends every visitor to https."),
                            .why = QStringLiteral("Forms stay private."),
                            .risk = QStringLiteral("Hardly any."),
                            .undo = QStringLiteral("Turn it off again.")};
    // Without an action the item is mere information, whatever the label argument says.
    if (action)
        item.action = QStringLiteral("setting:always_use_https=on");
    // A label is set only together with an action, so a label without one cannot occur in these
    // tests.
    if (action && label)
        item.actionLabel = QStringLiteral("Turn On");
    return item;
}

// The id has the same form as in zoneAdvice(), for example "a.example-id:https". A change and an
// advice for the same zone and kind therefore share one key in the result and undo maps.
CloudflareChange change(const QString& zone, const QString& key)
{
    return {.id = zone + QStringLiteral("-id:") + key,
            .zoneId = zone + QStringLiteral("-id"),
            .zoneName = zone,
            .title = QStringLiteral("Enforce HTTPS"),
            .message = QStringLiteral("Changed.")};
}

// Each line becomes "text | note | action". A missing note or action leaves its place empty while
// the separators stay, so "x |  | " means that neither is there.
QStringList texts(const CloudflareZoneSection& section)
{
    QStringList all;
    for (const CloudflareZoneLine& line : section.lines)
        all << line.text + QStringLiteral(" | ") + line.note.value_or(QString()) + QStringLiteral(" | ")
                + line.action.value_or(QString());
    return all;
}

// The pointer leads into the caller's list and is valid only as long as that list lives. The tests
// dereference it directly, so it suits only headings the page is sure to have.
const CloudflareZoneSection* headed(const std::vector<CloudflareZoneSection>& sections, const QString& heading)
{
    for (const CloudflareZoneSection& section : sections) {
        if (section.heading == heading)
            return &section;
    }
    return nullptr;
}

// Only the first zone has requests, so the account's total stays 980 however many zones are added.
// Further zones are z2, z3 and so on, named 2.example, 3.example. Each entry of contents becomes a
// proxied CNAME record of z1, the one zone with a state.
Cloudflare::Snapshot workersAccount(int workers, QStringList contents, qint64 days, int zones = 1)
{
    Cloudflare::Snapshot snapshot;
    snapshot.days = days;
    snapshot.zones.push_back({.id = QStringLiteral("z1"), .name = QStringLiteral("a.example"), .requests = 980});
    for (int at = 2; at <= zones; ++at)
        snapshot.zones.push_back({.id = QStringLiteral("z%1").arg(at), .name = QStringLiteral("%1.example").arg(at)});
    for (int at = 0; at < workers; ++at)
        snapshot.workers.push_back({.name = QStringLiteral("w%1").arg(at)});
    Cloudflare::ZoneState state;
    for (const QString& content : contents)
        state.records.push_back({.name = QStringLiteral("a.example"),
                                 .type = QStringLiteral("CNAME"),
                                 .content = content,
                                 .proxied = true});
    snapshot.states = std::map<QString, Cloudflare::ZoneState>{{QStringLiteral("z1"), state}};
    return snapshot;
}

} // namespace

class CloudflarePageTextsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The hand-off is a link button named after where the finding goes; a quiet zone has none.
    void findingBlock_data()
    {
        QTest::addColumn<Cloudflare::Finding::Kind>("kind");
        QTest::addColumn<bool>("projectFound");
        QTest::addColumn<CloudflareZoneSection::Alert>("alert");
        QTest::addColumn<QString>("caption"); // empty: no hand-off
        QTest::newRow("server errors, project found") << Cloudflare::Finding::Kind::ServerErrors << true
                                                      << CloudflareZoneSection::Alert::problem << "Hand Off to Project";
        // Compared with the row before, only the caption changes: the kind of the finding sets the
        // alert, and the project decides where the hand-off goes.
        QTest::newRow("server errors, no project")
            << Cloudflare::Finding::Kind::ServerErrors << false << CloudflareZoneSection::Alert::problem
            << "Send to Inbox as Callout";
        // A project is known here, and still there is no button, because the kind rules the
        // hand-off out.
        QTest::newRow("quiet") << Cloudflare::Finding::Kind::Quiet << true << CloudflareZoneSection::Alert::warning
                               << QString();
    }
    void findingBlock()
    {
        QFETCH(Cloudflare::Finding::Kind, kind);
        QFETCH(bool, projectFound);
        QFETCH(CloudflareZoneSection::Alert, alert);
        QFETCH(QString, caption);
        const Cloudflare::Zone zone{.id = QStringLiteral("z1"), .name = QStringLiteral("shop.example")};
        const std::vector<Cloudflare::Finding> findings{
            {.kind = kind, .subject = zone.id, .title = QStringLiteral("shop.example"), .why = QStringLiteral("Why.")}};
        // These empty values need names of their own because the Reading takes their addresses.
        // The empty optionals stand for a state, paths and a result that are not there.
        const std::vector<CloudflareChange> changes;
        const std::optional<Cloudflare::ZoneState> state;
        const std::optional<std::vector<Cloudflare::ErrorPath>> paths;
        const std::optional<QString> result;
        const std::map<QString, QString> undo;
        const CloudflareZoneText::Reading reading{.findings = &findings,
                                                  .days = 7,
                                                  .changes = &changes,
                                                  .state = &state,
                                                  .paths = &paths,
                                                  .actResult = &result,
                                                  .projectFound = projectFound,
                                                  .slice = {.undo = &undo}};
        // The finding's block has to be the first section. It is copied out, so it does not depend
        // on the list it came from.
        const CloudflareZoneSection block = CloudflareZoneText::sections(zone, reading).front();
        QCOMPARE(block.alert, alert);
        QVERIFY(block.lines.empty());
        // Compared before the early return, so that a button missing where a caption is expected
        // fails instead of ending the test quietly.
        QCOMPARE(block.linkButton.has_value(), !caption.isEmpty());
        if (!block.linkButton)
            return;
        QCOMPARE(block.linkButton->caption, caption);
        // The key and the tooltip are the same for both captions; only the caption tells a project
        // from the inbox.
        QCOMPARE(block.linkButton->key, CloudflareZoneText::handOffKey);
        QCOMPARE(block.linkButton->tooltip,
                 QStringLiteral("Files the errors with their paths as a callout on the "
                                "project — your Claude or Codex session there sees it."));
    }

    void card_data()
    {
        QTest::addColumn<bool>("action");
        QTest::addColumn<bool>("label");
        QTest::addColumn<bool>("canAct");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hint");
        // The card adds an ellipsis to the label "Turn On". The confirm button of the question
        // takes the label without it.
        QTest::newRow("can act") << true << true << true << false << "Turn On…" << true << false;
        // A running action disables the button but gives no hint, since the hint speaks only of
        // the missing token.
        QTest::newRow("running") << true << true << true << true << "Turn On…" << false << false;
        // The button stays visible when Tavrin may only read; it is disabled, and the hint says
        // why.
        QTest::newRow("read only") << true << true << false << false << "Turn On…" << false << true;
        // Without a label there is no button, but the hint still appears because there is an
        // action that cannot be carried out.
        QTest::newRow("action without label") << true << false << false << false << "" << false << true;
        // With no action there is nothing a token would allow, so the hint stays away although
        // canAct is false.
        QTest::newRow("no action") << false << false << false << false << "" << false << false;
    }
    void card()
    {
        QFETCH(bool, action);
        QFETCH(bool, label);
        QFETCH(bool, canAct);
        QFETCH(bool, running);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(bool, hint);
        const std::map<QString, QString> results;
        // The callback captures the row's flag by value and ignores the id, so it gives the same
        // answer for any item.
        const CloudflareCard card = CloudflareAdviceText::card(
            zoneAdvice(QStringLiteral("a.example"), QStringLiteral("https"), action, label),
            {.results = &results, .running = [running](const QString&) { return running; }, .canAct = canAct});
        QCOMPARE(card.button.value_or(QString()), button);
        QCOMPARE(card.enabled, enabled);
        QCOMPARE(card.running, running);
        QCOMPARE(card.weightLabel, "recommended");
        QCOMPARE(card.hint.has_value(), hint);
        // The hint may be dereferenced only here, where the comparison before has shown that it is
        // there.
        if (hint)
            QCOMPARE(*card.hint,
                     "For this Tavrin needs an API token from Verwahrix or kept on this desktop — without it Tavrin "
                     "only reads.");
    }

    void groupPage()
    {
        // The result belongs to c.example, whose advice is still open, and the undo entry to
        // a.example, which appears only in the change log. Both keys follow the id form of the
        // helpers; any other form would find nothing.
        const std::map<QString, QString> results{{QStringLiteral("c.example-id:https"), QStringLiteral("Failed: 403")}};
        const std::map<QString, QString> undo{{QStringLiteral("a.example-id:https"), QStringLiteral("x")}};
        const CloudflareAdviceText::Reading reading{
            .results = &results, .undo = &undo, .running = [](const QString&) { return false; }, .canAct = true};
        // Two items have an action and d.example has none, so the counts on the page differ: three
        // domains affected, two that can be changed.
        const std::vector<Cloudflare::Advice> items{
            zoneAdvice(QStringLiteral("b.example"), QStringLiteral("https"), true),
            zoneAdvice(QStringLiteral("c.example"), QStringLiteral("https"), true),
            zoneAdvice(QStringLiteral("d.example"), QStringLiteral("https"), false)};
        const auto page = CloudflareAdviceText::groupPage(
            items, {change(QStringLiteral("a.example"), QStringLiteral("https"))}, reading, false, 0);
        // Counts every item, also the one without an action.
        QCOMPARE(page.when, "3 domains");
        QCOMPARE(page.title, "Enforce HTTPS");
        QCOMPARE(page.meta, QStringLiteral("Recommendation"));
        QCOMPARE(page.sections.front().rows.front().label, "What happens");
        // The note of a domain depends on what is known: a stored result replaces "open", and an
        // item without an action reads "good to know".
        QCOMPARE(texts(*headed(page.sections, QStringLiteral("Affects"))),
                 (QStringList{"b.example | open | ", "c.example | Failed: 403 | ", "d.example | good to know | "}));
        // a.example is not among the items, yet its change is listed. It offers an undo because
        // the undo map has an entry under its id.
        QCOMPARE(texts(*headed(page.sections, QStringLiteral("Just changed"))),
                 QStringList{"a.example: Enforce HTTPS | Changed. | Undo"});
        // The button for the whole group sits in the last section.
        const CloudflareButton all = *page.sections.back().button;
        // The number is 2 and not 3, because d.example has no action to apply.
        QCOMPARE(all.caption, "For All 2 — Turn On…");
        QVERIFY(all.enabled);

        // The last two arguments say that the group is being applied and how many are done. The
        // button stays but is disabled, and the progress counts against the two items with an
        // action: "1 of 2".
        const auto applying = CloudflareAdviceText::groupPage(items, {}, reading, true, 1);
        QVERIFY(!applying.sections.back().button->enabled);
        QVERIFY(applying.sections.back().busy);
        QCOMPARE(applying.sections.back().after, QStringLiteral("1 of 2"));

        // items.back() is d.example, the one without an action, so no section may offer a button.
        const auto one = CloudflareAdviceText::groupPage({items.back()}, {}, reading, false, 0);
        QCOMPARE(one.when, "1 domain");
        QVERIFY(std::none_of(one.sections.begin(), one.sections.end(),
                             [](const CloudflareZoneSection& each) { return each.button.has_value(); }));

        // With no items there is no advice to take a title from, so a general word stands in. The
        // count is empty, the meta line is missing, and a single section says that nothing is left
        // to do.
        const auto none = CloudflareAdviceText::groupPage({}, {}, reading, false, 0);
        QCOMPARE(none.title, "Recommendation");
        QCOMPARE(none.when, QString());
        QVERIFY(!none.meta);
        QCOMPARE(none.sections.size(), 1u);
        QCOMPARE(none.sections.front().prose, QStringLiteral("Done — no domain needs this anymore."));
    }

    void groupQuestionCountsItsDomains_data()
    {
        QTest::addColumn<QStringList>("zones");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("names");
        QTest::newRow("one") << QStringList{"b.example"} << "Enforce HTTPS for 1 domain?"
                             << "b.example";
        QTest::newRow("two") << QStringList{"b.example", "c.example"} << "Enforce HTTPS for 2 domains?"
                             << "b.example, c.example";
    }
    void groupQuestionCountsItsDomains()
    {
        QFETCH(QStringList, zones);
        QFETCH(QString, title);
        QFETCH(QString, names);
        std::vector<Cloudflare::Advice> items;
        // The items have an action but no label, and the question's confirm button reads "Apply".
        for (const QString& zone : zones)
            items.push_back(zoneAdvice(zone, QStringLiteral("https"), true, false));
        const auto question = CloudflareAdviceText::groupQuestion(items);
        QCOMPARE(question.title, title);
        // The message starts with the domains, joined by commas, and not with what the change
        // does. The advice's own undo text is followed by a sentence that each domain goes back
        // separately.
        QCOMPARE(question.message,
                 names + "\n\nRisk: Hardly any.\nWay back: Turn it off again. Each domain on its own.");
        QCOMPARE(question.confirm, "Apply");
    }

    void singleQuestionNamesItsDomain()
    {
        const auto single = CloudflareAdviceText::question(
            zoneAdvice(QStringLiteral("b.example"), QStringLiteral("https"), true));
        QCOMPARE(single.title, "Enforce HTTPS for b.example?");
        // With a single domain, which the title already names, the message starts with what the
        // change does, and nothing is added to the way back.
        QCOMPARE(single.message, "Sends every visitor to https.\n\nRisk: Hardly any.\nWay back: Turn it off again.");
        QCOMPARE(single.confirm, "Turn On");
    }

    void theKindIsTheWholeEnding()
    {
        // The ids are a.example-id:https, a.example-id:hsts and b.example-id:https: two kinds, one
        // of them in two zones.
        const std::vector<CloudflareChange> log{change(QStringLiteral("a.example"), QStringLiteral("https")),
                                                change(QStringLiteral("a.example"), QStringLiteral("hsts")),
                                                change(QStringLiteral("b.example"), QStringLiteral("https"))};
        const auto https = CloudflareAdviceText::changesOfKind(log, QStringLiteral("https"));
        QCOMPARE(https.size(), 2u);
        // The matches keep the order of the log, and the hsts entry between them is left out.
        QCOMPARE(https[1].zoneName, "b.example");
        QCOMPARE(CloudflareAdviceText::changesOfKind(log, QStringLiteral("hsts")).size(), 1u);
        // "ttps" is how both https ids end, but it is not all that follows the colon. A plain
        // comparison of endings would find 2 here.
        QCOMPARE(CloudflareAdviceText::changesOfKind(log, QStringLiteral("ttps")).size(), 0u);
    }

    void undoLinks()
    {
        const std::vector<CloudflareChange> log{change(QStringLiteral("a.example"), QStringLiteral("https")),
                                                change(QStringLiteral("b.example"), QStringLiteral("https"))};
        // Only a.example has an undo action.
        const std::map<QString, QString> undo{{QStringLiteral("a.example-id:https"), QStringLiteral("x")}};
        const auto idle = CloudflareAdviceText::changesSection(log, undo, [](const QString&) { return false; });
        // The link depends on the undo map: b.example was changed as well, but it has no entry and
        // so offers nothing.
        QCOMPARE(texts(*idle),
                 (QStringList{"a.example: Enforce HTTPS | Changed. | Undo", "b.example: Enforce HTTPS | Changed. | "}));
        // While one undo runs no line offers another.
        const auto undoing = CloudflareAdviceText::changesSection(
            log, undo, [](const QString& id) { return id == QStringLiteral("b.example-id:https"); });
        // The running undo belongs to b.example, and still a.example loses its link, although its
        // entry is in the map.
        QCOMPARE(texts(*undoing),
                 (QStringList{"a.example: Enforce HTTPS | Changed. | ", "b.example: Enforce HTTPS | Changed. | "}));
        // An empty log gives no section at all instead of a heading without lines, even when the
        // undo map has an entry.
        QVERIFY(!CloudflareAdviceText::changesSection({}, undo, [](const QString&) { return false; }));
    }

    // An undone change stays in the log, marked, and offers no second undo.
    void undoneChangesStayMarked_data()
    {
        QTest::addColumn<bool>("undone");
        QTest::addColumn<bool>("undoKnown");
        QTest::addColumn<QString>("line");
        QTest::newRow("in force") << false << true << "a.example: Enforce HTTPS | Changed. | Undo";
        QTest::newRow("undone") << true << false << "a.example: Enforce HTTPS | Changed. Undone. | ";
        // Applying the change again puts an undo under the same id into the map. The mark on this
        // older entry counts for more than the map, so the link stays away.
        QTest::newRow("undone, applied again meanwhile")
            << true << true << "a.example: Enforce HTTPS | Changed. Undone. | ";
    }
    void undoneChangesStayMarked()
    {
        QFETCH(bool, undone);
        QFETCH(bool, undoKnown);
        QFETCH(QString, line);
        CloudflareChange entry = change(QStringLiteral("a.example"), QStringLiteral("https"));
        // Being set is what counts: the time itself does not appear in the line.
        if (undone)
            entry.undoneAt = QDateTime(QDate(2026, 3, 1), QTime(9, 30), QTimeZone::utc());
        std::map<QString, QString> undo;
        if (undoKnown)
            undo[entry.id] = QStringLiteral("setting:always_use_https=off");
        const auto section = CloudflareAdviceText::changesSection({entry}, undo, [](const QString&) { return false; });
        // Ends the test before the optional is dereferenced, should there be no section.
        QVERIFY(section);
        QCOMPARE(texts(*section), QStringList{line});
    }

    void about_data()
    {
        QTest::addColumn<int>("workers");
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<int>("zones");
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("delivery");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("encryption");
        // With one Worker and no CNAME records the sentence names neither Pages nor a tunnel, and
        // the verb is singular.
        QTest::newRow("one Worker, one domain")
            << 1 << QStringList{} << qint64(7) << 1 << "last 7 days"
            << "1 Worker serves 980 requests in 7 days."
            << "Cloudflare tells every browser where to find 1 domain — fast and worldwide."
            << "0 of 1 domain enforce HTTPS, 0 also check the certificate at the origin.";
        // The targets decide what a record counts as: two end in pages.dev and give "2 Pages
        // sites", one ends in cfargotunnel.com and gives the domain served from the user's own
        // machine. The requests stay at 980, since the second zone has none, and "1 day" is
        // singular while the domains are plural.
        QTest::newRow("Pages and a tunnel, two domains")
            << 2 << QStringList{"a.pages.dev", "b.pages.dev", "x.cfargotunnel.com"} << qint64(1) << 2 << "last 1 day"
            << "2 Workers and 2 Pages sites, 1 domain straight from one of your machines serve 980 requests in 1 day."
            << "Cloudflare tells every browser where to find 2 domains — fast and worldwide."
            << "0 of 2 domains enforce HTTPS, 0 also check the certificate at the origin.";
    }
    void about()
    {
        QFETCH(int, workers);
        QFETCH(QStringList, records);
        QFETCH(qint64, days);
        QFETCH(int, zones);
        QFETCH(QString, when);
        QFETCH(QString, delivery);
        QFETCH(QString, address);
        QFETCH(QString, encryption);
        const auto page = CloudflareAboutText::page(workersAccount(workers, records, days, zones));
        QCOMPARE(page.when, when);
        QCOMPARE(page.meta, QStringLiteral("The specialist a one-person team would not have otherwise"));
        QCOMPARE(page.sections.size(), 7u);
        // Sections are looked up by heading, number included, so a changed number or title is
        // noticed as well as changed prose.
        QCOMPARE(headed(page.sections, QStringLiteral("2 · Delivery"))->prose, delivery);
        QCOMPARE(headed(page.sections, QStringLiteral("1 · Address"))->prose, address);
        QCOMPARE(headed(page.sections, QStringLiteral("4 · Encryption"))->prose, encryption);
    }

    void aboutWithoutAnAccount()
    {
        // Without a snapshot the title stays the same, but the period is empty and the meta line
        // missing. One section replaces the seven, so no figures appear that were never read.
        const auto page = CloudflareAboutText::page(std::nullopt);
        QCOMPARE(page.title, "What Cloudflare does for you");
        QCOMPARE(page.when, QString());
        QVERIFY(!page.meta);
        QCOMPARE(page.sections.size(), 1u);
        QCOMPARE(page.sections.front().prose, QStringLiteral("Tavrin has not read your account yet."));
    }

    void projectLine()
    {
        // Without zones and Workers there is no section, not even an empty one.
        QVERIFY(!CloudflareLinksText::projectLine({}, {}));
        const auto line = CloudflareLinksText::projectLine(
            {{.id = QStringLiteral("z1"), .name = QStringLiteral("shop.example"), .requests = 0, .serverErrors = 3},
             {.id = QStringLiteral("z2"), .name = QStringLiteral("calm.example"), .requests = 2'500'000}},
            {{.name = QStringLiteral("api"), .requests = 2000, .errors = 30}});
        QCOMPARE(line->heading, "Cloudflare");
        // Zones come first, then Workers with "Worker" before the name. Three errors without
        // requests read as 0.0% here, where the list's zone line says "hardly any errors". 30 of
        // 2,000 calls are 1.5%, and 2,500,000 requests shorten to 2.5M.
        QCOMPARE(texts(*line),
                 (QStringList{"shop.example | 0 requests · 0.0% errors | View",
                              "calm.example | 2.5M requests · no errors | View",
                              "Worker api | 2,000 calls · 1.5% errors | View"}));
        // The action key is "view:" and the route of the page. A zone is addressed by its id, a
        // Worker by its name.
        QCOMPARE(line->lines[0].actionKey, "view:cf:zone:z1");
        QCOMPARE(line->lines[2].actionKey, "view:cf:worker:api");
    }

    void belongsTo()
    {
        const QUuid known = QUuid::createUuid();
        const std::vector<FolderCache> folders{
            {.id = known, .displayName = QStringLiteral("Shop"), .path = QStringLiteral("/home/u/src/shop")}};
        // The first id belongs to no watched folder and is dropped without a line. The last
        // argument is the home folder, which shortens the path to "~/src/shop".
        const auto projects = CloudflareLinksText::projects({QUuid::createUuid(), known}, folders,
                                                            QStringLiteral("/home/u"));
        const CloudflareZoneSection section = CloudflareLinksText::belongsTo(projects);
        QCOMPARE(texts(section), QStringList{"Shop | ~/src/shop | Open"});
        // The id is written without braces, and whatever reads the key has to expect that form.
        QCOMPARE(section.lines[0].actionKey, QStringLiteral("open:") + known.toString(QUuid::WithoutBraces));
        // An empty list gives one line that explains why nothing fits, without a note or an
        // action.
        QCOMPARE(texts(CloudflareLinksText::belongsTo({})),
                 QStringList{"Not matched to a project in your watched folders (no route, no CNAME, no Wrangler name "
                             "fits). |  | "});
    }
};

TAVRIN_TEST(CloudflarePageTextsTest)
#include "CloudflarePageTextsTest.moc"
