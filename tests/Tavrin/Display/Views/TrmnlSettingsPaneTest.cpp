/*
 * Drives the real settings pane through its buttons, fields and labels and checks both what it
 * shows and what it stores. Each test gets a new keychain in memory, a new store and a new
 * service, and then builds the pane on top of them. What the pane should find at its start must be
 * stored before it is built. Widgets are looked up by the text a user sees, and answers that come
 * later are awaited by watching the pane change. Where a push must stay under way, the service's
 * own endpoint and post functions are replaced.
 */
#include "Tavrin/Display/Views/Trmnl/TrmnlSettingsPane.h"
#include "Tavrin/Display/AgendaSources.h"
#include "Tavrin/Display/Trmnl/TrmnlKeychain.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "Tavrin/Display/Trmnl/TrmnlService.h"
#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCheckBox>
#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace tavrin;

namespace {

// How long the pane's answers may take: they come from the keychain's thread, the service and the
// agenda's reader, which a machine running thirty tests at once can hold up past Qt's 5 s.
constexpr int answerMs = 20000;

// The pane is not told which host to accept, so the address has to carry the service's real one.
// None of the tests here posts to it.
QString paneWebhook()
{
    return u"https://"_qs + TrmnlPolicy::serviceHost() + u"/api/custom_plugins/0f8fad5b-d9cb-469f-a165-70867728950e"_qs;
}

} // namespace

