#include "Tavrin/DevSpace/ProcessFacts.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace tavrin;

// The working folders of the user's processes as the kernel shows them.
class ProcessFactsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aChildIsFoundInItsFolderAndThisProcessIsNot()
    {
        const QString folder = test::homeDir() + "/busy";
        QVERIFY(QDir().mkpath(folder));
        QProcess child;
        child.setWorkingDirectory(folder);
        child.start("/bin/sleep", {"300"});
        QVERIFY(child.waitForStarted());
        const qint32 own = qint32(QCoreApplication::applicationPid());
        const qint32 pid = qint32(child.processId());
        const std::optional<std::vector<ProcessFacts::OpenFolder>> found = ProcessFacts::procCwds(own);
        const std::optional<std::vector<ProcessFacts::OpenFolder>> viaScan = ProcessFacts::scanCwds();
        child.kill();
        child.waitForFinished();
        QVERIFY(found);
        const ProcessFacts::OpenFolder expected{pid, "sleep", QDir(folder).canonicalPath()};
        QVERIFY(std::find(found->begin(), found->end(), expected) != found->end());
        QVERIFY(viaScan && std::find(viaScan->begin(), viaScan->end(), expected) != viaScan->end());
        for (const ProcessFacts::OpenFolder& process : *found) {
            QVERIFY(process.pid != own);
            QVERIFY(process.path != "/");
        }
        QCOMPARE(ProcessFacts::processInside(folder, *found), std::optional<QString>("sleep"));
    }
};

TAVRIN_TEST(ProcessFactsTest)

#include "ProcessFactsTest.moc"
