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
    Confirmation::askThen(over,
                          {QStringLiteral("Empty the Trash?"),
                           diskText::bytes(disk.trashBytes())
                               + QStringLiteral(" go for good; nothing in the Trash can be put back afterwards."),
                           QStringLiteral("Empty Trash"), QStringLiteral("Cancel"), true},
                          [slice = QPointer<DiskStore>(&disk)] {
                              if (slice)
                                  slice->emptyTrashConfirmed();
                          });
}

} // namespace tavrin::emptyTrash
