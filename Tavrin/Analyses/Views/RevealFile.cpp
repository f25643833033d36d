/*
 * Works out the parent folder before asking, so the callback carries all it needs when the answer
 * is false.
 */
#include "Tavrin/Analyses/Views/RevealFile.h"

#include "Tavrin/AI/ReEntryActions.h"
#include "Tavrin/Platform/FileManagerReveal.h"

#include <QFileInfo>

namespace tavrin {

void revealFile(const QString& path, QObject* context)
{
    fileManagerReveal::showItem(path, context, [folder = QFileInfo(path).path()](bool shown) {
        if (!shown)
            ReEntryActions::showFolder(folder);
    });
}

} // namespace tavrin
