// The real HID layer (hidapi, hidraw backend) where no keypad is needed: a node that cannot be
// opened reaches the helper's error line with hidapi's reason, the permission error included.

#include "keypad-helper/Tastrel/HidapiLayer.h"
#include "keypad-helper/Tastrel/KeypadDevice.h"
#include "keypad-helper/Tastrel/TastrelError.h"
#include "tests/keypad-helper/FakeKeypad/FakeKeypadScript.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::keypad;

class HidapiLayerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aNodeThatCannotBeOpenedGivesHidapisReason_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("error");
        // The error number does double duty: it selects the text the message must contain, and
        // EACCES marks the case that cannot be run as root.
        QTest::newRow("no such node") << false << ENOENT;
        QTest::newRow("a node not the user's") << true << EACCES;
    }
    void aNodeThatCannotBeOpenedGivesHidapisReason()
    {
        QFETCH(bool, exists);
        QFETCH(int, error);
        // Root opens every node: the permission case runs as an unprivileged user.
        if (error == EACCES && ::geteuid() == 0) {
            const QString failure = test::failureUnprivileged("HidapiLayerTest", QTest::currentTestFunction());
            // An empty text stands for a pass. Anything else is shown as the reason, and the
            // return keeps root from going on to open the node itself.
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("hidraw-n3")));
        if (exists) {
            // Mode 0000 leaves even the owner without access. It applies to later opens only, so
            // this call still gets its descriptor.
            const int node = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0000);
            QVERIFY(node >= 0);
            ::close(node);
        }
        HidapiLayer hid;
        try {
            KeypadDevice::connect(hid, test::FakeKeypadScript::n3(path), 3, 9, 3);
            // Reached only when connect() throws nothing; QFAIL then leaves the test function.
            QFAIL("opened a node that is not there for the user");
        } catch (const TastrelError& failure) {
            const QString message = QString::fromUtf8(failure.what());
            // Three separate checks: the wrapping, the path of the node, and the system's reason.
            QVERIFY2(message.startsWith(u"HidError(") && message.endsWith(u')'), qPrintable(message));
            QVERIFY2(message.contains(QString::fromUtf8(path)), qPrintable(message));
            // The reason is taken from strerror() and not written out, since its wording depends
            // on the C library and the locale.
            QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(error))), qPrintable(message));
        }
    }
};

TAVRIN_TEST(HidapiLayerTest)

#include "HidapiLayerTest.moc"
