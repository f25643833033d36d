#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include "Tavrin/Config/WibbeltConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// A mail page's heading.
test::NodeMatch title(const QString& text)
{
    return test::named(u"title"_qs, text);
}

// A line of a list, by the start of what it reads.
test::NodeMatch item(const QString& text)
{
    return [text](const UITopologyNode& node) {
        return node.kind == u"item"_qs && node.label.value_or(QString()).startsWith(text);
    };
}

// Clicks the button, then the answer of the question it asks.
bool clickAndConfirm(RunningApp& app, const QString& button, const QString& answer)
{
    for (const QString& label : {button, answer}) {
        const std::optional<UITopologyNode> node = app.waitForNode(test::labelled(u"button"_qs, label));
        if (!node || !app.click(*node))
            return false;
    }
    return true;
}

} // namespace

// Demo mail on the real program through its automation bridge: the Mail list and a mail's page
// on screen, and a done that the bridge takes back.
class MailFlowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BridgeFlowFixture> m_flow;

    // The test instance started (its configuration changed by `configure`) with its demo mail.
    bool startWithDemoMail(std::function<void(WibbeltConfig&)> configure = {})
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.configure = std::move(configure);
        if (!m_flow->start(options)) {
            qWarning().noquote() << m_flow->error();
            return false;
        }
        RunningApp& app = m_flow->app();
        if (app.action(u"mailSeed"_qs).message != u"seeded"_qs)
            return false;
        const bool seeded = app.waitForState(u"mail.seeded"_qs, test::valueIs(u"true"_qs));
        if (!seeded)
            qWarning().noquote() << app.lastState(u"status"_qs);
        return seeded;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void demoMailIsListedReadAndActedOn()
    {
        QVERIFY(startWithDemoMail());
        RunningApp& app = m_flow->app();
        QCOMPARE(app.lastState(u"mail.reply"_qs), u"3"_qs);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}}).success);
        // The list's group of the mails that wait for a reply.
        const auto replyNeeded = [](const UITopologyNode& node) {
            return node.kind == u"item"_qs && node.label.value_or(QString()).startsWith(u"▾ Reply Needed · "_qs);
        };
        QVERIFY(app.waitForNode(replyNeeded));
        QVERIFY2(!m_flow->screenshotOf(u"MailList"_qs, replyNeeded).isNull(), qPrintable(m_flow->error()));
        const QString list = m_flow->picturesAtBothSizes(u"MailList"_qs);
        QVERIFY2(list.isEmpty(), qPrintable(list));
        // The proposed to-dos fold on a click, which brings Notices and Can Go, closed from the
        // start, into view; a second click opens the proposals again.
        const auto flip = [&app](const QString& from, const QString& to) {
            const std::optional<UITopologyNode> heading = app.waitForNode(item(from));
            return heading && app.click(*heading) && app.waitForNode(item(to));
        };
        QVERIFY(flip(u"▾ Could Be To-Dos · 2"_qs, u"▸ Could Be To-Dos · 2"_qs));
        // Both stand at the list's end, below its visible part at the smaller size.
        const std::vector<UITopologyNode> lines = app.topology();
        for (const QString& closed : {u"▸ Notices · 3"_qs, u"▸ Can Go · 3"_qs})
            QVERIFY2(std::any_of(lines.begin(), lines.end(), item(closed)), qPrintable(closed));
        const QString folded = m_flow->picturesAtBothSizes(u"MailListFolded"_qs);
        QVERIFY2(folded.isEmpty(), qPrintable(folded));
        QVERIFY(flip(u"▸ Could Be To-Dos · 2"_qs, u"▾ Could Be To-Dos · 2"_qs));
        // The to-do list offers the same proposals below its own to-dos.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"todos"_qs}}).success);
        QVERIFY(app.waitForNode(item(u"▾ Could Be To-Dos · 2"_qs)));
        QVERIFY(app.waitForNode(item(u"owner/shop - 1 internal incident detected"_qs)));
        const QString todos = m_flow->picturesAtBothSizes(u"TodoListMailProposals"_qs);
        QVERIFY2(todos.isEmpty(), qPrintable(todos));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:read:demo:101"_qs}}).success);
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"mail:read:demo:101"_qs)));
        // The page's own buttons stand once the conversation is read.
        const bool shown = bool(app.waitForNode(test::labelled(u"button"_qs, u"Done"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailPage"_qs, title(u"Question about the invoice for October"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(shown);

        // From the mail to its callout page, and a callout made through the bridge.
        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:callout:demo:101"_qs}}).success);
        const bool form = bool(app.waitForNode(test::labelled(u"button"_qs, u"Send Callout"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailCalloutPage"_qs, title(u"Send as Callout"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(form);
        const ActionResult callout = app.action(u"mailCallout"_qs, {{u"id"_qs, u"demo:101"_qs}});
        QVERIFY2(callout.success, qPrintable(callout.message));
        QVERIFY(callout.message.endsWith(u" → no project"_qs));

        const ActionResult done = app.action(u"mailAct"_qs, {{u"id"_qs, u"demo:101"_qs}});
        QVERIFY2(done.success, qPrintable(done.message));
        QCOMPARE(done.message, u"8 mails"_qs);
        QVERIFY(app.waitForState(u"mail.lastActionCount"_qs, test::valueIs(u"2"_qs)));
        QCOMPARE(app.action(u"mailAct"_qs, {{u"action"_qs, u"undo"_qs}}).message, u"10 mails"_qs);
        QVERIFY(app.waitForState(u"mail.lastActionCount"_qs, test::valueIs(u"0"_qs)));

        // Without a notes vault the note page names the settings section that holds its folder,
        // and that section is there with the vault's controls.
        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:brain:demo:101"_qs}}).success);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(
                u"No Merkwarte chosen yet. Choose its folder in Settings › Watched Folders."_qs);
        }));
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"Überwachte Folder"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Watched Folders"_qs)));
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label == u"Write Status into Project Notes and Put Callouts into the Inbox"_qs;
        }));

        // The mail settings list both demo accounts with their switches.
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"Mail"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"button"_qs, u"Remove…"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"MailSettings"_qs, test::labelled(u"text"_qs, u"Add a Gmail Account"_qs)).isNull(),
            qPrintable(m_flow->error()));
    }

    // A key a later build keeps in the mail block, in the block and in an account, is still in
    // the saved configuration after the user switches mail on in the settings.
    void switchingMailOnKeepsWhatALaterBuildStored()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.configure = [](WibbeltConfig& config) {
            config.mail = QJsonDocument::fromJson(R"({"enabled":false,"laterSwitch":{"since":3},
                "accounts":[{"konto":"ab12","address":"owner@example.org","colour":"teal"}]})")
                              .object();
        };
        QVERIFY2(m_flow->start(options), qPrintable(m_flow->error()));
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"settings"_qs, {{u"section"_qs, u"Mail"_qs}}).success);
        const std::optional<UITopologyNode> on = app.waitForNode(test::labelled(u"checkbox"_qs, u"Mail On"_qs));
        QVERIFY(on);
        QCOMPARE(on->metadata.value(u"checked"_qs), u"false"_qs);
        QVERIFY(app.click(*on));
        QVERIFY(app.waitForState(u"mail.enabled"_qs, test::valueIs(u"true"_qs)));
        QVERIFY2(
            !m_flow->screenshotOf(u"MailSettingsOn"_qs, test::labelled(u"text"_qs, u"owner@example.org"_qs)).isNull(),
            qPrintable(m_flow->error()));
        QTRY_VERIFY_WITH_TIMEOUT(app.savedConfig().mail.value_or(QJsonObject()).value(u"enabled"_qs).toBool(), 10000);
        const QJsonObject saved = *app.savedConfig().mail;
        QCOMPARE(saved.value(u"laterSwitch"_qs).toObject().value(u"since"_qs).toInt(), 3);
        const QJsonArray accounts = saved.value(u"accounts"_qs).toArray();
        QCOMPARE(accounts.size(), 1);
        QCOMPARE(accounts.at(0).toObject().value(u"colour"_qs).toString(), u"teal"_qs);
    }

    // A conversation on the real program: one fold per mail, each with Done and Delete of its own;
    // Delete under one mail trashes that mail alone and takes it out of the page.
    void aConversationShowsOneFoldPerMail()
    {
        QVERIFY(startWithDemoMail());
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:read:demo:101"_qs}}).success);
        const auto withId = [](const QString& id) {
            return [id](const UITopologyNode& node) { return node.accessibilityID == id; };
        };
        QVERIFY(app.waitForNode(withId(u"mailFold.101"_qs)));
        QVERIFY(app.waitForNode(withId(u"mailFold.110"_qs)));
        QVERIFY(app.waitForNode(withId(u"mailOnlyDone.110"_qs)));
        const QString pictures = m_flow->picturesAtBothSizes(u"MailConversation"_qs);
        QVERIFY2(pictures.isEmpty(), qPrintable(pictures));

        const std::optional<UITopologyNode> trash = app.waitForNode(withId(u"mailOnlyDelete.101"_qs));
        QVERIFY(trash);
        QVERIFY(app.click(*trash));
        QVERIFY(app.waitForState(u"mail.lastActionCount"_qs, test::valueIs(u"1"_qs)));
        // 110 stands alone now: no fold and no single-mail row, and the page stays.
        const auto foldsShown = [&app] {
            const std::vector<UITopologyNode> nodes = app.topology();
            return std::any_of(nodes.begin(), nodes.end(), [](const UITopologyNode& node) {
                const QString id = node.accessibilityID.value_or(QString());
                return id.startsWith(u"mailFold."_qs) || id.startsWith(u"mailOnly"_qs);
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(!foldsShown(), 20000);
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).contains(u"the second line looks like"_qs)
                || node.metadata.value(u"text"_qs).contains(u"the second line looks like"_qs);
        }));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"mail:read:demo:101"_qs)));
        QVERIFY2(
            !m_flow
                 ->screenshotOf(u"MailConversationAfterDelete"_qs, title(u"Question about the invoice for October"_qs))
                 .isNull(),
            qPrintable(m_flow->error()));
    }

    // A demo mail's claims checked against the vault on the real program: the fake Claude lists
    // one claim and judges it by the note's passage, and the bridge answers the claims and the
    // verdicts; without the mail's id it refuses.
    void aMailsClaimsAreCheckedAgainstTheNotes()
    {
        QTemporaryDir vault;
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.configure = [path = vault.path()](WibbeltConfig& config) { config.vaultPath = path; };
        RunningApp& app = m_flow->prepare(options);
        test::writeFile(vault.filePath(u"20 Bereiche/Client rates.md"_qs),
                        "# Client rates\n\nThe October invoice uses the old rate of 80 euros.\n");
        const QJsonArray rules{
            QJsonObject{{u"stdinHas"_qs, u"list what in it can be checked"_qs},
                        {u"result"_qs,
                         u"{\"claims\":[{\"claim\":\"The October invoice uses the old rate.\","
                         "\"search\":\"october invoice rate\"}]}"_qs}},
            QJsonObject{{u"stdinHas"_qs, u"Passage from note \"Client rates\""_qs},
                        {u"result"_qs,
                         u"{\"verdicts\":[{\"index\":0,\"verdict\":\"supported\",\"note\":\"Client rates\","
                         "\"quote\":\"The October invoice uses the old rate\",\"why\":\"The note says so.\"}]}"_qs}}};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(app.action(u"mailSeed"_qs).message, u"seeded"_qs);

        const ActionResult checked = app.action(u"mailVerify"_qs, {{u"id"_qs, u"demo:110"_qs}});
        QVERIFY2(checked.success, qPrintable(checked.message));
        QCOMPARE(checked.message, u"claims 1 [\"supported\": 1]"_qs);
        const ActionResult refused = app.action(u"mailVerify"_qs, {{u"id"_qs, u"DEMO:110"_qs}});
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, u"mailVerify needs the seeded rovivotest bundle, --vault and a seeded id"_qs);
    }

    // An answer of the agent that does not read is a failure on the real program: the bridge's
    // check and the verify page say so, never that the mail holds nothing to check.
    void aClaimsAnswerThatDoesNotReadIsAFailure()
    {
        QTemporaryDir vault;
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.configure = [path = vault.path()](WibbeltConfig& config) { config.vaultPath = path; };
        RunningApp& app = m_flow->prepare(options);
        const QJsonArray rules{QJsonObject{{u"stdinHas"_qs, u"list what in it can be checked"_qs},
                                           {u"result"_qs, u"The mail makes a few claims about the invoice."_qs}}};
        test::writeFile(app.claudeScript() + u"/rules.json"_qs, QJsonDocument(rules).toJson());
        QVERIFY2(app.start(), qPrintable(app.error()));
        QCOMPARE(app.action(u"mailSeed"_qs).message, u"seeded"_qs);
        const QString unreadable = u"The AI’s answer could not be read. Nothing was saved."_qs;

        const ActionResult checked = app.action(u"mailVerify"_qs, {{u"id"_qs, u"demo:110"_qs}});
        QVERIFY(!checked.success);
        QCOMPARE(checked.message, unreadable);

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:verify:demo:110"_qs}}).success);
        const std::optional<UITopologyNode> verify = app.waitForNode(test::labelled(u"button"_qs, u"Verify"_qs));
        QVERIFY(verify && app.click(*verify));
        QVERIFY(app.waitForNode(
            [&unreadable](const UITopologyNode& node) { return node.label.value_or(QString()).contains(unreadable); }));
        QVERIFY(!app.waitForNode(
            [](const UITopologyNode& node) {
                return node.label.value_or(QString()).contains(u"nothing in this mail that can be checked"_qs);
            },
            500));
        QVERIFY2(!m_flow->screenshotOf(u"MailVerifyUnreadable"_qs, title(u"Verify"_qs)).isNull(),
                 qPrintable(m_flow->error()));
    }

    // A sort of the demo plan on the real program, asked first: the page then says the mailbox
    // changed, keeps the untick, and undoes the run in place after its own question.
    void aSortRunIsUndoneOnItsPage()
    {
        QVERIFY(startWithDemoMail());
        RunningApp& app = m_flow->app();
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:sort"_qs}}).success);
        QVERIFY(app.waitForNode(test::labelled(u"text"_qs, u"Dry run. Nothing has changed."_qs)));
        QCOMPARE(app.action(u"mailTick"_qs, {{u"id"_qs, u"pri1:106"_qs}}).message, u"2 ticked"_qs);
        QVERIFY(clickAndConfirm(app, u"Sort 2 Mails…"_qs, u"Sort"_qs));
        QVERIFY(app.waitForNode(
            test::labelled(u"text"_qs, u"Sorted 2 mails. Below is a new dry run: it changes nothing."_qs)));
        QVERIFY(app.waitForState(u"mail.sort.ticked"_qs, test::valueIs(u"0"_qs)));
        // The closed question leaves another window of the program active: the pictures are of
        // the main window's page.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:sort"_qs}}).success);
        QVERIFY2(!m_flow->screenshotOf(u"MailSortAfterRun"_qs, title(u"Sort the Inbox"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(app.waitForNode(
            test::labelled(u"text"_qs, u"Sorted 2 mails. Below is a new dry run: it changes nothing."_qs)));
        const QString sorted = m_flow->picturesAtBothSizes(u"MailSortAfterRun"_qs);
        QVERIFY2(sorted.isEmpty(), qPrintable(sorted));

        QVERIFY(clickAndConfirm(app, u"Undo This Run…"_qs, u"Undo"_qs));
        QVERIFY(app.waitForNode(
            test::labelled(u"text"_qs, u"The run was undone. Below is a dry run: it changes nothing."_qs)));
        QVERIFY(app.waitForState(u"main.selection"_qs, test::valueIs(u"mail:sort"_qs)));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:sort"_qs}}).success);
        QVERIFY2(!m_flow->screenshotOf(u"MailSortUndone"_qs, title(u"Sort the Inbox"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        const QString undone = m_flow->picturesAtBothSizes(u"MailSortUndone"_qs);
        QVERIFY2(undone.isEmpty(), qPrintable(undone));
    }

    // The verify page, the note form and the AI review of the proposals, each with its form on
    // screen before anything is sent or written; the sort plan and the log of its runs.
    void theCheckingPagesShowWhatGoes()
    {
        QTemporaryDir vault;
        QVERIFY(startWithDemoMail([path = vault.path()](WibbeltConfig& config) { config.vaultPath = path; }));
        RunningApp& app = m_flow->app();

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:verify:demo:101"_qs}}).success);
        const bool review = bool(app.waitForNode(test::labelled(u"button"_qs, u"Verify"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailVerifyPage"_qs, title(u"Verify"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(review);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:ai:demo:101"_qs}}).success);
        const bool prompt = bool(app.waitForNode(test::labelled(u"button"_qs, u"Send to the AI"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailAIPage"_qs, title(u"Draft a Reply"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(prompt);

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:reply:demo:101"_qs}}).success);
        const bool reply = bool(app.waitForNode(test::labelled(u"button"_qs, u"Save to Gmail Drafts"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailComposePage"_qs, title(u"Reply"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(reply);

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:brain:demo:101"_qs}}).success);
        const bool note = bool(app.waitForNode(test::labelled(u"button"_qs, u"Save to Merkwarte"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailBrainPage"_qs, title(u"Save to Merkwarte"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(note);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:todos"_qs}}).success);
        const bool ticked = bool(app.waitForNode(
            [](const UITopologyNode& node) { return node.label.value_or(QString()).endsWith(u" to the AI"_qs); }));
        QVERIFY2(!m_flow->screenshotOf(u"MailTodoReviewPage"_qs, title(u"Look Into These"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(ticked);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:sort"_qs}}).success);
        const bool plan = bool(app.waitForNode([](const UITopologyNode& node) {
            return node.label.value_or(QString()).startsWith(u"Sort "_qs) && node.label->endsWith(u"…"_qs);
        }));
        QVERIFY2(!m_flow->screenshotOf(u"MailSortPage"_qs, title(u"Sort the Inbox"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(plan);

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:runs"_qs}}).success);
        const bool runs = bool(app.waitForNode(test::labelled(u"button"_qs, u"Undo…"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailRunsPage"_qs, title(u"Sorting Runs"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(runs);

        QVERIFY(app.navigate(u"main"_qs,
                             {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:from:lena@client.example.com"_qs}})
                    .success);
        const bool sender = bool(app.waitForNode(test::labelled(u"button"_qs, u"Open"_qs)));
        QVERIFY2(!m_flow->screenshotOf(u"MailSenderPage"_qs, title(u"lena@client.example.com"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(sender);
    }
};

TAVRIN_TEST(MailFlowTest)
#include "MailFlowTest.moc"
