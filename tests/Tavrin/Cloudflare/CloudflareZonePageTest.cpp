// The zone page over the fake account: what it shows of a zone, its live protection and the
// change behind a question, its error paths on request, and a zone that has gone.

#include "Tavrin/Cloudflare/Views/CloudflareZonePage.h"
#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Cloudflare/Views/CloudflareAdviceGroupPage.h"
#include "Tavrin/Cloudflare/Views/CloudflareWorkerPage.h"

#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Cloudflare/CloudflareZoneText.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "tests/Tavrin/Cloudflare/CloudflareRig.h"

#include "tests/support/FindButton.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// Drives the zone, advice group and Worker pages against a fake Cloudflare account and judges them
// by what they show: label texts, buttons and question boxes. The helpers before the test class
// build the zones and collect those texts. Each test makes a rig, scans so that the store holds a
// snapshot, and only then builds its page. What the network answers later is polled for, and
// changes are also checked in the fake account itself.
FakeCloudflareZone withErrorPaths()
{
    FakeCloudflareZone zone = shopZone();
    // The record points at Pages but is not proxied, which the page must spell out as "without
    // Cloudflare protection (not proxied)".
    zone.dns = QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("shop.example")},
                                      {QStringLiteral("type"), QStringLiteral("CNAME")},
                                      {QStringLiteral("content"), QStringLiteral("shop.pages.dev")},
                                      {QStringLiteral("proxied"), false}}};
    // A single group of 40 answers with status 502 on one path; once loaded, the page shows it as
    // "/api/cart" and "502 · 40×".
    zone.errorGroups = QJsonArray{
        QJsonObject{{QStringLiteral("count"), 40},
                    {QStringLiteral("dimensions"),
                     QJsonObject{{QStringLiteral("clientRequestPath"), QStringLiteral("/api/cart")},
                                 {QStringLiteral("edgeResponseStatus"), 502}}}}};
    return zone;
}

// Counts exact matches on the button text, hidden buttons included, for the case where finding one
// button is not enough, such as two Undo links at once.
qsizetype buttonsNamed(QWidget& page, const QString& text)
{
    const QList<QPushButton*> buttons = page.findChildren<QPushButton*>();
    return std::count_if(buttons.begin(), buttons.end(), [&text](QPushButton* each) { return each->text() == text; });
}

// What a user reads: paragraphs by their words, not their markup.
QStringList readTexts(const QWidget& page)
{
    QStringList texts;
    // The accessible name wins where one is set; otherwise the label's text is taken as it is.
    // Labels are not filtered by visibility, and an empty label adds an empty string, so callers
    // that compare whole lists have to drop those.
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts << (label->accessibleName().isEmpty() ? label->text() : label->accessibleName());
    return texts;
}

// SSL "full" on a zone served by Cloudflare Pages alone: the advice offers "strict".
FakeCloudflareZone fullSsl()
{
    FakeCloudflareZone zone = withErrorPaths();
    zone.settings[QStringLiteral("ssl")] = QStringLiteral("full");
    // Replaces the unproxied record from withErrorPaths with a proxied one; the error group stays.
    zone.dns = QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("shop.example")},
                                      {QStringLiteral("type"), QStringLiteral("CNAME")},
                                      {QStringLiteral("content"), QStringLiteral("shop.pages.dev")},
                                      {QStringLiteral("proxied"), true}}};
    return zone;
}

// The page's button ends in "…" and opens the question; the button inside the question has the
// same words without it. The tests use the two spellings to tell asking from confirming.
const QString strictLabel = QStringLiteral("Set to “Strict”");
const QString strictButton = strictLabel + QStringLiteral("…");

// A second zone like the first, on its own Pages project.
FakeCloudflareZone fullSslOther()
{
    // Starting from fullSsl keeps the SSL mode at "full", so both zones fall under the same
    // advice. The name has to be set before the record is built, as the record uses it.
    FakeCloudflareZone zone = fullSsl();
    zone.id = otherZone().id;
    zone.name = otherZone().name;
    zone.dns = QJsonArray{QJsonObject{{QStringLiteral("name"), zone.name},
                                      {QStringLiteral("type"), QStringLiteral("CNAME")},
                                      {QStringLiteral("content"), QStringLiteral("other.pages.dev")},
                                      {QStringLiteral("proxied"), true}}};
    return zone;
}

} // namespace