// The pane's webhook row, push switch and send button as a user meets them.
class TrmnlSettingsPaneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function and every data row, so no row sees the keychain or the store
    // of another.
    void init()
    {
        m_keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(m_keychain);
        // Settings outlive the objects made here; a push switched on or calendar access given by
        // one test would otherwise still hold in the next.
        Defaults::standard().remove(TrmnlPreferences::defaultsKey());
        Defaults::standard().remove(AgendaSources::accessKey());
        m_fixture = std::make_unique<test::StoreFixture>();
        m_service = std::make_unique<TrmnlService>(m_fixture->store());
    }
    void cleanup()
    {
        // Taken down in the reverse order of building: the pane was given the service and the
        // store, and the service was given the store, so each user goes before what it uses.
        m_pane.reset();
        m_service.reset();
        m_fixture.reset();
    }

    void withoutAWebhookTheSwitchAndSendAreOff()
    {
        // Stored directly, as the pane offers no way to switch the push on without a webhook.
        TrmnlPreferences prefs;
        prefs.enabled = true;
        prefs.save();
        showPane();
        // The count says that the keychain was asked, not that the pane has heard the answer.
        // Running the events that are waiting gives it the chance to, so the checks below do not
        // just see the state from before.
        QTRY_COMPARE_WITH_TIMEOUT(m_keychain->readCount(), 1, answerMs);
        QCoreApplication::processEvents();
        QVERIFY(switchBox()->isChecked()); // on as stored, but not to be changed
        QVERIFY(!switchBox()->isEnabled());
        QVERIFY(!button(u"Send Now"_qs)->isEnabled());
        QCOMPARE(field()->placeholderText(), u"Private plugin webhook URL"_qs);
        QVERIFY(!button(u"Remove"_qs)->isVisible());
        QVERIFY(!button(u"Save"_qs)->isEnabled());
    }

    void spacesAloneAreNoWebhook()
    {
        showPane();
        field()->setText(u"   "_qs);
        // Any text at all enables the button, even spaces; whether it is a webhook is only checked
        // on the click.
        QVERIFY(button(u"Save"_qs)->isEnabled());
        button(u"Save"_qs)->click();
        // No waiting here: the text is turned down within the click itself, before the keychain
        // gets anything. It stays in the field for the user to correct.
        QVERIFY(labelTexts().contains(u"Enter a valid TRMNL private plugin webhook URL."_qs));
        QCOMPARE(m_keychain->itemCount(), 0);
        QCOMPARE(field()->text(), u"   "_qs);
    }

    void aSavedWebhookIsTrimmedAndTheFieldEmptied()
    {
        showPane();
        field()->setText(u" "_qs + paneWebhook() + u"\n"_qs);
        button(u"Save"_qs)->click();
        // The button appears once the pane knows of a stored webhook, so it marks the end of the
        // save; reading the keychain earlier could find nothing.
        QTRY_VERIFY_WITH_TIMEOUT(button(u"Remove"_qs)->isVisible(), answerMs);
        QCOMPARE(TrmnlKeychain::read(), std::optional(paneWebhook()));
        // A stored address is not shown again; the placeholder alone tells that there is one.
        QVERIFY(field()->text().isEmpty());
        QCOMPARE(field()->placeholderText(), u"Webhook saved in the keyring"_qs);
        QVERIFY(switchBox()->isEnabled());
        QVERIFY(button(u"Send Now"_qs)->isEnabled());
        QVERIFY(!TrmnlPreferences::load().enabled); // saving does not switch the push on
    }

    void removingTheWebhookSwitchesThePushOff()
    {
        QVERIFY(TrmnlKeychain::save(paneWebhook()));
        showPane();
        // The switch is enabled when the stored webhook has been found. Without the wait the click
        // below would be lost, as a disabled button ignores click().
        QTRY_VERIFY_WITH_TIMEOUT(switchBox()->isEnabled(), answerMs);
        switchBox()->click();
        QVERIFY(TrmnlPreferences::load().enabled);
        button(u"Remove"_qs)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!button(u"Remove"_qs)->isVisible(), answerMs);
        QVERIFY(!TrmnlKeychain::read());
        // The stored setting must go off too, not just the check box, or the push would be on
        // again as soon as a new webhook is saved.
        QVERIFY(!TrmnlPreferences::load().enabled);
        QVERIFY(!switchBox()->isChecked());
    }

    void aRefusingKeychainIsSaid()
    {
        showPane();
        // The refusal is set before Save is pressed, so the write is sure to meet it.
        m_keychain->setFailure(u"locked"_qs);
        field()->setText(paneWebhook());
        button(u"Save"_qs)->click();
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().contains(u"Could not save the webhook in the keyring."_qs), answerMs);
        // The field is only emptied after a save that worked; here the user can press Save again
        // without pasting the address anew.
        QCOMPARE(field()->text(), paneWebhook());
    }

    void aTestInstancesSendIsRefusedOnThePane()
    {
        QVERIFY(TrmnlKeychain::save(paneWebhook()));
        showPane();
        // The send button is enabled although this process may not post: the pane only asks for a
        // webhook, and the refusal comes when the push is tried.
        QTRY_VERIFY_WITH_TIMEOUT(button(u"Send Now"_qs)->isEnabled(), answerMs);
        button(u"Send Now"_qs)->click(); // this process has no bundle: a test instance
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().contains(TrmnlService::testInstanceMessage()), answerMs);
    }

    // The pane is long and scrolls: the outcome of a push must stand on the button's own row, where
    // the eye is after pressing it, not on a line of its own below.
    void aPushsOutcomeStandsBesideTheButton()
    {
        QVERIFY(TrmnlKeychain::save(paneWebhook()));
        showPane();
        // Kept as a pointer, because button() searches by text and the text is another one while a
        // push is under way.
        QPushButton* send = button(u"Send Now"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), answerMs);
        send->click();
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().contains(TrmnlService::testInstanceMessage()), answerMs);
        // findLabel gives null when there is no such label; the wait above makes sure that there
        // is one.
        const QLabel* outcome = findLabel(TrmnlService::testInstanceMessage());
        // Button and label may have different parents, so both are brought into the pane's
        // coordinates before they are compared.
        const QRect buttonArea(send->mapTo(m_pane.get(), QPoint(0, 0)), send->size());
        const QRect outcomeArea(outcome->mapTo(m_pane.get(), QPoint(0, 0)), outcome->size());
        // Two spans overlap when each starts before the other ends. A button at y 100-129 and an
        // outcome at 105-120 pass; an outcome at 140-160 fails, as 140 is not above 129.
        QVERIFY2(outcomeArea.top() < buttonArea.bottom() && outcomeArea.bottom() > buttonArea.top(),
                 qPrintable(u"button at y %1-%2, outcome at y %3-%4"_qs.arg(buttonArea.top())
                                .arg(buttonArea.bottom())
                                .arg(outcomeArea.top())
                                .arg(outcomeArea.bottom())));
        QVERIFY(outcomeArea.left() > buttonArea.right());
    }

    // Scrolled to the pane's foot, "Send Now" and what came of it stay in view while it sends and
    // when the outcome comes, also in a window that is not the active one, as the user's click
    // can reach the window before the window manager activates it.
    void sendingKeepsTheButtonsRowInView_data()
    {
        QTest::addColumn<bool>("activeWindow");
        QTest::newRow("the active window") << true;
        QTest::newRow("a window not active yet") << false;
    }
    void sendingKeepsTheButtonsRowInView()
    {
        QFETCH(bool, activeWindow);
        QVERIFY(TrmnlKeychain::save(paneWebhook()));
        // Never shown, but click() sends the signal all the same, which makes it a handy way to
        // wake the waiting coroutine.
        QPushButton release; // its click ends the post
        bool posting = false;
        // Without this the policy would refuse the push in a process without a bundle, and the
        // pane would never come to wait for an answer.
        m_service->peers().endpoint = [] { return std::optional(TrmnlEndpoint{TrmnlPolicy::serviceHost(), {}}); };
        // Stands in for the network: it notes that it was called, then waits for the release
        // button, which keeps the pane in its sending state for as long as the test needs. The
        // rejected outcome then leads to the message for a failed push.
        m_service->peers().post = [&release, &posting](QString, QMap<QString, QString>,
                                                       TrmnlEndpoint) -> QCoro::Task<TrmnlOutcome> {
            posting = true;
            co_await qCoro(&release, &QPushButton::clicked);
            co_return TrmnlOutcome{TrmnlOutcome::Kind::rejected, 422, {}};
        };
        QScrollArea area;
        area.setWidgetResizable(true);
        // Built here and not with showPane(), as the pane has to sit inside a window that is too
        // low for it.
        m_pane = std::make_unique<TrmnlSettingsPane>(m_fixture->store(), *m_service);
        area.setWidget(m_pane.get());
        // setWidget makes the area the pane's owner, and m_pane owns it as well. Taking it out
        // again stops the area from deleting it first; the guard is declared after the area, so it
        // runs before the area is destroyed.
        const auto giveBack = qScopeGuard([&area] { area.takeWidget(); }); // the pane is the test's own
        area.resize(700, 420);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QWidget other;
        if (activeWindow) {
            area.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&area));
        } else {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        }
        QPushButton* send = button(u"Send Now"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), answerMs);
        // Layout changes are posted, not done at once. Delivering them now gives the scroll bar
        // its final range before its maximum is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QScrollBar& bar = *area.verticalScrollBar();
        bar.setValue(bar.maximum()); // the user scrolled down to the button
        const int scrolled = bar.value();
        // If the whole pane fitted into the window, nothing could scroll and the checks below
        // would prove nothing.
        QVERIFY(scrolled > 0);
        // The whole widget must lie within the viewport; one cut off at the edge does not count as
        // in view.
        const auto inView = [&area](const QWidget& widget) {
            const QRect shown(widget.mapTo(area.viewport(), QPoint(0, 0)), widget.size());
            return area.viewport()->rect().contains(shown);
        };
        QVERIFY(inView(*send));
        // A scroll area moves to a child that the focus is passed on to. The button must hold the
        // focus first, or a focus that wanders off during the sending would go unnoticed.
        send->setFocus(Qt::MouseFocusReason); // as pressing it gives it the focus
        // Asks for the focus within the area's window, which is kept in an inactive window too;
        // hasFocus() would be false there.
        QCOMPARE(area.focusWidget(), send);
        send->click();
        QTRY_COMPARE_WITH_TIMEOUT(send->text(), u"Sending…"_qs, answerMs);
        // A jump caused by the new text would come with the layout, so that has to be done before
        // the bar is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(bar.value(), scrolled);
        // A click before the coroutine listens would be lost and the post would never end. The
        // flag is set right before the co_await on the same thread, so once the test sees it, the
        // coroutine is waiting.
        QTRY_VERIFY_WITH_TIMEOUT(posting, answerMs);
        release.click();
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().contains(TrmnlService::sendFailedMessage()), answerMs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCOMPARE(bar.value(), scrolled);
        // The bar standing still is not enough: the pane may have changed its height, so the
        // button and the outcome are looked for in the viewport again.
        QVERIFY(inView(*send));
        QVERIFY(inView(*findLabel(TrmnlService::sendFailedMessage())));
    }

    void allowingCalendarAccessBringsTheAgendaIntoThePreview()
    {
        // With the clock held at 09:00 UTC, the event at 10:00 on the same day is still to come,
        // whatever the real date is.
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        m_fixture->store().setClock([now] { return now; });
        test::writeFile(locations::supportDir() + u"/calendars/work.ics"_qs,
                        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260310T100000Z\r\n"
                        "SUMMARY:Design review\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
        showPane();
        // The calendar file is already there, so its absence from the preview is due to the access
        // not given yet.
        QVERIFY(!labelTexts().join(u'|').contains(u"Next Up: "_qs));
        button(u"Allow Calendar Access"_qs)->click();
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().join(u'|').contains(u"Next Up: "_qs), answerMs);
        QVERIFY(labelTexts().join(u'|').contains(u"Design review"_qs));
        QVERIFY(!button(u"Allow Calendar Access"_qs)->isVisible());
        // The row stays after access is given, but explains what is read in place of offering the
        // button.
        QVERIFY(labelTexts().join(u'|').contains(u"Next Up reads your calendars"_qs));
    }

    // A calendar event that repeats past its budget is left out of the preview and named under
    // the calendar row; the calendar's other appointments still show.
    void whatTheAgendaLeavesOutIsNamedUnderTheCalendarRow()
    {
        const QDateTime now(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
        m_fixture->store().setClock([now] { return now; });
        test::writeFile(locations::supportDir() + u"/calendars/work.ics"_qs,
                        test::readFile(test::fixturePath(u"agenda/runaway-event.ics"_qs)));
        showPane();
        button(u"Allow Calendar Access"_qs)->click();
        QTRY_VERIFY_WITH_TIMEOUT(labelTexts().join(u'|').contains(u"Next Up: "_qs), answerMs);
        // The pattern is tied to the start of the text, so only the preview's own line counts and
        // not a sentence that mentions it further on.
        const QStringList nextUp = labelTexts().filter(QRegularExpression(u"^Next Up: "_qs));
        QCOMPARE(nextUp.size(), 1);
        // Both halves matter: the ordinary event shows that the file was read, the missing one
        // that the budget took out just that event.
        QVERIFY2(nextUp.front().contains(u"Standup"_qs) && !nextUp.front().contains(u"Every second"_qs),
                 qPrintable(nextUp.front()));
        QVERIFY(labelTexts().contains(
            u"work.ics: \u201CEvery second of every hour\u201D repeats too often to read; it is left out."_qs));
    }

    // A settings lock that cannot be opened (a folder in its place, as a root-owned file left by a
    // sudo run refuses the same way): the click stores nothing, the pane shows what is stored and
    // the status line says what was not saved.
    void aRefusedSettingsLockStoresNothingAndSaysSo_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("filling free places") << u"Display settings"_qs;
        QTest::newRow("calendar access") << u"Calendar access"_qs;
    }
    void aRefusedSettingsLockStoresNothingAndSaysSo()
    {
        QFETCH(QString, what);
        // The pane is built before the lock is blocked, so the click is what meets the refusal and
        // not the pane's start.
        showPane();
        const QString lock = Defaults::standard().filePath() + u".lock"_qs;
        // mkpath cannot make a folder where a file of that name stands, so a lock file left by an
        // earlier save has to go first.
        QFile::remove(lock);
        QVERIFY(QDir().mkpath(lock));
        // Runs even when a check fails and returns early; a folder left behind would make later
        // tests' settings fail to save.
        const auto removeLock = qScopeGuard([lock] { QDir(lock).removeRecursively(); });
        QCheckBox* automatic = checkBox(u"Fill free places automatically"_qs);
        QVERIFY(automatic->isChecked());
        if (what == u"Calendar access"_qs)
            button(u"Allow Calendar Access"_qs)->click();
        else
            automatic->click();
        // Read right after the click without waiting, as the refusal is reported before click()
        // returns.
        const StatusEntry& status = m_fixture->store().state().status;
        QCOMPARE(status.severity, StatusSeverity::Failure);
        QVERIFY2(status.text.startsWith(what + u" not saved ("_qs) && status.text.contains(lock),
                 qPrintable(status.text));
        // In the first row the click has unticked the box, so this shows that the pane went back
        // to the stored value. The checks after it hold for both rows, since neither setting may
        // change.
        QVERIFY(automatic->isChecked());
        QVERIFY(TrmnlPreferences::load().automaticFocusOn());
        QVERIFY(!AgendaSources::accessGranted());
        if (what == u"Calendar access"_qs)
            QVERIFY(labelTexts().join(u'|').contains(u"Calendar access not saved ("_qs));
    }

