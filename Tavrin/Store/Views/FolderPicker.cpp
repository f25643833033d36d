#include "Tavrin/Store/Views/FolderPicker.h"

#include "Tavrin/Store/WatchFolders.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QDir>
#include <QFileDialog>

namespace tavrin::folderPicker {

namespace {

std::function<QString()>& picker()
{
    static std::function<QString()> chosen = [] { return ask(nullptr, QStringLiteral("Choose Folder")); };
    return chosen;
}

} // namespace

bool choose(WibbeltStore& store)
{
    const QString path = picker()();
    if (path.isEmpty())
        return false;
    store.folders().addFolder(path); // runs on; the store's status line tells how it goes
    return true;
}

void replace(std::function<QString()> ask)
{
    picker() = std::move(ask);
}

QString ask(QWidget* parent, const QString& acceptLabel)
{
    QFileDialog dialog(parent ? parent->window() : nullptr, acceptLabel, QDir::homePath());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Accept, acceptLabel);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace tavrin::folderPicker
