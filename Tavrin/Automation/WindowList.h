#pragma once

// The application's windows as the automation routes describe them.

#include <QString>

namespace tavrin::WindowList {

// "active=… key=TITLE ordered: TITLE[WxH key=… vis=… n=…] | …", every top-level window.
QString describe();
// The class names of the top-level windows, joined with ",".
QString classNames();

} // namespace tavrin::WindowList
