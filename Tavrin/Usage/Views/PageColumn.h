#pragma once

class QVBoxLayout;
class QWidget;

namespace tavrin {

// A column without margins on `box`, its items `spacing` apart: how the usage pages stack
// their sections and lines.
QVBoxLayout* pageColumn(QWidget* box, int spacing);

} // namespace tavrin
