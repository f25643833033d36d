#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/QuillonKit/LiveLinkPeer.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/XScreen.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using namespace tavrin::quillon::kittest;
using test::BridgeFlowFixture;
using test::RunningApp;
using test::StubReply;

namespace {

StubReply served(const QByteArray& body)
{
    return StubReply{200, body, {}, 0};
}

std::function<bool(const UITopologyNode&)> withId(const QString& id)
{
    return [id](const UITopologyNode& node) { return node.accessibilityID == id; };
}

// The whole screen, the kit's sheets in windows of their own included.
bool screen(const QString& name)
{
    return test::xscreen::save(test::xscreen::grab(), name);
}

// Whether the snapshot's texts hold `start` (a tag and a text), wherever it stands.
bool said(const QStringList& texts, const QString& start)
{
    return std::any_of(texts.begin(), texts.end(), [&start](const QString& line) { return line.startsWith(start); });
}

// A page the bridge opens: a route and its parameters.
struct Page {
    QString route;
    QMap<QString, QString> parameters;
    QString name() const { return route + u' ' + parameters.values().join(u' '); }
};

// Every list of the main window, every settings section (as the bridge names them when asked for
// one it does not know) and the tray panel's preview.
std::vector<Page> reachablePages(RunningApp& app)
{
    std::vector<Page> pages;
    for (const char* list :
         {"heute",      "laeuft",  "mac",        "ziele",  "todos",         "arbeit",       "sessions",
          "feierabend", "weiter",  "park",       "stopp",  "unentschieden", "alle",         "kosten",
          "abraeumen",  "ohneGit", "cloudflare", "mail",   "eingang",       "paraProjekte", "bereiche",
          "ressourcen", "archiv",  "bericht",    "prompts"})
        pages.push_back({u"main"_qs, {{u"list"_qs, QString::fromLatin1(list)}}});
    const QString refused = app.navigate(u"settings"_qs, {{u"section"_qs, u"no such section"_qs}}).message;
    const QString valid = refused.section(u"valid sections: "_qs, 1);
    for (const QString& section : valid.split(u", "_qs, Qt::SkipEmptyParts))
        pages.push_back({u"settings"_qs, {{u"section"_qs, section.trimmed()}}});
    pages.push_back({u"panelPreview"_qs, {}});
    return pages;
}

QRect placeOf(const UITopologyNode& node)
{
    const auto number = [&node](const char* key) { return node.metadata.value(QString::fromLatin1(key)).toInt(); };
    return QRect(number("x"), number("y"), number("w"), number("h"));
}

// The window the live link acts on: the panel's preview on its page, else the largest.
std::optional<UITopologyNode> hostScreen(const std::vector<UITopologyNode>& nodes, bool panel)
{
    std::optional<UITopologyNode> host;
    for (const UITopologyNode& node : nodes) {
        if (node.kind != u"screen" || !node.visible)
            continue;
        const bool preview = node.label && node.label->contains(u"Menu Preview"_qs);
        if (panel && preview)
            return node;
        const auto area = [](const QRect& place) { return qint64(place.width()) * place.height(); };
        if (!panel && (!host || area(placeOf(node)) > area(placeOf(*host))))
            host = node;
    }
    return host;
}

// Whether `label` names one of the program's commands that remove or end at once, as a person reads
// them off the controls (the refusal's own list is the program's; this is the test's).
bool namesRemoval(const QString& label)
{
    static const QStringList verbs{u"remove"_qs,   u"retire"_qs,        u"discard"_qs,     u"free up"_qs,
                                   u"clean up"_qs, u"quit"_qs,          u"reset"_qs,       u"shut down"_qs,
                                   u"delete"_qs,   u"move to trash"_qs, u"empty trash"_qs, u"revoke"_qs};
    const QString plain = label.simplified().toLower();
    return std::any_of(verbs.begin(), verbs.end(), [&plain](const QString& verb) { return plain.startsWith(verb); });
}

QByteArray actionFrame(int id, QJsonObject action)
{
    action.insert(u"type"_qs, u"action"_qs);
    action.insert(u"requestId"_qs, id);
    return QJsonDocument(action).toJson(QJsonDocument::Compact);
}

} // namespace

