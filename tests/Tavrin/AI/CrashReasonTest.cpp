/*
 * Checks how a crash reason is drawn from the output of a Python or Node.js program: the error
 * line of a traceback is picked, and output without a traceback gives no reason.
 */
#include "Tavrin/AI/CrashReason.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class CrashReasonTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theErrorLineOfATraceback_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reason"); // empty: no crash
        QTest::newRow("python")
            << "warming up\nTraceback (most recent call last):\n  File \"a.py\", line 1, in <module>\n"
               "    f()\nKeyError: 'model'\n"
            << "The agent crashed: KeyError: 'model'";
        // Two tracebacks with two error lines: OSError ended the program, so ValueError is passed
        // over.
        QTest::newRow("python, chained: the last error")
            << "Traceback (most recent call last):\n  File \"a.py\", line 1\nValueError: x\n\nDuring handling of the "
               "above exception, another exception occurred:\n\nTraceback (most recent call last):\n  File \"a.py\", "
               "line 4\nOSError: disk full\n"
            << "The agent crashed: OSError: disk full";
        // A traceback without its error line is still reported as a crash, with a fixed text.
        QTest::newRow("python cut before its error line")
            << "Traceback (most recent call last):\n  File \"a.py\", line 1\n"
            << "The agent crashed: no error line";
        // The error stands between quoted source and a stack frame, so neither the first nor the
        // last line would do.
        QTest::newRow("node")
            << "/cli.js:3\n  throw e;\nRangeError: Maximum call stack size exceeded\n    at f (/cli.js:3:1)\n"
            << "The agent crashed: RangeError: Maximum call stack size exceeded";
        // Starts with "Error:" but has no stack frames, so it is no crash.
        QTest::newRow("a plain failure") << "Error: not logged in\n"
                                         << "";
        QTest::newRow("nothing") << ""
                                 << "";
    }
    void theErrorLineOfATraceback()
    {
        QFETCH(QString, output);
        QFETCH(QString, reason);
        // A missing reason is compared as an empty string.
        QCOMPARE(crashReason(output).value_or(QString()), reason);
    }
};

TAVRIN_TEST(CrashReasonTest)
#include "CrashReasonTest.moc"
