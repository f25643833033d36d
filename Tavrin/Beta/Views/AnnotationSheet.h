#pragma once

// The kit's screenshot marker as a window-modal sheet over a window of the application: `done`
// hears the marked PNG when the tester takes it; a cancel closes the sheet and says nothing.

#include <QByteArray>

#include <functional>

class QDialog;
class QWidget;

namespace tavrin::annotationSheet {

QDialog* present(QWidget* host, QByteArray screenshotPNG, std::function<void(QByteArray)> done);

} // namespace tavrin::annotationSheet
