#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

// The real program on a desktop whose xdg-open fails (the fake of tests/fixtures/bin, told to
// end with 3: no program for it), with no terminal and no editor: each of the project page's
// openings (the bar's GitHub and terminal, the agent's start), pressed as a user presses it, and
// the editor asked for through the bridge, says on the status line what could not be opened and
// why.
class FailedOpeningFlowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BridgeFlowFixture> m_flow;

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void eachOpeningSaysWhyItFailed()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs};
        options.environment.insert(u"FAKE_XDG_OPEN_EXIT"_qs, u"3"_qs);
        options.environment.insert(u"TERMINAL"_qs, u"no-such-terminal"_qs);
        RunningApp& app = m_flow->prepare(options);
        const QString folder = app.projectPath(u"atlas"_qs);
        test::GitRepo::existing(folder).git(
            {u"remote"_qs, u"add"_qs, u"origin"_qs, u"https://github.com/me/atlas.git"_qs});
        QVERIFY2(app.start(), qPrintable(app.error()));
        // The scan reads the remote the GitHub button opens.
        QVERIFY(app.navigate(u"list"_qs).success);
        QVERIFY(app.action(u"triage"_qs).success);
        QVERIFY2(app.waitForState(u"project.atlas"_qs, test::valueHas(u"score="_qs), 30000),
                 qPrintable(app.lastState(u"project.atlas"_qs)));
        QVERIFY(app.waitForState(u"scanning"_qs, test::valueIs(u"false"_qs)));

        const NavigationResult opened = app.navigate(u"cockpit"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY2(opened.success, qPrintable(opened.message));
        const struct {
            QString button;
            QString told;
        } presses[] = {
            {u"Open on GitHub"_qs, u"No browser on this desktop: the address is https://github.com/me/atlas"_qs},
            {u"Open in a terminal"_qs,
             u"Could not open a terminal in "_qs + folder
                 + u": no terminal found (TERMINAL names no-such-terminal, which is not installed)"_qs},
            {u"Start with Claude"_qs,
             u"Could not start claude in a terminal in "_qs + folder
                 + u": no terminal found (TERMINAL names no-such-terminal, which is not installed)"_qs},
        };
        for (const auto& press : presses) {
            const auto button = app.waitForNode(test::labelled(u"button"_qs, press.button), 20000);
            QVERIFY2(button, qPrintable(press.button));
            QVERIFY(app.click(*button));
            QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(press.told)),
                     qPrintable(app.lastState(u"status"_qs)));
            QCOMPARE(app.snapshot().value(u"status.severity"_qs), u"failure"_qs);
        }
        if (const QString failed = m_flow->picturesAtBothSizes(u"failed-opening-flow"_qs); !failed.isEmpty())
            QFAIL(qPrintable(failed));

        const ActionResult edited = app.action(u"openEditor"_qs, {{u"project"_qs, u"atlas"_qs}});
        QVERIFY2(edited.success, qPrintable(edited.message));
        const QString told = u"Could not open "_qs + folder
            + u" in the editor: code is not installed, and xdg-open ended with exit code 3"_qs;
        QVERIFY2(app.waitForState(u"status"_qs, test::valueHas(told)), qPrintable(app.lastState(u"status"_qs)));
    }
};

TAVRIN_TEST(FailedOpeningFlowTest)
#include "FailedOpeningFlowTest.moc"
