/*
 * Reads small widget windows through screenReader::rawItems and compares the items found, their
 * places and their order. A window is built, shown and exposed before it is read, because hidden
 * widgets are expected to be left out. One test also sends the items through
 * screenItems::normalize; the others look at the raw list to find its limits on depth and number.
 */
#include "QuillonKit/Live/QVNScreenItems.h"
#include "QuillonKit/Views/Live/QVNScreenReader.h"
#include "common/LiveReach.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

template <typename Widget>
Widget* placed(Widget* widget, const QRect& place)
{
    // The rectangle is relative to the parent. Handing the widget back lets it be created, placed
    // and kept in one expression; the parent given to its constructor owns it.
    widget->setGeometry(place);
    return widget;
}

} // namespace

class ScreenReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theWindowReadsAsAPersonSeesIt()
    {
        QWidget window;
        window.resize(400, 300);
        placed(new QLabel(QStringLiteral("Welcome"), &window), QRect(10, 10, 100, 20));
        auto* name = placed(new QLineEdit(QStringLiteral("Ada"), &window), QRect(10, 40, 150, 24));
        name->setAccessibleName(QStringLiteral("Name"));
        auto* password = placed(new QLineEdit(QStringLiteral("hunter2"), &window), QRect(10, 70, 150, 24));
        password->setAccessibleName(QStringLiteral("Password"));
        password->setEchoMode(QLineEdit::Password);
        // With no text, no accessible name and no mark for the live link, this field is expected
        // to leave no item.
        auto* emptyPassword = placed(new QLineEdit(&window), QRect(10, 100, 150, 24));
        emptyPassword->setEchoMode(QLineEdit::Password);
        // Within the live link's reach, which reads them as controls.
        for (QWidget* reached : std::initializer_list<QWidget*>{
                 name, password, placed(new QPushButton(QStringLiteral("Save"), &window), QRect(200, 10, 80, 30))})
            tavrin::liveReach::markShows(reached);
        // Only the parent is hidden; the label goes with it, since a Qt child is not visible
        // inside a hidden parent.
        auto* hidden = placed(new QWidget(&window), QRect(10, 150, 200, 50));
        placed(new QLabel(QStringLiteral("Secret plan"), hidden), QRect(0, 0, 100, 20));
        hidden->hide();
        auto* own = placed(new QWidget(&window), QRect(200, 150, 200, 50));
        own->setObjectName(QStringLiteral("qvn_overlay"));
        placed(new QLabel(QStringLiteral("Report a bug"), own), QRect(0, 0, 100, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QJsonArray texts = screenItems::normalize(screenReader::rawItems(&window), 200);
        // The expected order is top to bottom, then left to right: Save was created last but
        // stands second, at 200,10. The seven-character password reads as four bullets, so its
        // length does not show either.
        QCOMPARE(saidTexts(texts),
                 (QStringList{QStringLiteral("text:Welcome@10,10"), QStringLiteral("button:Save@200,10"),
                              QStringLiteral("textfield:Name \u00B7 Ada@10,40"),
                              QStringLiteral("textfield:\u2022\u2022\u2022\u2022@10,70")}));
    }

    void theWalkStopsAtItsDepth()
    {
        QWidget window;
        window.resize(300, 300);
        QWidget* parent = &window;
        for (int level = 1; level <= 70; ++level) {
            parent = placed(new QWidget(parent), QRect(0, 0, 300, 300));
            if (level == 58 || level == 59)
                placed(new QLabel(QStringLiteral("level %1").arg(level), parent), QRect(0, 0, 80, 20));
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The label inside the 58th widget is at level 59, the deepest read; the next one is not.
        QCOMPARE(textsOf(screenReader::rawItems(&window)), QStringList{QStringLiteral("level 58")});
    }

    void theWalkStopsAtItsItemCap()
    {
        QWidget window;
        window.resize(900, 900);
        // Thirty labels a row, 30 apart and 28 wide, do not overlap: index 31 lands at 30,30.
        // Their number has to stay above itemLimit, or the cap is not reached.
        for (int index = 0; index < 450; ++index)
            placed(new QLabel(QString::number(index), &window), QRect((index % 30) * 30, (index / 30) * 30, 28, 20));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QVNScreenItem> items = screenReader::rawItems(&window);
        QCOMPARE(items.size(), screenReader::itemLimit);
        // Labels are numbered from 0 in creation order, so this text shows that the first
        // itemLimit of them were kept.
        QCOMPARE(items.last().text, QString::number(screenReader::itemLimit - 1));
    }

    void withoutAWindowNothingIsRead() { QVERIFY(screenReader::rawItems(nullptr).isEmpty()); }
};

TAVRIN_TEST(ScreenReaderTest)
#include "ScreenReaderTest.moc"
