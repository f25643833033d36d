#pragma once

// "Show in Finder": the file selected in the desktop's file manager, or, where no file manager
// takes the request, its folder opened the desktop's usual way.

#include <QString>

class QObject;

namespace tavrin {

void revealFile(const QString& path, QObject* context);

} // namespace tavrin
