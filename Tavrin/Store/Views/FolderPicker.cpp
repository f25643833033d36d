#include "Tavrin/Store/Views/FolderPicker.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <QDir>
#include <QFileDialog>

namespace tavrin::folderPicker {

namespace {

std::function<QString()>& picker()
{
    static std::function<QString()> ask = [] {
        return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Choose Folder"), QDir::homePath());
    };
    return ask;
}

} // namespace

bool choose(WibbeltStore& store)
{
    const QString path = picker()();
    if (path.isEmpty())
        return false;
    store.addFolder(path); // runs on; the store's status line tells how it goes
    return true;
}

void replace(std::function<QString()> ask)
{
    picker() = std::move(ask);
}

} // namespace tavrin::folderPicker
