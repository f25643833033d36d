/*
 * Pastes a text one character too long into the goal sheet and the to-do sheet of the running
 * program and checks that each refuses it. One fixture serves both tests: each prepares and starts
 * its own app, puts the text on the clipboard, opens a sheet through a bridge action, then clicks
 * and types through the virtual display. The answers are read back from the app's topology and its
 * state snapshot. The refusal line is awaited before the snapshot is read, so a zero there is the
 * outcome of a save that was tried.
 */
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Names the length of the pasted text, so it must change together with wordsPastTheCap().
const QString capRefusal = u"Not saved — too long (65,537 characters, at most 65,536). Your words are still here."_qs;

// One character past the cap on handed texts, as a user pastes them.
QString wordsPastTheCap()
{
    // The opening words are 12 characters long, so 12 + 65,525 makes 65,537.
    return u"Reach this: "_qs + QString(65537 - 12, u'a');
}

auto fieldNamed(const QString& name)
{
    return [name](const UITopologyNode& node) { return node.accessibilityID == name; };
}

// The window's node that `matches` inside the one named `ancestor` (at any depth), within
// `timeoutMs`.
std::optional<UITopologyNode> nodeInsideSheet(RunningApp& app, const QString& ancestor,
                                              const std::function<bool(const UITopologyNode&)>& matches, int timeoutMs)
{
    // The deadline is tested after a look, so the topology is read at least once even with a
    // timeout of 0.
    QDeadlineTimer deadline(timeoutMs);
    do {
        const std::vector<UITopologyNode> nodes = app.topology();
        // Points into `nodes`, so both are built anew in each round and the vector must not change
        // while the map is in use.
        QHash<QString, const UITopologyNode*> byId;
        for (const UITopologyNode& node : nodes)
            byId.insert(node.id, &node);
        for (const UITopologyNode& node : nodes) {
            if (!matches(node))
                continue;
            // The climb starts at the matching node itself and ends at a node without a parent, or
            // whose parent is not in this topology.
            for (const UITopologyNode* up = &node; up; up = up->parentNodeID ? byId.value(*up->parentNodeID) : nullptr)
                if (up->accessibilityID == ancestor)
                    return node;
        }
        QTest::qWait(200);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// Whether the line named `name` comes to say `words`.
bool lineSays(RunningApp& app, const QString& name, const QString& words)
{
    return app
        .waitForNode(
            [&](const UITopologyNode& node) {
                // A node without a label counts as an empty text, and other words around the
                // expected ones are accepted.
                return node.accessibilityID == name && node.label.value_or(QString()).contains(words);
            },
            30000)
        .has_value();
}

} // namespace

// Words past the cap on handed texts pasted into a field that stores them, on the real program:
// refused whole, the sheet saying so under the field and staying open, nothing stored.
class FieldCapFlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The tests send real key strokes with xdotool, which needs an X display.
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }

    // Runs after a failed test too, where a failing check has returned before app.stop().
    void cleanup() { m_flow->reset(); }

    void aGoalPastTheCapIsRefusedWhole()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        QVERIFY2(m_flow->holdClipboard(wordsPastTheCap()), "no program holds the clipboard");

        QVERIFY(app.action(u"goalSheet"_qs).success);
        const auto field = app.waitForNode(fieldNamed(u"goalText"_qs));
        QVERIFY2(field, "no goal sheet");
        // Key strokes go to whatever has the focus, so the field is clicked before the paste.
        QVERIFY(app.click(*field));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+v"_qs}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"Return"_qs})); // saves, as anywhere in the sheet
        QVERIFY2(lineSays(app, u"goalTextRefusal"_qs, capRefusal), "the goal sheet does not say why");
        QCOMPARE(app.snapshot().value(u"goals.set"_qs), u"0"_qs);
        QVERIFY2(app.waitForNode(fieldNamed(u"goalText"_qs)), "the sheet closed");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

    void aToDoNotePastTheCapIsRefusedWhole()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        RunningApp& app = m_flow->prepare(options);
        QVERIFY2(app.start(), qPrintable(m_flow->error()));
        QVERIFY2(m_flow->holdClipboard(wordsPastTheCap()), "no program holds the clipboard");

        QVERIFY(app.action(u"todoSheet"_qs, {{u"text"_qs, u"Call the printer"_qs}}).success);
        const auto note = app.waitForNode(fieldNamed(u"todoNoteField"_qs));
        QVERIFY2(note, "no to-do sheet");
        QVERIFY(app.click(*note));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"ctrl+v"_qs}));
        // Looked for inside the editor only, as a Save button elsewhere in the window would match
        // by role and label too.
        const auto save = nodeInsideSheet(
            app, u"todoEditor"_qs,
            [](const UITopologyNode& node) { return node.role == u"button"_qs && node.label == u"Save"_qs; }, 20000);
        QVERIFY2(save, "no Save in the to-do sheet");
        QVERIFY(app.click(*save));
        QVERIFY2(lineSays(app, u"todoNoteRefusal"_qs, capRefusal), "the to-do sheet does not say why");
        // The to-do was opened with a short, valid title, so 0 shows that the refused note keeps
        // the whole to-do from being stored, not just the note.
        QCOMPARE(app.snapshot().value(u"todos.open"_qs), u"0"_qs);
        QVERIFY2(app.waitForNode(fieldNamed(u"todoNoteField"_qs)), "the sheet closed");
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(FieldCapFlowTest)

#include "FieldCapFlowTest.moc"
