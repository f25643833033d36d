// The kernel's text files are read through the one bounded reader: what stands at such a name in
// a test root, or is swapped in for one, neither blocks the reader nor fills its memory.

#include "Tavrin/Platform/ProcText.h"
#include "common/BoundedRead.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

class ProcTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOnlyARegularFileWithinItsCap_data()
    {
        QTest::addColumn<QString>("planted"); // what stands at the name
        QTest::addColumn<bool>("read");
        QTest::newRow("a text of the kernel's") << "kernel" << true;
        QTest::newRow("nothing") << "nothing" << false;
        QTest::newRow("a FIFO no one writes") << "fifo" << false;
        QTest::newRow("a folder") << "folder" << false;
        QTest::newRow("a file past the cap") << "huge" << false;
    }
    void readsOnlyARegularFileWithinItsCap()
    {
        QFETCH(QString, planted);
        QFETCH(bool, read);
        QTemporaryDir root;
        QString path = root.filePath("status");
        if (planted == "kernel")
            path = "/proc/self/status";
        else if (planted == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (planted == "folder")
            QVERIFY(QDir().mkpath(path));
        else if (planted == "huge")
            QVERIFY(QFile(path).open(QIODevice::WriteOnly) && QFile::resize(path, files::cap::kernelText + 1));

        std::future<std::optional<QByteArray>> reading = std::async(std::launch::async,
                                                                    [path] { return ProcText::read(path); });
        const bool ended = reading.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        if (!ended) // a reader blocked on the FIFO: a writer lets it go, so that the test can end
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
        QVERIFY2(ended, "the reader waited for a writer");
        const std::optional<QByteArray> bytes = reading.get();
        QCOMPARE(bytes.has_value(), read);
        if (read)
            QVERIFY(bytes->contains("\nUid:"));
    }
};

TAVRIN_TEST(ProcTextTest)
#include "ProcTextTest.moc"
