/*
 * Sends a press of the Trash button down one of two ways: without a full-access disk map the store
 * acts at once, otherwise a question naming the Trash's size comes first and only agreement
 * reaches the store.
 */
#include "Tavrin/Disk/Views/EmptyTrash.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/Disk/DiskStore.h"
#include "Tavrin/Disk/DiskText.h"

#include <QPointer>

namespace tavrin::emptyTrash {

void ask(QWidget& over, DiskStore& disk)
{
    if (!(disk.diskMap() && disk.diskMap()->fullAccess)) {
        disk.emptyTrashConfirmed();
        return;
    }
    const diskText::QuestionTexts texts = diskText::emptyTrashQuestion(disk.extras().trashBytes());
    Confirmation::askThen(
        over, {texts.question, texts.message, QStringLiteral("Empty Trash"), QStringLiteral("Cancel"), true},
        [slice = QPointer<DiskStore>(&disk)] {
            if (slice)
                slice->emptyTrashConfirmed();
        });
}

} // namespace tavrin::emptyTrash
