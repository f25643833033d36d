/*
 * Drives the permissions page by clicks and key presses and compares the slice's rules after each
 * step, and the file on disk after the removal. Home writes the settings file and attaches the
 * slice; showing the page then starts the check that fills agentRights. Results do not arrive
 * within the click itself, so the test waits for them with the QTRY macros before it takes the
 * next step.
 */
#include "Tavrin/Hygiene/Views/AgentRightsPage.h"
#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

// The slice's moment; the settings file was written the day before.
const QDateTime checkedNow(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());

// A home with one dormant project whose personal settings allow a common and a risky rule.
struct Home {
    test::StoreFixture fixture;
    // Members are initialised in the order they are declared, so home has to stand before project,
    // and project before local.
    QTemporaryDir home;
    QString project = home.filePath(u"w/alpha"_qs);
    QString local = project + u"/.claude/settings.local.json"_qs;
    HygieneStore* slice = nullptr;

    // The projects peer captures this, so a Home has to stay at the address where it was built.
    Home()
    {
        // The raw string needs the delimiter j because the JSON itself contains a parenthesis
        // followed by a quote, which would end a plain raw string.
        test::writeFile(local, R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        // Stamped after the write, since writing sets the modification time anew.
        test::stampFile(local, checkedNow.addDays(-1));
        HygienePeers peers;
        peers.now = [] { return checkedNow; };
        peers.projects = [this] { return std::vector<AgentRights::Project>{{u"alpha"_qs, project, true}}; };
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{}; };
        slice = &fixture.store().attach<HygieneStore>(peers);
    }
    // Call this only after the first check: it dereferences agentRights and takes the first source
    // without testing for either.
    QStringList rules() const
    {
        QStringList texts;
        for (const AgentRights::Rule& rule : slice->state().agentRights->sources.front().rules)
            texts << rule.text;
        return texts;
    }
};

void clickAction(RowListView& list, const QString& key, const QString& action)
{
    const QRect button = list.actionButtonRect(key, action);
    QVERIFY2(button.isValid(), qPrintable(key + u" has no "_qs + action));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, button.center());
}

} // namespace

// The page over the real slice and real settings files: shown for the first time it checks, a
// risky rule is removed after its question and put back by Undo; Return in the question cancels.
class AgentRightsPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void riskyRuleRemovedAndRestored()
    {
        Home m;
        AgentRightsPage page(m.fixture.store(), *m.slice);
        page.resize(700, 900);
        QCOMPARE(page.checkButton().text(), u"Check"_qs);
        page.show();
        QTRY_VERIFY(m.slice->state().agentRights.has_value());
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        QVERIFY(page.checkButton().isEnabled());
        // The number is not the rule's place in the file: Bash(ls) comes first there, yet :0
        // reaches the risky rule.
        const QString ruleKey = u"rule:"_qs + m.local + u":0"_qs;
        QCOMPARE(page.list().rows().texts().first(), u"Changed in the last 14 days"_qs); // written yesterday

        // Return cancels: nothing goes.
        clickAction(page.list(), ruleKey, u"Remove…"_qs);
        Confirmation* box = nullptr;
        QTRY_VERIFY((box = page.findChild<Confirmation*>()) && box->isVisible());
        QCOMPARE(box->text(), u"Remove the rule from “alpha”?"_qs);
        QVERIFY(box->informativeText().startsWith(u"Bash(rm -rf build)\n\n"_qs));
        QTest::keyClick(box, Qt::Key_Return);
        // The cancelled box has to be gone before the next click, or the next search could find it
        // instead of the new one.
        QTRY_VERIFY(!page.findChild<Confirmation*>());
        QCOMPARE(m.rules(), (QStringList{u"Bash(ls)"_qs, u"Bash(rm -rf build)"_qs}));

        clickAction(page.list(), ruleKey, u"Remove…"_qs);
        QTRY_VERIFY((box = page.findChild<Confirmation*>()) && box->isVisible());
        box->confirmButton().click();
        QTRY_COMPARE(m.rules(), QStringList{u"Bash(ls)"_qs});
        QVERIFY(!test::readFile(m.local).contains("rm -rf"));
        QTRY_COMPARE(page.list().rows().texts().first(), u"Recently Removed"_qs);

        clickAction(page.list(), u"undo:0"_qs, u"Undo"_qs);
        QTRY_COMPARE(m.rules(), (QStringList{u"Bash(ls)"_qs, u"Bash(rm -rf build)"_qs}));
        QTRY_VERIFY(!page.list().rows().texts().contains(u"Recently Removed"_qs));
    }
};

TAVRIN_TEST(AgentRightsPageTest)

#include "AgentRightsPageTest.moc"