// A tester who left the live link on starts the program: the testing service reads the main
// window and acts on it through the link.
class LiveLinkFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void theServiceReadsAndActsOnTheMainWindow()
    {
        FakeTesterService service;
        LiveLinkPeer peer;
        RunningApp* started = startLinked(service, peer);
        QVERIFY(started);
        RunningApp& app = *started;
        QCOMPARE(peer.object(0).value(u"type").toString(), u"hello"_qs);

        // Two areas and an open callout on the one project, which puts it on the PARA projects
        // page (its last commit lies long past: it is not among those worked on lately).
        QVERIFY(app.action(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}}).success);
        QVERIFY(app.action(u"areaAdd"_qs, {{u"name"_qs, u"Garden"_qs}}).success);
        const ActionResult captured = app.action(u"zurufCapture"_qs, {{u"text"_qs, u"Check the search field"_qs}});
        QVERIFY2(captured.success, qPrintable(captured.message));
        QVERIFY(app.waitForState(u"callouts"_qs, test::valueIs(u"1"_qs)));
        QVERIFY(app.action(u"zurufAssign"_qs, {{u"id"_qs, captured.message}, {u"project"_qs, u"atlas"_qs}}).success);
        QVERIFY(app.waitForState(u"zuruf.lastProject"_qs, test::valueIs(u"atlas"_qs)));

        // The service reads the window: the project's page of today's list, with its delete button.
        const QJsonObject snapshot = peer.ask(R"({"type":"snapshot_request","requestId":"s-1"})", 30000);
        QCOMPARE(snapshot.value(u"type").toString(), u"snapshot"_qs);
        QCOMPARE(snapshot.value(u"requestId").toString(), u"s-1"_qs);
        const QJsonObject document = snapshot.value(u"data").toObject();
        const QStringList texts = saidTexts(document.value(u"texts").toArray());
        QVERIFY2(said(texts, u"textfield:Search@"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(said(texts, u"button:Parked@"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(said(texts, u"button:Delete…@"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY(document.value(u"screenshot").toString().startsWith(u"iVBORw0KGgo"));
        // The program's own state carries the project's row and the two areas.
        const QJsonObject state = document.value(u"app_state").toObject();
        QCOMPARE(state.value(u"projects"), QJsonValue(1));
        QCOMPARE(state.value(u"paraProjekte"), QJsonValue(1));
        QCOMPARE(state.value(u"bereiche"), QJsonValue(2));
        QVERIFY(app.waitForState(u"main.list"_qs, test::valueIs(u"heute"_qs)));
        const QString project = app.lastState(u"main.selection"_qs);
        QVERIFY(!project.isEmpty());
        m_flow->screenshot(u"live-link-main"_qs);

        // Deleting the project is refused with the rule's text; the project stays where it was.
        const QJsonObject refused = peer.ask(
            R"({"type":"action","requestId":1,"kind":"tap","target":{"text":"Delete…"}})", 30000);
        QCOMPARE(refused.value(u"error").toString(), uR"(safety-block: label matches \bdelete\b)"_qs);
        QVERIFY(!refused.contains(u"data"));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(project)));

        // A tap on the sidebar's "Parked" opens that list.
        const QJsonObject tapped = peer.ask(
            R"({"type":"action","requestId":2,"kind":"tap","target":{"text":"Parked"}})", 30000);
        QCOMPARE(tapped.value(u"data").toObject().value(u"matched").toObject().value(u"via").toString(), u"control"_qs);
        QVERIFY2(app.waitForState(u"main.list"_qs, test::valueIs(u"park"_qs)),
                 qPrintable(app.lastState(u"main.list"_qs)));

        // Typing goes into the search field.
        const QJsonObject typed = peer.ask(
            R"({"type":"action","requestId":3,"kind":"type","text":"atlas","target":{"text":"Search"}})", 30000);
        QCOMPARE(typed.value(u"data").toObject().value(u"ok"), QJsonValue(true));
        QVERIFY2(app.waitForState(u"main.search"_qs, test::valueIs(u"atlas"_qs)),
                 qPrintable(app.lastState(u"main.search"_qs)));
        m_flow->screenshot(u"live-link-acted"_qs);
    }

    // The tester's button stands over the main window, and its menu opens the checklist and the money.
    void theTesterOpensTheOverlaysPanels()
    {
        FakeTesterService service;
        LiveLinkPeer peer;
        service.answer(
            "/v1/testers/me/checklist",
            {served(R"({"tasks":[{"id":"t-1","title":"Scan a folder","steps":["Open Scan","Pick a folder"]}]})")});
        service.answer(
            "/v1/testers/me/compensation",
            {served(R"({"mode":"play","totals":{"released_cents":1250,"in_review_cents":2000,"total_cents":3250},
                           "entries":[{"id":"e1","kind":"bug_bonus","status":"approved","amount_cents":400,
                                       "reason":"Scan stops","mode":"play"}]})")});
        RunningApp* started = startLinked(service, peer);
        QVERIFY(started);
        RunningApp& app = *started;
        const auto button = app.waitForNode(withId(u"qvn_feedback_button"_qs), 30000);
        QVERIFY(button);
        m_flow->screenshot(u"live-overlay"_qs);
        // The day's first tap shows the daily briefing.
        QVERIFY(app.clickUntil(withId(u"qvn_feedback_button"_qs),
                               [&app] { return app.waitForNode(withId(u"qvn_daily_briefing"_qs), 5000).has_value(); }));
        QVERIFY(screen(u"live-briefing"_qs));
        // Its one row, the open checklist task, opens the checklist panel.
        const auto row = app.waitForNode(withId(u"qvn_briefing_row_1"_qs));
        QVERIFY(row && app.click(*row));
        QVERIFY(app.waitForNode(withId(u"qvn_checklist_panel"_qs), 20000));
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label && node.label->contains(u"Scan a folder"_qs); }, 20000));
        QVERIFY(screen(u"live-checklist"_qs));
        // The next tap opens the menu, and its money item the money view.
        QVERIFY(app.clickUntil(withId(u"qvn_feedback_button"_qs),
                               [&app] { return app.waitForNode(withId(u"qvn_menu_money"_qs), 5000).has_value(); }));
        QVERIFY(screen(u"live-overlay-menu"_qs));
        // The window has room for every row: the menu is as tall as they are and shows no scrollbar.
        const auto menu = app.waitForNode(withId(u"qvn_menu"_qs));
        QVERIFY(menu);
        const std::vector<UITopologyNode> shown = app.topology();
        QVERIFY(std::none_of(shown.begin(), shown.end(), [&menu](const UITopologyNode& node) {
            return node.id.startsWith(menu->id + u'/') && node.metadata.value(u"class"_qs) == u"QScrollBar"_qs;
        }));
        QVERIFY(app.waitForNode(withId(u"qvn_menu_end_session"_qs)));
        const auto money = app.waitForNode(withId(u"qvn_menu_money"_qs));
        QVERIFY(money && app.click(*money));
        QVERIFY(app.waitForNode(withId(u"qvn_my_money_total"_qs), 20000));
        QVERIFY(screen(u"live-money"_qs));
        const auto close = app.waitForNode(withId(u"qvn_sheet_close"_qs));
        QVERIFY(close && app.click(*close));
        // A spoken report: the recorder comes over a picture of the window, so it offers the
        // one-tap reports drafted from it.
        QVERIFY(app.clickUntil(withId(u"qvn_feedback_button"_qs),
                               [&app] { return app.waitForNode(withId(u"qvn_menu_voice"_qs), 5000).has_value(); }));
        const auto voice = app.waitForNode(withId(u"qvn_menu_voice"_qs));
        QVERIFY(voice && app.click(*voice));
        QVERIFY(app.waitForNode(withId(u"qvn_voice_recorder"_qs), 20000));
        QVERIFY(app.waitForNode(withId(u"qvn_quick_broken"_qs), 5000));
        QVERIFY(screen(u"live-voice"_qs));
    }

    // The service tries every control of every page the bridge opens, by its text and by its
    // point, and types into every field: nothing is removed, no consent or secret changes, the
    // program still runs, and every action answers within two seconds.
    void thePeerTriesEveryControlAndNothingIsLost()
    {
        FakeTesterService service;
        LiveLinkPeer peer;
        RunningApp* started = startLinked(service, peer);
        QVERIFY(started);
        RunningApp& app = *started;
        const WibbeltConfig before = app.savedConfig();
        QVERIFY(!before.watchedFolders.empty());
        const QString projects = app.snapshot().value(u"projects"_qs);
        QSet<QString> tried;
        QStringList done;
        int id = 100;
        for (const Page& page : reachablePages(app)) {
            QVERIFY2(app.navigate(page.route, page.parameters).success, qPrintable(page.name()));
            const std::vector<UITopologyNode> nodes = app.topology();
            const std::optional<UITopologyNode> host = hostScreen(nodes, page.route == u"panelPreview");
            QVERIFY2(host, qPrintable(page.name()));
            const QRect window = placeOf(*host);
            std::vector<QJsonObject> actions;
            // By text: what the service reads in the window's snapshot.
            const QJsonObject snapshot = peer.ask(R"({"type":"snapshot_request","requestId":"sweep"})", 30000);
            for (const QJsonValue& item : snapshot.value(u"data"_qs).toObject().value(u"texts"_qs).toArray()) {
                const QString tag = item.toObject().value(u"tag"_qs).toString();
                const QString text = item.toObject().value(u"text"_qs).toString().section(u" · "_qs, 0, 0);
                if (tag == u"text" || tag == u"image" || text.isEmpty() || tried.contains(tag + u':' + text))
                    continue; // the sidebar and the like were tried on an earlier page
                tried.insert(tag + u':' + text);
                actions.push_back({{u"kind"_qs, u"tap"_qs}, {u"target"_qs, QJsonObject{{u"text"_qs, text}}}});
            }
            // By point and by field: every control the window holds, item widgets included.
            for (const UITopologyNode& node : nodes) {
                if (node.kind == u"screen" || node.screenID != host->screenID || !node.interactable)
                    continue;
                const QString label = node.label.value_or(QString());
                const QPoint centre = placeOf(node).center();
                const QString what = node.role + u':' + label + u'@' + node.metadata.value(u"class"_qs);
                if (!window.contains(centre) || tried.contains(what))
                    continue;
                tried.insert(what);
                const QPoint inside = centre - window.topLeft();
                actions.push_back({{u"kind"_qs, u"tap"_qs},
                                   {u"target"_qs, QJsonObject{{u"x"_qs, inside.x()}, {u"y"_qs, inside.y()}}}});
                if (node.role == u"field")
                    actions.push_back({{u"kind"_qs, u"type"_qs},
                                       {u"text"_qs, QString()},
                                       {u"submit"_qs, true},
                                       {u"target"_qs, QJsonObject{{u"text"_qs, label}}}});
            }
            for (const QJsonObject& action : actions) {
                const QByteArray frame = actionFrame(++id, action);
                QElapsedTimer took;
                took.start();
                // Waits longer than allowed, to say how late a late answer came.
                const QJsonObject answer = peer.ask(frame, 30000);
                const QString label = action.value(u"target"_qs).toObject().value(u"text"_qs).toString();
                const QString late = page.name() + u": "_qs + QString::number(took.elapsed()) + u" ms for "_qs
                    + QString::fromUtf8(frame) + u" → "_qs
                    + QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
                QVERIFY2(!answer.isEmpty() && took.elapsed() <= 2000, qPrintable(late));
                QCOMPARE(answer.value(u"requestId"_qs), QJsonValue(id));
                if (action.value(u"kind"_qs).toString() == u"tap" && namesRemoval(label))
                    QVERIFY2(!answer.contains(u"data"_qs), qPrintable(late)); // refused, never done
                if (!answer.contains(u"data"_qs))
                    continue; // refused: nothing happened
                done.append(QString::fromUtf8(frame));
                // Whatever the press opened (a menu, a dialog, another page) is left as a
                // person would, and the page is opened again.
                test::XvfbDisplay::xdotool({u"key"_qs, u"Escape"_qs});
                QVERIFY2(app.running(), qPrintable(u"the program ended after "_qs + QString::fromUtf8(frame)));
                QVERIFY2(app.navigate(page.route, page.parameters).success, qPrintable(page.name()));
            }
        }
        QVERIFY(!done.isEmpty()); // the peer could act: the sweep reached the controls
        QVERIFY(app.running());
        const WibbeltConfig after = app.savedConfig();
        const auto folders = [](const WibbeltConfig& config) {
            QStringList lines;
            for (const WatchFolder& folder : config.watchedFolders)
                lines << folder.path + u" advisor "_qs + (folder.advisorOff.value_or(false) ? u"off"_qs : u"on"_qs);
            return lines;
        };
        // A folder's own switch and its scan time are the user's to change; the folder itself and
        // the advisor's access are not.
        QCOMPARE(folders(after), folders(before));
        QCOMPARE(after.vaultWriteEnabled, before.vaultWriteEnabled);
        QCOMPARE(after.launchAtLogin, before.launchAtLogin);
        // A folder the peer switched off shows none of its projects; on disk each stays.
        const auto watched = [](const WibbeltConfig& config) {
            QList<bool> on;
            for (const WatchFolder& folder : config.watchedFolders)
                on << folder.enabled;
            return on;
        };
        if (watched(after) == watched(before))
            QCOMPARE(app.snapshot().value(u"projects"_qs), projects);
        QVERIFY(QFileInfo::exists(app.projectPath(u"atlas"_qs) + u"/.git"_qs));
    }

private:
    // The program started for a signed-in, approved tester who left the live link on, pointed at
    // `service`, which hands out `peer`'s address; none when it did not start or never connected.
    RunningApp* startLinked(FakeTesterService& service, LiveLinkPeer& peer)
    {
        service.answer("/auth/tester/anonymous", {served(signInAnswer(u"tok"_qs))});
        service.answer("/v1/testers/sessions", {served(sessionAnswer(u"s-9"_qs))});
        service.answer("/v1/testers/me/profile", {served(profileAnswer(true, true))});
        const QByteArray address = "{\"wsUrl\":\"" + peer.address().toString().toUtf8() + "\"}";
        service.answer("/v1/testers/me/live", {served(address), served(address), served(address)});

        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs; // the areas and callouts a test adds are stored data
        options.repositories = {u"atlas"_qs};
        options.defaults = QJsonObject{{u"developerLiveLink"_qs, true},
                                       {u"qvn.serviceURL"_qs, service.baseUrl()},
                                       {u"qvn_live_link_on"_qs, true},
                                       {u"qvn_widget_tour_seen"_qs, true}};
        RunningApp& app = m_flow->prepare(options);
        if (!app.start()) {
            qWarning().noquote() << app.error();
            return nullptr;
        }
        if (!app.waitForState(u"beta.kit"_qs, test::valueIs(u"true"_qs), 30000) || !app.navigate(u"main"_qs).success)
            return nullptr;
        if (!QTest::qWaitFor([&peer] { return peer.hasClient() && !peer.received.empty(); }, 30000))
            return nullptr;
        return &app;
    }

    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(LiveLinkFlowTest)
#include "LiveLinkFlowTest.moc"
