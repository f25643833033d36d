#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// The note as last changed ten minutes ago, past the write-back's quiet time.
void ageVaultNote(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-600), QFileDevice::FileModificationTime));
}

} // namespace

// The notes vault in the real program, driven through its automation bridge: the write-back
// puts the project's status block with the hand-over of its STATE.md and its open goal into the
// project note, follows a decision by itself, and the project page shows the note with the notes
// that link to it.
class VaultFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>();
        QVERIFY(m_flow->ready());
    }

    void theWriteBackReachesTheProjectNote()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"harbor"_qs};
        const QString vault = test::homeDir() + u"/Merkwarte"_qs;
        options.configure = [vault](WibbeltConfig& config) {
            config.vaultPath = vault;
            config.vaultWriteEnabled = true;
        };
        RunningApp& app = m_flow->prepare(options);
        const QString note = vault + u"/10 Projekte/Harbor.md"_qs;
        test::writeFile(note,
                        "---\nart: Projekt\n---\n# Harbor\n\n| Pfad: " + app.projectPath(u"harbor"_qs).toUtf8()
                            + " | active |\n");
        ageVaultNote(note);
        test::writeFile(vault + u"/00 Eingang/Idee - Paint the knots.md"_qs, "---\nart: Idee\n---\nFor [[Harbor]]\n");
        test::writeFile(app.projectPath(u"harbor"_qs) + u"/STATE.md"_qs,
                        "# State\n\n## Übergabe\nShip the export dialog\n");
        QVERIFY2(app.start(), qPrintable(m_flow->error()));

        // The project is known once the watch folder was read; until then no note is updated.
        QDeadlineTimer deadline(30000);
        QString summary;
        while (!deadline.hasExpired()) {
            const ActionResult synced = app.action(u"vaultSync"_qs);
            QVERIFY2(synced.success, qPrintable(synced.message));
            summary = synced.message;
            if (summary.contains(u"updated 1 project note"_qs))
                break;
            QTest::qWait(300);
        }
        QVERIFY2(summary.endsWith(u": updated 1 project note, filed 0 callouts"_qs), qPrintable(summary));
        const QString written = QString::fromUtf8(test::readFile(note));
        QVERIFY(written.contains(u"## Stand aus Brummholt\n"_qs));
        QVERIFY(written.contains(u"- Last hand-over (from `STATE.md`):\n  > Ship the export dialog\n"_qs));
        QVERIFY(written.contains(u"- Updated: "_qs + QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd")));
        // Nothing changed since: the next run leaves the note alone.
        QVERIFY(app.action(u"vaultSync"_qs).message.endsWith(u": updated 0 project notes, filed 0 callouts"_qs));
        QCOMPARE(QString::fromUtf8(test::readFile(note)), written);
        // A goal set for the project reaches the block at the first run two minutes after the
        // note's last change.
        ageVaultNote(note);
        QVERIFY(app.action(u"goalSet"_qs,
                           {{u"text"_qs, u"Ship the beta"_qs}, {u"project"_qs, u"harbor"_qs}, {u"days"_qs, u"10"_qs}})
                    .success);
        QVERIFY(app.action(u"vaultSync"_qs).message.endsWith(u": updated 1 project note, filed 0 callouts"_qs));
        QVERIFY(QString::fromUtf8(test::readFile(note)).contains(u"\n- Goal: Ship the beta — due "_qs));
        // A decision brings the vault in step by itself, a few seconds later.
        ageVaultNote(note);
        QVERIFY(app.action(u"steeringDecide"_qs, {{u"project"_qs, u"harbor"_qs}, {u"verdict"_qs, u"park"_qs}}).success);
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(test::readFile(note)).contains(u"\n- Decision: Park (since "_qs),
                                 15000);

        QVERIFY(app.navigate(u"cockpit"_qs, {{u"project"_qs, u"harbor"_qs}}).success);
        QVERIFY(app.waitForNode(
            [](const UITopologyNode& node) { return node.label.value_or(QString()).startsWith(u"In the Vault"_qs); }));
        QVERIFY(!m_flow->screenshot(u"VaultFlow-project-page"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(VaultFlowTest)
#include "VaultFlowTest.moc"
