#include "Tavrin/DesignKit/WidgetSwap.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using namespace tavrin;

// A view replaces the very content whose button was clicked, inside that click: the old
// content leaves sight and its parent at once and is deleted only after the click.
class WidgetSwapTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void contentReplacedByItsOwnClickGoesAfterTheClick()
    {
        QScrollArea area;
        auto* button = new QPushButton(u"Replace me"_qs);
        area.setWidget(button);
        area.resize(300, 100);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QPointer<QPushButton> old(button);
        QLabel* next = nullptr;
        connect(button, &QPushButton::clicked, &area, [&] {
            next = new QLabel(u"New content"_qs);
            WidgetSwap::replaceContent(area, next);
            // Still there for the rest of its click, but no longer shown nor part of the area.
            QVERIFY(old);
            QVERIFY(!old->isVisible());
            QVERIFY(!old->parent());
        });
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(area.widget(), next);
        QTRY_VERIFY(!old);
    }

    void aClearedLayoutKeepsNothingAndDeletesLater()
    {
        QWidget row;
        auto* layout = new QHBoxLayout(&row);
        QPointer<QWidget> first = new QLabel(u"a"_qs);
        QPointer<QWidget> second = new QLabel(u"b"_qs);
        layout->addWidget(first);
        layout->addStretch();
        layout->addWidget(second);
        WidgetSwap::clear(*layout);
        QCOMPARE(layout->count(), 0);
        QVERIFY(first && second && !first->parent() && !second->parent());
        QTRY_VERIFY(!first && !second);
        WidgetSwap::retire(nullptr); // nothing to retire is no fault
    }

    // The widgets of a nested row are the outer widget's children: they go with the row.
    void aNestedRowIsClearedToo()
    {
        QWidget section;
        auto* layout = new QVBoxLayout(&section);
        auto* row = new QHBoxLayout;
        QPointer<QWidget> inner = new QLabel(u"inner"_qs);
        row->addWidget(inner);
        layout->addLayout(row);
        WidgetSwap::clear(*layout);
        QCOMPARE(layout->count(), 0);
        QVERIFY(inner && !inner->parent());
        QVERIFY(section.findChildren<QLabel*>().isEmpty());
        QTRY_VERIFY(!inner);
    }
};

TAVRIN_TEST(WidgetSwapTest)

#include "WidgetSwapTest.moc"
