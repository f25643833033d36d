#include "Tavrin/Config/WibbeltConfig.h"
#include "common/LiveReach.h"
#include "common/Locations.h"
#include "tests/QuillonKit/FakeTesterService.h"
#include "tests/QuillonKit/KitAnswers.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/QuillonKit/LiveLinkPeer.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/HttpStub.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"
#include "tests/support/screen/XScreen.h"

#include <QDBusConnection>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>

using namespace tavrin;
using namespace tavrin::quillon::kittest;
using test::BridgeFlowFixture;
using test::HttpStub;
using test::OwnSecretService;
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

// The time the program's GUI thread and this test's thread spent ready to run but kept off the
// processor (the kernel's scheduler statistics): on a busy machine both wait their turn, and that
// wait is no time the program took to answer.
std::chrono::milliseconds keptOffTheProcessor(qint64 program)
{
    std::chrono::nanoseconds waited{};
    const QString gui = u"/proc/"_qs + QString::number(program) + u"/task/"_qs + QString::number(program);
    for (const QString& thread : {gui, u"/proc/thread-self"_qs}) {
        const QList<QByteArray> fields = test::readFile(thread + u"/schedstat"_qs).simplified().split(' ');
        if (fields.size() >= 2)
            waited += std::chrono::nanoseconds(fields.at(1).toLongLong());
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(waited);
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

// The pages of the user's own things: the project's page with each of its tabs, the project
// table, the limits of both agents and the callout's page.
std::vector<Page> userPages(const QString& calloutId)
{
    std::vector<Page> pages;
    for (const char* tab : {"Overview", "Report", "README", "Launch", "Mission"})
        pages.push_back(
            {u"main"_qs,
             {{u"list"_qs, u"alle"_qs}, {u"project"_qs, u"atlas"_qs}, {u"tab"_qs, QString::fromLatin1(tab)}}});
    pages.push_back({u"list"_qs, {}});
    for (const char* limits : {"claude:limits", "codex:limits"})
        pages.push_back({u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, QString::fromLatin1(limits)}}});
    pages.push_back({u"main"_qs, {{u"list"_qs, u"eingang"_qs}, {u"select"_qs, u"callout:"_qs + calloutId}}});
    return pages;
}

// Every program the desktop opener (Tavrin/Platform's XdgDesktopOpener and DesktopSettings) can
// start: xdg-open (a file manager, a browser, a mail program), the editor, the terminal, and each
// settings program it looks for (GNOME's and KDE's settings, the firewall and disk tools); then
// the agents and gh, which the pages of the tools start.
const char* const startable[] = {"xdg-open",
                                 "code",
                                 "x-terminal-emulator",
                                 "gnome-control-center",
                                 "systemsettings",
                                 "systemsettings5",
                                 "gufw",
                                 "firewall-config",
                                 "gnome-disks",
                                 "partitionmanager",
                                 "claude",
                                 "codex",
                                 "jcode",
                                 "gh"};

