#include "Tavrin/DesignKit/Color.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ColorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor purple = Color::systemPurple();
        QTest::newRow("with sign") << u"#1E90FF"_qs << QColor(0x1E, 0x90, 0xFF);
        QTest::newRow("lower case, blanks") << u"  1e90ff \n"_qs << QColor(0x1E, 0x90, 0xFF);
        QTest::newRow("black") << u"000000"_qs << QColor(0, 0, 0);
        QTest::newRow("short form") << u"#fff"_qs << purple;
        QTest::newRow("with alpha") << u"#11223344"_qs << purple;
        QTest::newRow("not hex") << u"#12345g"_qs << purple;
        QTest::newRow("inner blank") << u"12 345"_qs << purple;
        QTest::newRow("0x prefix") << u"0x1234"_qs << purple;
        QTest::newRow("0x before six digits") << u"0x1E90FF"_qs << purple;
        QTest::newRow("sign inside") << u"+12345"_qs << purple;
        QTest::newRow("letter outside ASCII") << u"12345é"_qs << purple;
        QTest::newRow("empty") << QString() << purple;
    }
    void hex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        const QColor parsed = Color::hex(text);
        QCOMPARE(parsed, color);
        QCOMPARE(parsed.alpha(), 255);
    }
};

TAVRIN_TEST(ColorTest)

#include "ColorTest.moc"
