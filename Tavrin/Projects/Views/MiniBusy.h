#pragma once

// The small "work under way" mark of the project list's bars: an endless, narrow progress bar.

class QProgressBar;
class QWidget;

namespace tavrin {

QProgressBar* miniBusy(QWidget* parent);

} // namespace tavrin