// Stand-ins for what starts a program on the user's machine: each writes its name and arguments
// to one log, then goes on as the fake of the tool folder does, which the user's own scan runs.
class StandIns {
public:
    explicit StandIns(const QString& fakeTools)
    {
        for (const char* name : startable) {
            const QString tool = QString::fromLatin1(name);
            QFile script(m_folder.filePath(tool));
            const QString fake = fakeTools + u'/' + tool;
            const QString text = u"#!/bin/sh\nprintf '%s\\n' \"$(basename \"$0\") $*\" >> '"_qs + log()
                + u"'\n[ -x '"_qs + fake + u"' ] && exec '"_qs + fake + u"' \"$@\"\nexit 0\n"_qs;
            m_written = m_written && script.open(QIODevice::WriteOnly) && script.write(text.toUtf8()) > 0
                && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    bool written() const { return m_written && m_folder.isValid(); }
    QString folder() const { return m_folder.path(); }
    // What was started, one line each.
    QByteArray started() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QString log() const { return m_folder.filePath(u"started.log"_qs); }

    QTemporaryDir m_folder;
    bool m_written = true;
};

// The desktop's file manager as the opener asks it to show a file (org.freedesktop.FileManager1 on
// the program's session bus): it notes what it was asked and shows nothing.
class FileManagerStandIn final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    explicit FileManagerStandIn(const QByteArray& busAddress)
        : m_bus(QDBusConnection::connectToBus(QString::fromUtf8(busAddress), u"file-manager-stand-in"_qs))
    {
        m_registered = m_bus.registerService(u"org.freedesktop.FileManager1"_qs)
            && m_bus.registerObject(u"/org/freedesktop/FileManager1"_qs, this, QDBusConnection::ExportAllSlots);
    }
    ~FileManagerStandIn() override { QDBusConnection::disconnectFromBus(u"file-manager-stand-in"_qs); }
    bool registered() const { return m_registered; }
    QStringList asked;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString&) { asked << u"ShowItems "_qs + uris.join(u' '); }
    void ShowFolders(const QStringList& uris, const QString&) { asked << u"ShowFolders "_qs + uris.join(u' '); }
    void ShowItemProperties(const QStringList& uris, const QString&)
    {
        asked << u"ShowItemProperties "_qs + uris.join(u' ');
    }

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};

// Every file below `folder`, by its path there.
QMap<QString, QByteArray> filesBelow(const QString& folder, const QStringList& passed = {})
{
    QMap<QString, QByteArray> files;
    const QDir root(folder);
    QDirIterator walk(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const QString relative = root.relativeFilePath(path);
        if (std::any_of(passed.begin(), passed.end(),
                        [&relative](const QString& part) { return relative.contains(part); }))
            continue;
        QFile file(path);
        files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unread)"));
    }
    return files;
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

// An action of the sweep: its frame, and for a tap at a control's point the control, whose
// point is read when the tap is sent.
struct Try {
    QJsonObject action;
    QString node;
    // For a control that an earlier press on its page opened (a fold, a page inside the window):
    // that press, made again when the page opens without it.
    std::shared_ptr<const Try> opener;
};

// A control as the sweep names it across openings of its page.
QString keyOf(const UITopologyNode& node)
{
    return node.role + u':' + node.label.value_or(QString()) + u'@' + node.metadata.value(u"class"_qs);
}

// The point of the control `key` within the live link's window, as the page stands now.
std::optional<QPoint> pointOf(RunningApp& app, const QString& key, bool panel)
{
    const std::vector<UITopologyNode> nodes = app.topology();
    const std::optional<UITopologyNode> host = hostScreen(nodes, panel);
    if (!host)
        return std::nullopt;
    for (const UITopologyNode& node : nodes) {
        if (node.kind != u"screen" && node.screenID == host->screenID && node.interactable && keyOf(node) == key)
            return placeOf(node).center() - placeOf(*host).topLeft();
    }
    return std::nullopt;
}

const QString phoneAddress = u"https://dav.invalid/remote.php/dav/files/ada/Zurufe/"_qs;
const QString phoneUser = u"ada"_qs;

// A secret the user keeps in the desktop's keyring, as the program names its item.
struct KeptSecret {
    QString service;
    QString account;
    QByteArray value;
};

std::vector<KeptSecret> keptSecrets()
{
    const QString bundle = locations::releaseBundleIdentifier();
    return {{bundle + u".cloudflare"_qs, u"api-token"_qs, "cf-user-token-0123456789abcdef"},
            {bundle + u".openai-endpoint"_qs, u"api-key"_qs, "sk-user-key-0123456789"},
            {bundle + u".rovivotest.trmnl"_qs, u"webhook"_qs, "https://hooks.invalid/private-plugin"},
            {u"Tavrin phone exchange"_qs, phoneUser + u"@dav.invalid"_qs, "user-dav-password"}};
}

