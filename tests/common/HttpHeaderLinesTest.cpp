/*
 * Feeds whole header blocks to HttpHeaderLines one line at a time and checks the last answer, the
 * status, the number of fields kept and one looked-up value. Each data row supplies a block with
 * its expected results, and a single test function runs them all through takeAll on a fresh
 * object.
 */
#include "common/HttpHeaderLines.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

Q_DECLARE_METATYPE(tavrin::HttpHeaderLines::Take)

using namespace tavrin;

namespace {

QByteArray fields(int count)
{
    QByteArray lines;
    for (int n = 0; n < count; ++n)
        lines += "X-F-" + QByteArray::number(n) + ": v\r\n";
    return lines;
}

// Takes `block` line by line: the last answer of each line, and whether the empty line came.
HttpHeaderLines::Take takeAll(HttpHeaderLines& headers, const QByteArray& block)
{
    HttpHeaderLines::Take last = HttpHeaderLines::Take::more;
    // Only tooLarge stops the loop. An ended answer does not, so lines after an empty line are
    // still fed in.
    for (qsizetype at = 0; at < block.size() && last != HttpHeaderLines::Take::tooLarge;) {
        const qsizetype end = block.indexOf('\n', at);
        // A last line without a newline runs to the end of the block; otherwise the slice keeps
        // its line ending.
        const qsizetype next = end < 0 ? block.size() : end + 1;
        last = headers.take(QByteArrayView(block).sliced(at, next - at));
        at = next;
    }
    return last;
}

} // namespace

// The header lines of an answer, read within their cap on count and size.
class HttpHeaderLinesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesAreReadWithinTheCap_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<HttpHeaderLines::Take>("take");
        QTest::addColumn<int>("status"); // 0: none
        QTest::addColumn<int>("count"); // fields kept
        QTest::addColumn<QByteArray>("folded"); // the value of X-Folded
        using Take = HttpHeaderLines::Take;
        const QByteArray ok = "HTTP/1.1 200 OK\r\n";
        QTest::newRow("an answer") << ok + "Content-Length: 2\r\n\r\n" << Take::ended << 200 << 1 << QByteArray();
        // The interim status and its empty line must not count as the result: 204 replaces 100,
        // and only A and B are kept.
        QTest::newRow("an interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 204 No Content\r\nA: 1\r\nB: 2\r\n\r\n") << Take::ended
            << 204 << 2 << QByteArray();
        QTest::newRow("a folded value") << ok + "X-Folded: one\r\n  two\r\n\r\n"
                                        << Take::ended << 200 << 1 << QByteArray("one two");
        // The bare carriage return costs the whole line, so neither X-Folded nor Injected is kept.
        QTest::newRow("a carriage return inside a line") << ok + "X-Folded: one\rInjected: yes\r\n\r\n"
                                                         << Take::ended << 200 << 0 << QByteArray();
        // No empty line follows the fields, hence more rather than ended.
        QTest::newRow("100 fields") << ok + fields(100) << Take::more << 200 << 100 << QByteArray();
        // The field that breaks the cap is still counted, so 101 are kept.
        QTest::newRow("101 fields") << ok + fields(101) << Take::tooLarge << 200 << 101 << QByteArray();
        QTest::newRow("64 KiB and a byte")
            << ok + "X-Long: " + QByteArray(HttpHeaderLines::maxBytes - ok.size() - 9, 'a') + "\r\n"
            << Take::tooLarge << 200 << 0 << QByteArray();
        QTest::newRow("interim answers without end")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(3000) << Take::tooLarge << 100 << 0 << QByteArray();
        QTest::newRow("names that are no token") << ok + "\f: 1\r\n: 2\r\nTwo words: 3\r\nX\x01: 4\r\nX-Kept: 5\r\n\r\n"
                                                 << Take::ended << 200 << 1 << QByteArray();
        QTest::newRow("no HTTP status") << QByteArray("HTTP/1.1 abc\r\nA: 1\r\n\r\n") << Take::ended << 0 << 1
                                        << QByteArray();
    }
    void linesAreReadWithinTheCap()
    {
        QFETCH(QByteArray, block);
        QFETCH(HttpHeaderLines::Take, take);
        QFETCH(int, status);
        QFETCH(int, count);
        QFETCH(QByteArray, folded);
        HttpHeaderLines headers;
        QCOMPARE(takeAll(headers, block), take);
        QCOMPARE(headers.status().value_or(0), status);
        QCOMPARE(int(headers.fields().size()), count);
        // The lower-case name also checks that lookup ignores case.
        QCOMPARE(headers.value("x-folded"), folded);
    }
};

TAVRIN_TEST(HttpHeaderLinesTest)
#include "HttpHeaderLinesTest.moc"
