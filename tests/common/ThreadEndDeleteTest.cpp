#include "common/ThreadEndDelete.h"
#include "tests/support/BlockingCall.h"
#include "tests/support/TestRegistry.h"

#include <QPointer>
#include <QtTest>

using namespace tavrin;

class ThreadEndDeleteTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing is left to post a later delete to once the loop has ended: the end itself deletes.
    void anObjectGoesWithItsThreadsEnd()
    {
        QThread thread;
        auto* object = new QObject;
        object->moveToThread(&thread);
        thread.start();
        test::callAndWait(object, [object] { deleteWhenThreadEnds(object); });
        QPointer<QObject> watched(object);
        QVERIFY(watched);
        thread.quit();
        QVERIFY(thread.wait());
        QVERIFY(!watched);
    }

    // One deleted before the end is deleted once: the end finds nothing of it left.
    void anObjectDeletedBeforeIsDeletedOnce()
    {
        QThread thread;
        auto* object = new QObject;
        QSignalSpy destroyed(object, &QObject::destroyed);
        object->moveToThread(&thread);
        thread.start();
        test::callAndWait(object, [object] {
            deleteWhenThreadEnds(object);
            delete object;
        });
        QCOMPARE(destroyed.count(), 1);
        thread.quit();
        QVERIFY(thread.wait());
        QCOMPARE(destroyed.count(), 1);
    }
};

TAVRIN_TEST(ThreadEndDeleteTest)
#include "ThreadEndDeleteTest.moc"