// Each test has its own rig, so a setting changed in one fake account does not carry over to the
// next test.
class CloudflareZonePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheZoneAndItsLiveProtection()
    {
        CloudflareRig rig(true, {withErrorPaths(), otherZone()});
        rig.scan();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        // The protection state is read live and comes in after the page is built. Once it shows,
        // the remaining texts can be checked from one reading.
        QTRY_VERIFY_WITH_TIMEOUT(readTexts(page).contains(QStringLiteral("Bot Fight Mode off")), 10000);
        const QStringList texts = readTexts(page);
        QVERIFY(texts.contains(QStringLiteral("shop.example")));
        QVERIFY(texts.contains(QStringLiteral("last 7 days")));
        QVERIFY(texts.contains(QStringLiteral("300 server errors (15%)")));
        QVERIFY(
            texts.contains(QStringLiteral("Cloudflare Pages (shop) · without Cloudflare protection (not proxied)")));

        // The error paths are fetched only on request. The button that asks for them goes away
        // when they are shown.
        QPushButton* load = findButton(page, QStringLiteral("Load"));
        QVERIFY(load);
        load->click();
        QTRY_VERIFY_WITH_TIMEOUT(readTexts(page).contains(QStringLiteral("/api/cart")), 10000);
        QVERIFY(readTexts(page).contains(QStringLiteral("502 · 40×")));
        QVERIFY(!findButton(page, QStringLiteral("Load")));
    }

    void aChangeRunsOnlyOnceConfirmed()
    {
        CloudflareRig rig;
        rig.scan();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        page.show();
        // The button depends on the live state, so it has to be waited for before it can be
        // clicked.
        QTRY_VERIFY_WITH_TIMEOUT(findButton(page, QStringLiteral("Turn On…")), 10000);
        findButton(page, QStringLiteral("Turn On…"))->click();
        // The box is there as soon as the click returns, so the question must not block in an
        // event loop of its own; the test could not go on to answer it.
        auto* box = page.findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), "Turn on Bot Fight Mode for shop.example?");
        QVERIFY(rig.fake.changes().empty());
        // Searched in the box, not in the page.
        findButton(*box, QStringLiteral("Turn On"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(readTexts(page).contains(QStringLiteral("Bot Fight Mode on")), 10000);
        QVERIFY(readTexts(page).contains(QStringLiteral("Bot Fight Mode turned on.")));
        // One confirmation sends exactly one change.
        QCOMPARE(rig.fake.changes().size(), 1u);
    }

    void anAdviceIsAppliedAfterItsQuestionLoggedAndUndone()
    {
        CloudflareRig rig(true, {fullSsl()});
        rig.scan();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        page.show();
        // No waiting is needed here: the advice rests on the scanned snapshot, not on the live
        // read.
        QVERIFY(page.findChild<QWidget*>(QStringLiteral("cloudflareAdviceCard")));
        QPushButton* apply = findButton(page, strictButton);
        QVERIFY(apply);
        QVERIFY(apply->isEnabled());
        apply->click();
        auto* box = page.findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), "Check the certificate at the origin for shop.example?");
        QVERIFY(rig.fake.changes().empty());
        findButton(*box, strictLabel)->click();
        // The Undo link marks the end of the change, so the fake's setting is looked at only after
        // it appears.
        QTRY_VERIFY_WITH_TIMEOUT(findButton(page, QStringLiteral("Undo")), 10000);
        QCOMPARE(rig.fake.zone(shopZone().id).settings.at(QStringLiteral("ssl")), "strict");
        QVERIFY(readTexts(page).contains(QStringLiteral("Changed: SSL mode from “full” to “strict”.")));
        // Undoing runs straight from the link, with no question in between.
        findButton(page, QStringLiteral("Undo"))->click();
        // While the undo runs its link is gone; once done the entry stays in the log, marked.
        QVERIFY(!findButton(page, QStringLiteral("Undo")));
        QTRY_VERIFY_WITH_TIMEOUT(
            readTexts(page).contains(QStringLiteral("Changed: SSL mode from “full” to “strict”. Undone.")), 10000);
        QVERIFY(readTexts(page).contains(QStringLiteral("Just changed")));
        QVERIFY(!findButton(page, QStringLiteral("Undo")));
        // The way back restores the value from before, "full", in the account and not just in the
        // page's log.
        QCOMPARE(rig.fake.zone(shopZone().id).settings.at(QStringLiteral("ssl")), "full");
    }

    void aReadOnlyTokenOffersNoChange()
    {
        CloudflareRig rig(true, {fullSsl()});
        rig.scan();
        // The scanned snapshot is copied, given another token source, written to the store's file
        // and loaded again, so the page meets it the way it would meet a saved one. The scan has
        // to come first, or there would be no snapshot to copy.
        Cloudflare::Snapshot snapshot = *rig.cloudflare->snapshot();
        snapshot.tokenSource = QStringLiteral("wrangler");
        QVERIFY(Cloudflare::write(CloudflareStore::snapshotFile(), snapshot));
        rig.cloudflare->loadCloudflare();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        QPushButton* apply = findButton(page, strictButton);
        QVERIFY(apply);
        // With this token source the advice is still shown, but its button is disabled and the
        // reason stands beside it as text.
        QVERIFY(!apply->isEnabled());
        QVERIFY(readTexts(page).contains(QStringLiteral("For this Tavrin needs an API token from Verwahrix or kept on "
                                                        "this desktop — without it Tavrin only reads.")));
    }

    void theFindingsReasonsOpenOnRequest()
    {
        CloudflareRig rig;
        rig.scan();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        page.show();
        QToolButton* toggle = nullptr;
        for (QToolButton* each : page.findChildren<QToolButton*>())
            if (each->text() == QStringLiteral("What this rests on"))
                toggle = each;
        QVERIFY(toggle);
        // Collects the headings of the open reasons: of a visible label whose accessible name
        // reads "Checked: …", only "Checked" is kept. Visibility counts here, so the page must
        // have been shown first; children of a window that is not shown are never visible.
        const auto lines = [&page] {
            QStringList shown;
            for (const QLabel* label : page.findChildren<QLabel*>())
                if (label->isVisible() && label->accessibleName().contains(QLatin1Char(':')))
                    shown << label->accessibleName().section(QLatin1Char(':'), 0, 0);
            return shown;
        };
        QVERIFY(lines().isEmpty());
        toggle->click();
        // The order is part of the check, not just the presence of the four headings.
        QCOMPARE(lines(), (QStringList{"Matters if", "Checked", "Next safe step", "Done when"}));
        QVERIFY(readTexts(page).contains(QStringLiteral("Belongs to")));
    }

    // No project serves the shop: its finding goes to the inbox through the link under it.
    void theFindingIsHandedOnThroughItsLink()
    {
        CloudflareRig rig;
        CalloutStore& callouts = rig.fixture.store().attach<CalloutStore>();
        // The door is connected to the callout store before the page is built and its link
        // clicked.
        rig.fixture.store().attach<CalloutDoor>().open(&callouts);
        rig.scan();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare, shopZone().id);
        QPushButton* link = findButton(page, QStringLiteral("Send to Inbox as Callout"));
        QVERIFY(link);
        // The cast makes sure it is the link kind of button and not a plain push button.
        QVERIFY(qobject_cast<LinkButton*>(link));
        QCOMPARE(link->toolTip(),
                 QStringLiteral("Files the errors with their paths as a callout on the project — "
                                "your Claude or Codex session there sees it."));
        link->click();
        QTRY_COMPARE_WITH_TIMEOUT(rig.fixture.store().state().statusLine(), QStringLiteral("Put in the Inbox"), 10000);
    }

    void anAdviceGroupIsAppliedToEveryDomain()
    {
        // Two zones with the same SSL mode make one group of two, hence "2 domains" and "For All 2
        // — Set to “Strict”…" below.
        CloudflareRig rig(true, {fullSsl(), fullSslOther()});
        rig.scan();
        CloudflareAdviceGroupPage page(rig.fixture.store(), *rig.cloudflare, QStringLiteral("ssl-full"));
        page.show();
        QVERIFY(readTexts(page).contains(QStringLiteral("2 domains")));
        QVERIFY(readTexts(page).contains(QStringLiteral("Affects")));
        QPushButton* all = findButton(page, QStringLiteral("For All 2 — ") + strictButton);
        QVERIFY(all);
        all->click();
        auto* box = page.findChild<QMessageBox*>();
        QVERIFY(box);
        QCOMPARE(box->text(), "Check the certificate at the origin for 2 domains?");
        findButton(*box, QStringLiteral("Cancel"))->click();
        // A change would be sent on the I/O pool and answered as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        // Pool work has to end before the queued calls are handled, since the work may queue them.
        // Only after both does an empty list of changes prove that Cancel sent nothing.
        QVERIFY(test::handleQueuedCalls(&page));
        QVERIFY(rig.fake.changes().empty());

        // The button is looked up again, so the test does not depend on the page keeping the same
        // widget after the cancelled question.
        findButton(page, QStringLiteral("For All 2 — ") + strictButton)->click();
        box = page.findChild<QMessageBox*>();
        findButton(*box, strictLabel)->click();
        QTRY_VERIFY_WITH_TIMEOUT(readTexts(page).contains(QStringLiteral("Done — no domain needs this anymore.")),
                                 20000);
        // Both zones are checked in the account, since a single confirmation has to reach each of
        // them.
        QCOMPARE(rig.fake.zone(shopZone().id).settings.at(QStringLiteral("ssl")), "strict");
        QCOMPARE(rig.fake.zone(otherZone().id).settings.at(QStringLiteral("ssl")), "strict");
        // Both changes stay in the kind's log, each with its way back.
        QTRY_COMPARE_WITH_TIMEOUT(buttonsNamed(page, QStringLiteral("Undo")), 2, 10000);
    }

    void workerPage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("in the account")
            << "api"
            << QStringList{"api",
                           "last 7 days",
                           "Cloudflare Worker",
                           "Calls",
                           "10 calls",
                           "No errors",
                           "Belongs to",
                           "Not matched to a project in your watched folders (no route, no CNAME, no Wrangler name "
                           "fits)."};
        // For a Worker that has gone, only its name and the notice may appear, with no calls,
        // errors or project.
        QTest::newRow("gone") << "old-worker" << QStringList{"old-worker", "This Worker is no longer in the account."};
    }
    void workerPage()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        CloudflareRig rig;
        rig.scan();
        CloudflareWorkerPage page(rig.fixture.store(), *rig.cloudflare, name);
        QStringList shown = readTexts(page);
        // Empty labels are dropped and both lists sorted, so the layout may change freely, but a
        // missing, extra or doubled text still fails the comparison.
        shown.removeAll(QString());
        shown.sort();
        texts.sort();
        QCOMPARE(shown, texts);
    }

    void aZoneThatHasGone()
    {
        CloudflareRig rig;
        rig.scan();
        // Taken after the scan and before the page, so that the scan's own requests are not held
        // against the page.
        const qsizetype requests = rig.fake.requests().size();
        CloudflareZonePage page(rig.fixture.store(), *rig.cloudflare,
                                QStringLiteral("00000000000000000000000000000000"));
        // The notice comes from the snapshot alone and is there as soon as the page is built.
        QVERIFY(readTexts(page).contains(QStringLiteral("This domain is no longer in the account.")));
        QVERIFY(readTexts(page).contains(QStringLiteral("Cloudflare")));
        // A request would be sent on the I/O pool.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&page));
        // An unchanged count shows that the page asks nothing about a zone the account does not
        // have.
        QCOMPARE(rig.fake.requests().size(), requests);
    }
};

TAVRIN_TEST(CloudflareZonePageTest)
#include "CloudflareZonePageTest.moc"