private:
    // A missing widget ends the run through qFatal with its name, so callers can use the result
    // without a null check.
    QCheckBox* checkBox(const QString& text) const
    {
        for (QCheckBox* found : m_pane->findChildren<QCheckBox*>())
            if (found->text() == text)
                return found;
        qFatal("no check box %s", qPrintable(text));
    }
    // Needs the store and service from init(). The height lets the pane show its rows without a
    // scroll area.
    void showPane()
    {
        m_pane = std::make_unique<TrmnlSettingsPane>(m_fixture->store(), *m_service);
        m_pane->resize(700, 1400);
        m_pane->show();
    }
    // Finds hidden buttons too, which is what lets the tests ask whether Remove is visible. It
    // searches anew on each call and goes by the text shown at that moment.
    QPushButton* button(const QString& text) const
    {
        for (QPushButton* found : m_pane->findChildren<QPushButton*>())
            if (found->text() == text)
                return found;
        qFatal("no button %s", qPrintable(text));
    }
    QCheckBox* switchBox() const
    {
        for (QCheckBox* found : m_pane->findChildren<QCheckBox*>())
            if (found->text() == u"Send to TRMNL every 15 minutes"_qs)
                return found;
        qFatal("no push switch");
    }
    // Goes by the accessible name, as both the text and the placeholder change during the tests.
    QLineEdit* field() const
    {
        for (QLineEdit* found : m_pane->findChildren<QLineEdit*>())
            if (found->accessibleName() == u"Webhook URL"_qs)
                return found;
        qFatal("no webhook field");
    }
    // Returns null when nothing matches, unlike the lookups above, and does not ask whether the
    // label is visible.
    QLabel* findLabel(const QString& text) const
    {
        for (QLabel* candidate : m_pane->findChildren<QLabel*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
    // Leaves out hidden labels, so a message counts only while the user can see it. Nothing is
    // visible before the pane is shown, so the list would be empty then.
    QStringList labelTexts() const
    {
        QStringList texts;
        for (const QLabel* label : m_pane->findChildren<QLabel*>())
            if (label->isVisible())
                texts << label->text();
        return texts;
    }

    // Shared with the installed keychain, so a test can count reads or set a failure on the very
    // object the pane's code uses.
    std::shared_ptr<test::MemoryKeychain> m_keychain;
    // The order of these three matters as in cleanup(): destroyed from the last to the first, the
    // pane goes before the service and the service before the store.
    std::unique_ptr<test::StoreFixture> m_fixture;
    std::unique_ptr<TrmnlService> m_service;
    std::unique_ptr<TrmnlSettingsPane> m_pane;
};

TAVRIN_TEST(TrmnlSettingsPaneTest)
#include "TrmnlSettingsPaneTest.moc"
