#pragma once

// The folder picker for watch folders: the user picks one folder, which the store adds as a
// watch folder (and then finds its projects and rates them). Cancelling adds nothing.

#include <QString>

#include <functional>

class QWidget;

namespace tavrin {

class WibbeltStore;

namespace folderPicker {

// Asks for a folder and hands it to the store; false when the user cancelled.
bool choose(WibbeltStore& store);
// What asks for the folder: a file dialog unless replaced; it returns an empty text on cancel.
void replace(std::function<QString()> picker);
// The file dialog itself, for folders only, one at a time, its confirming button labelled
// `acceptLabel`, modal over `parent`'s window; the chosen folder's path, or an empty text.
QString ask(QWidget* parent, const QString& acceptLabel);

} // namespace folderPicker

} // namespace tavrin
