#include "tests/support/ChildSanitizerReports.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <dlfcn.h>
#include <limits>

using namespace tavrin;

namespace {

// What the victim's child does: plant a report as a sanitizer writes one (into "<log_path>.<pid>"
// of the options it inherited) and end with the sanitizer's status, or end well.
constexpr char childVariable[] = "TAVRIN_PLANTED_CHILD";

const QString plantsAReport = u"options=\"$TSAN_OPTIONS\"; path=\"${options##*log_path=}\"; path=\"${path%%:*}\"; "
                              "printf '==%d==WARNING: ThreadSanitizer: data race (planted)\\n' $$ > \"$path.$$\"; "
                              "exit 66"_qs;
const QString endsWell = u"exit 0"_qs;
// A program of this build that overflows an int: this test executable, made to run the class
// below that does.
const QString overflows = u"exec \"$TAVRIN_TEST_EXECUTABLE\" UndefinedBehaviourChild"_qs;

// Whether this build runs UBSan (its runtime is loaded): only then is there a report to find.
bool underUndefinedBehaviourSanitizer()
{
    void* runtime = ::dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (runtime)
        ::dlclose(runtime);
    return runtime != nullptr;
}

} // namespace

// A sanitizer's report in a child fails the test that started it, also when the test itself
// takes the child's end in its stride (as the program turned such an end into a scan error).
class ChildSanitizerReportsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aChildsReportFailsItsTest_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("report"); // empty: none
        QTest::newRow("a report") << plantsAReport << 1 << u"WARNING: ThreadSanitizer: data race (planted)"_qs;
        QTest::newRow("none") << endsWell << 0 << QString();
        // UBSan beside AddressSanitizer writes to standard error unless pointed at log_path.
        const bool undefined = underUndefinedBehaviourSanitizer();
        QTest::newRow("UBSan's report") << overflows << (undefined ? 1 : 0)
                                        << (undefined ? u"runtime error: signed integer overflow"_qs : QString());
    }
    void aChildsReportFailsItsTest()
    {
        QFETCH(QString, child);
        QFETCH(int, status);
        QFETCH(QString, report);
        const bool shown = !report.isEmpty();
        QProcess victim;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), child);
        environment.insert(u"TAVRIN_TEST_EXECUTABLE"_qs, QCoreApplication::applicationFilePath());
        victim.setProcessEnvironment(environment);
        victim.start(QCoreApplication::applicationFilePath(), {u"ChildSanitizerReportVictim"_qs});
        QVERIFY(victim.waitForFinished(60000));
        const QString errors = QString::fromUtf8(victim.readAllStandardError());
        QCOMPARE(victim.exitStatus(), QProcess::NormalExit);
        QVERIFY2(victim.exitCode() == status, qPrintable(errors));
        QCOMPARE(errors.contains(u"A process this test started reported (report."_qs), shown);
        if (shown)
            QVERIFY2(errors.contains(report), qPrintable(errors));
        // Its own checks passed: only the child's report failed it.
        QVERIFY2(!QString::fromUtf8(victim.readAllStandardOutput()).contains(u"FAIL!"_qs), qPrintable(errors));
    }
};

TAVRIN_TEST(ChildSanitizerReportsTest)

// Run by the test above as a test process of its own, never by CTest (it registers without
// TAVRIN_TEST's line): it starts the child it is given and passes whatever the child's status.
class ChildSanitizerReportVictim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsAChild()
    {
        const QString child = qEnvironmentVariable(childVariable);
        QVERIFY2(!child.isEmpty(), "run by ChildSanitizerReportsTest only");
        QProcess process;
        process.start(u"sh"_qs, {u"-c"_qs, child});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    }
};

static const test::Registrar sanitizerVictimRegistrar("ChildSanitizerReportVictim", [] {
    return std::unique_ptr<QObject>(new ChildSanitizerReportVictim);
});

// Run by the victim above as a child of its own, never by CTest: it overflows an int, which
// UBSan reports (and ends the process at) in a build with it, and which passes elsewhere.
class UndefinedBehaviourChild : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overflowsAnInt()
    {
        volatile int most = std::numeric_limits<int>::max();
        volatile int one = 1;
        const int sum = most + one;
        QVERIFY(sum != 0);
    }
};

static const test::Registrar undefinedChildRegistrar("UndefinedBehaviourChild", [] {
    return std::unique_ptr<QObject>(new UndefinedBehaviourChild);
});

#include "ChildSanitizerReportsTest.moc"