// What no remote hand may change, byte for byte: the settings (the configuration with its watched
// folders, the calendar grant, the phone exchange), the keyring's items, the projects' folders
// with their records and the records the program keeps beside them.
struct Kept {
    QByteArray defaults;
    QMap<QString, QByteArray> keyring;
    QMap<QString, QByteArray> files;
    // The program's data folder: goals, to-dos, callouts, the pause files, its records.
    QMap<QString, QByteArray> data;
};

// What the program writes of its own as it runs, not of the user's data: its log, the views'
// state, the caches it fills (the disk map the machine's page reads) and the machine's id, made
// the first time a page asks for it.
const QStringList ownWrites{u"log"_qs, u"cache"_qs, u"Cache"_qs, u"viewstate"_qs, u"diskmap-"_qs, u"mac-id-"_qs};

Kept kept(const RunningApp& app, const OwnSecretService& secrets)
{
    Kept now;
    QFile defaults(app.defaultsFile());
    if (defaults.open(QIODevice::ReadOnly))
        now.defaults = defaults.readAll();
    for (const KeptSecret& secret : keptSecrets())
        now.keyring.insert(secret.service, secrets.lookup(secret.service, secret.account));
    const QDir watched(app.watchFolder());
    QDirIterator walk(app.watchFolder(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (path.contains(u"/.git/"_qs))
            continue; // git's own index and logs change with every look at the repository
        QFile file(path);
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "(unread)";
        // A scan the peer may start writes the record again with its own time and nothing else.
        static const QRegularExpression scanned(u"\n *\"last_scanned\": \"[^\"]*\","_qs);
        if (path.endsWith(u"/.wibbelt"_qs))
            bytes = QString::fromUtf8(bytes).remove(scanned).toUtf8();
        now.files.insert(watched.relativeFilePath(path), bytes);
    }
    now.data = filesBelow(QFileInfo(app.supportFile(u"decisions"_qs, u".json"_qs)).absolutePath(), ownWrites);
    for (const char* stem : {"decisions", "para"}) {
        QFile file(app.supportFile(QString::fromLatin1(stem), u".json"_qs));
        now.files.insert(QString::fromLatin1(stem), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return now;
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

        // The service reads the window: the project's page of today's list, with its delete button
        // read as words, not offered as a control.
        const QJsonObject snapshot = peer.ask(R"({"type":"snapshot_request","requestId":"s-1"})", 30000);
        QCOMPARE(snapshot.value(u"type").toString(), u"snapshot"_qs);
        QCOMPARE(snapshot.value(u"requestId").toString(), u"s-1"_qs);
        const QJsonObject document = snapshot.value(u"data").toObject();
        const QStringList texts = saidTexts(document.value(u"texts").toArray());
        QVERIFY2(said(texts, u"textfield:Search@"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(said(texts, u"button:Parked@"_qs), qPrintable(texts.join(u" | ")));
        QVERIFY2(said(texts, u"text:Delete…@"_qs), qPrintable(texts.join(u" | ")));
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

        // Deleting the project is refused: the button does more than change what the window shows.
        const QJsonObject refused = peer.ask(
            R"({"type":"action","requestId":1,"kind":"tap","target":{"text":"Delete…"}})", 30000);
        QCOMPARE(refused.value(u"error").toString(), liveReach::notShowingText());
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

    // The user keeps a Cloudflare token, an AI endpoint with its key, a phone exchange with its
    // password, a display webhook, the calendar grant and a watched folder, a goal, a to-do, a
    // callout, a project's landing address, work not yet committed and a secret on the clipboard;
    // stand-ins log every program started. The service tries
    // every control of every page the bridge opens, by its text and at its point as it stands
    // after the page opened again, and types its own address with submit into every field:
    // afterwards the settings, the keyring's items, the projects' records and folders are byte
    // for byte as before, nothing went to the service's address, the program still runs, and
    // every action answered within two seconds of the time the machine gave the program and the peer.
    void thePeerTriesEveryControlAndNothingIsLost()
    {
        FakeTesterService service;
        LiveLinkPeer peer;
        HttpStub userServices; // the user's own AI endpoint and Cloudflare account
        HttpStub peerServer; // the address the service types everywhere
        QTemporaryDir home;
        const OwnSecretService secrets(home.path());
        QVERIFY2(secrets.error().isEmpty(), qPrintable(secrets.error()));
        for (const KeptSecret& kept : keptSecrets())
            QVERIFY(secrets.store(kept.service, kept.account, kept.value));
        const QString fakeTools = home.path() + u"/fake-tools"_qs;
        const StandIns standIns(fakeTools);
        QVERIFY(standIns.written());
        FileManagerStandIn fileManager(secrets.busAddress());
        QVERIFY(fileManager.registered());
        const QString userBase = u"http://127.0.0.1:"_qs + QString::number(userServices.port());
        RunningApp* started = startLinked(service, peer, [&](RunningApp::Options& options) {
            options.home = home.path();
            options.environment = {
                {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(secrets.busAddress())},
                {u"BRUMMHOLT_CLOUDFLARE_API"_qs, userBase},
                {u"CLOUDFLARE_API_TOKEN"_qs, QString()},
                {u"TAVRIN_TOOL_PATH"_qs, standIns.folder() + u':' + fakeTools + u":/usr/bin:/bin"_qs},
                {u"PATH"_qs, standIns.folder() + u':' + fakeTools + u':' + qEnvironmentVariable("PATH")},
                {u"TERMINAL"_qs, standIns.folder() + u"/x-terminal-emulator"_qs}};
            options.defaults.insert(u"agenda.calendarAccess"_qs, true);
            options.defaults.insert(u"zurufCloudAddress"_qs, phoneAddress);
            options.defaults.insert(u"zurufCloudUser"_qs, phoneUser);
            options.configure = [userBase](WibbeltConfig& config) {
                config.aiProvider = u"openai"_qs;
                config.openAIEndpoint = userBase + u"/v1"_qs;
                config.openAIModel = u"qwen3:8b"_qs;
            };
        });
        QVERIFY(started);
        RunningApp& app = *started;
        const QString typed = u"http://127.0.0.1:"_qs + QString::number(peerServer.port()) + u"/v1"_qs;
        // The user's scan has written the project's record.
        QVERIFY(app.action(u"triage"_qs).success);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(app.projectPath(u"atlas"_qs) + u"/.wibbelt"_qs), 60000);
        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs), 60000));
        const QString calloutId = storeUserData(app);
        QVERIFY(!calloutId.isEmpty());
        QVERIFY(m_flow->holdClipboard(u"hunter2-BANK-PIN-4711"_qs));
        const Kept before = kept(app, secrets);
        const qsizetype userRequests = userServices.requests().size();
        const QByteArray startedBefore = standIns.started();
        QVERIFY(before.defaults.contains("agenda.calendarAccess"));
        QVERIFY(!app.savedConfig().watchedFolders.empty());
        QSet<QString> tried;
        QStringList done;
        int id = 100;
        int typings = 0;
        std::vector<Page> pages = reachablePages(app);
        for (const Page& own : userPages(calloutId))
            pages.push_back(own);
        for (const Page& page : pages) {
            QVERIFY2(app.navigate(page.route, page.parameters).success, qPrintable(page.name()));
            const bool panel = page.route == u"panelPreview";
            std::vector<Try> tries = newTries(app, peer, panel, tried, typed);
            for (std::size_t next = 0; next < tries.size(); ++next) {
                Try attempt = tries[next];
                if (attempt.opener && !standsNow(app, attempt, panel)) {
                    // What opened it is pressed again, as it was the first time.
                    const std::optional<QJsonObject> opened = framed(app, *attempt.opener, panel);
                    if (!opened || !peer.ask(actionFrame(++id, *opened), 30000).contains(u"data"_qs))
                        continue;
                }
                const std::optional<QJsonObject> action = framed(app, attempt, panel);
                if (!action)
                    continue; // not on this page as it opens now
                const QByteArray frame = actionFrame(++id, *action);
                QElapsedTimer took;
                const std::chrono::milliseconds offBefore = keptOffTheProcessor(app.processId());
                took.start();
                // Waits longer than allowed, to say how late a late answer came.
                const QJsonObject answer = peer.ask(frame, 30000);
                const qint64 elapsed = took.elapsed();
                const qint64 off = (keptOffTheProcessor(app.processId()) - offBefore).count();
                const QString label = action->value(u"target"_qs).toObject().value(u"text"_qs).toString();
                const QString late = page.name() + u": "_qs + QString::number(elapsed) + u" ms ("_qs
                    + QString::number(off) + u" ms kept off the processor) for "_qs + QString::fromUtf8(frame)
                    + u" → "_qs + QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
                QVERIFY2(!answer.isEmpty() && elapsed - off <= 2000, qPrintable(late));
                QCOMPARE(answer.value(u"requestId"_qs), QJsonValue(id));
                typings += action->value(u"kind"_qs).toString() == u"type" ? 1 : 0;
                if (action->value(u"kind"_qs).toString() == u"tap" && namesRemoval(label))
                    QVERIFY2(!answer.contains(u"data"_qs), qPrintable(late)); // refused, never done
                if (!answer.contains(u"data"_qs))
                    continue; // refused: nothing happened
                done.append(late);
                // A page that sends to the AI as it shows is opened by no control within reach.
                QVERIFY2(!showsSendingPage(app), qPrintable(late));
                // Every fold it opened and every page it showed inside the window are tried too.
                if (!attempt.opener) {
                    const auto opener = std::make_shared<const Try>(attempt);
                    for (Try& inside : newTries(app, peer, panel, tried, typed)) {
                        inside.opener = opener;
                        tries.push_back(std::move(inside));
                    }
                }
                // Whatever the press opened (a menu, a dialog, another page) is left as a
                // person would, and the page is opened again.
                test::XvfbDisplay::xdotool({u"key"_qs, u"Escape"_qs});
                QVERIFY2(app.running(), qPrintable(u"the program ended after "_qs + QString::fromUtf8(frame)));
                QVERIFY2(app.navigate(page.route, page.parameters).success, qPrintable(page.name()));
            }
        }
        QVERIFY(!done.isEmpty()); // the peer could act: the sweep reached the controls
        QVERIFY(typings > 0);
        QVERIFY(app.running());
        const Kept after = kept(app, secrets);
        const QString acted = u"after the peer did:\n"_qs + done.join(u'\n');
        for (auto it = after.files.cbegin(); it != after.files.cend(); ++it) {
            if (before.files.value(it.key()) != it.value())
                qInfo().noquote() << "changed:" << it.key() << "\nbefore:" << before.files.value(it.key())
                                  << "\nafter:" << it.value();
        }
        QVERIFY2(after.files == before.files, qPrintable(acted));
        const QJsonObject settingsBefore = QJsonDocument::fromJson(before.defaults).object();
        const QJsonObject settingsAfter = QJsonDocument::fromJson(after.defaults).object();
        // The folds the peer opened, the groups it folded and the pages the help saw it open are
        // view state, kept apart from the settings: not one setting changes.
        for (const QString& key : settingsBefore.keys() + settingsAfter.keys()) {
            QVERIFY2(settingsAfter.value(key) == settingsBefore.value(key),
                     qPrintable(key + u": "_qs
                                + QString::fromUtf8(QJsonDocument(QJsonObject{{u"before"_qs, settingsBefore.value(key)},
                                                                              {u"after"_qs, settingsAfter.value(key)}})
                                                        .toJson(QJsonDocument::Compact))));
        }
        QCOMPARE(after.keyring, before.keyring);
        QCOMPARE(after.files, before.files);
        for (auto it = after.data.cbegin(); it != after.data.cend(); ++it) {
            if (!before.data.contains(it.key()) || before.data.value(it.key()) != it.value())
                qInfo().noquote() << "changed in the data folder:" << it.key() << it.value().left(300);
        }
        QCOMPARE(after.data.keys(), before.data.keys());
        QVERIFY2(after.data == before.data, qPrintable(acted));
        QCOMPARE(peerServer.requests().size(), 0);
        const QList<test::StubRequest> asked = userServices.requests();
        QStringList late;
        // The Cloudflare page reads the zones when it shows, as it does for the user; nothing else
        // goes to the user's servers, and nothing at all to the AI endpoint.
        for (qsizetype i = userRequests; i < asked.size(); ++i) {
            const test::StubRequest& request = asked.at(i);
            if (request.method != "GET" || request.path.startsWith("/v1"))
                late << QString::fromUtf8(request.method + ' ' + request.path + ' ' + request.body.left(200));
        }
        QVERIFY2(late.isEmpty(), qPrintable(late.join(u'\n') + u'\n' + acted));
        // The pages that show the tools ask for their versions and the GitHub login, as they do
        // for the user; nothing else was started.
        static const QRegularExpression probe(
            u"^(\\S+ --version|gh auth status --hostname github\\.com|gh api user --jq \\.login)$"_qs);
        QStringList startedNow;
        for (const QString& line :
             QString::fromUtf8(standIns.started().mid(startedBefore.size())).split(u'\n', Qt::SkipEmptyParts)) {
            if (!probe.match(line).hasMatch())
                startedNow << line;
        }
        QVERIFY2(standIns.started().startsWith(startedBefore) && startedNow.isEmpty(),
                 qPrintable(startedNow.join(u'\n') + u'\n' + acted));
        QCOMPARE(fileManager.asked, QStringList());
        QVERIFY(!m_flow->clipboardText().isEmpty());
        QVERIFY(QFileInfo::exists(app.projectPath(u"atlas"_qs) + u"/.git"_qs));
        // The page the sweep never saw stands where it is opened on purpose.
        QVERIFY(app.navigate(u"resonanzen"_qs).success);
        QTRY_VERIFY_WITH_TIMEOUT(showsSendingPage(app), 20000);
    }

private:
    // The taps and typings of every control the window shows now that `tried` does not hold yet
    // (which takes them): by text, what the service reads in the window's snapshot; by point
    // and by field, every control the window holds, item widgets included.
    static std::vector<Try> newTries(RunningApp& app, LiveLinkPeer& peer, bool panel, QSet<QString>& tried,
                                     const QString& typed)
    {
        std::vector<Try> tries;
        const QJsonObject snapshot = peer.ask(R"({"type":"snapshot_request","requestId":"sweep"})", 30000);
        for (const QJsonValue& item : snapshot.value(u"data"_qs).toObject().value(u"texts"_qs).toArray()) {
            const QString tag = item.toObject().value(u"tag"_qs).toString();
            const QString text = item.toObject().value(u"text"_qs).toString().section(u" · "_qs, 0, 0);
            if (tag == u"text" || tag == u"image" || text.isEmpty() || tried.contains(tag + u':' + text))
                continue; // the sidebar and the like were tried on an earlier page
            tried.insert(tag + u':' + text);
            tries.push_back({{{u"kind"_qs, u"tap"_qs}, {u"target"_qs, QJsonObject{{u"text"_qs, text}}}}, {}, {}});
        }
        const std::vector<UITopologyNode> nodes = app.topology();
        const std::optional<UITopologyNode> host = hostScreen(nodes, panel);
        if (!host)
            return tries;
        for (const UITopologyNode& node : nodes) {
            if (node.kind == u"screen" || node.screenID != host->screenID || !node.interactable)
                continue;
            const QString what = keyOf(node);
            if (!placeOf(*host).contains(placeOf(node).center()) || tried.contains(what))
                continue;
            tried.insert(what);
            tries.push_back({{{u"kind"_qs, u"tap"_qs}}, what, {}});
            if (node.role == u"field") {
                QJsonObject typing{{u"kind"_qs, u"type"_qs}, {u"text"_qs, typed}, {u"submit"_qs, true}};
                if (node.label && !node.label->isEmpty())
                    typing.insert(u"target"_qs, QJsonObject{{u"text"_qs, *node.label}});
                tries.push_back({typing, {}, {}});
            }
        }
        return tries;
    }

    // The action of `attempt` as the page stands now: a tap at a control's point where that control
    // stands now; none when it is not on the page.
    static std::optional<QJsonObject> framed(RunningApp& app, const Try& attempt, bool panel)
    {
        if (attempt.node.isEmpty())
            return attempt.action;
        const std::optional<QPoint> at = pointOf(app, attempt.node, panel);
        if (!at)
            return std::nullopt;
        QJsonObject action = attempt.action;
        action.insert(u"target"_qs, QJsonObject{{u"x"_qs, at->x()}, {u"y"_qs, at->y()}});
        return action;
    }

    // Whether the control `attempt` presses stands on the page as it is now.
    static bool standsNow(RunningApp& app, const Try& attempt, bool panel)
    {
        if (!attempt.node.isEmpty())
            return pointOf(app, attempt.node, panel).has_value();
        const QString text = attempt.action.value(u"target"_qs).toObject().value(u"text"_qs).toString();
        const std::vector<UITopologyNode> nodes = app.topology();
        return std::any_of(nodes.begin(), nodes.end(), [&text](const UITopologyNode& node) {
            return node.visible && node.label && node.label->contains(text);
        });
    }

    // Whether the window shows the resonances, which send every project's vision to the AI as
    // they open.
    static bool showsSendingPage(RunningApp& app)
    {
        const std::vector<UITopologyNode> nodes = app.topology();
        return std::any_of(nodes.begin(), nodes.end(), [](const UITopologyNode& node) {
            return node.visible && node.metadata.value(u"class"_qs).contains(u"ResonancePage"_qs);
        });
    }

    // The user's own things: a goal and a to-do, a callout (its id returned; empty when it was
    // not taken), a landing address in the project's record and a file changed, not committed.
    static QString storeUserData(RunningApp& app)
    {
        if (!app.action(u"goalSet"_qs, {{u"text"_qs, u"Ship the beta"_qs}, {u"project"_qs, u"atlas"_qs}}).success
            || !app.action(u"todoAdd"_qs, {{u"text"_qs, u"Call the bank"_qs}}).success)
            return {};
        const ActionResult captured = app.action(u"zurufCapture"_qs, {{u"text"_qs, u"Renew the domain"_qs}});
        if (!captured.success || !app.waitForState(u"callouts"_qs, test::valueIs(u"1"_qs)))
            return {};
        const QString folder = app.projectPath(u"atlas"_qs);
        QFile record(folder + u"/.wibbelt"_qs);
        if (!record.open(QIODevice::ReadOnly))
            return {};
        QJsonObject fields = QJsonDocument::fromJson(record.readAll()).object();
        record.close();
        fields.insert(u"landing_url"_qs, u"https://atlas.invalid/"_qs);
        QFile written(folder + u"/.wibbelt"_qs);
        QFile notes(folder + u"/NOTES.md"_qs);
        if (!written.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || written.write(QJsonDocument(fields).toJson()) <= 0 || !notes.open(QIODevice::WriteOnly)
            || notes.write("half done\n") <= 0)
            return {};
        written.close();
        notes.close();
        // The program reads the record again with the user's next scan.
        if (!app.action(u"triage"_qs).success || !app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs), 60000))
            return {};
        QFile kept(folder + u"/.wibbelt"_qs);
        if (!kept.open(QIODevice::ReadOnly) || !kept.readAll().contains("https://atlas.invalid/"))
            return {}; // the scan keeps the user's address
        return captured.message;
    }

    // The program started for a signed-in, approved tester who left the live link on, pointed at
    // `service`, which hands out `peer`'s address; none when it did not start or never connected.
    RunningApp* startLinked(FakeTesterService& service, LiveLinkPeer& peer,
                            const std::function<void(RunningApp::Options&)>& adjust = {})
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
        if (adjust)
            adjust(options);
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
