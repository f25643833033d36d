#pragma once

#include <QString>

namespace tavrin::test {

// What the application log holds so far (flushed first); empty when nothing was written.
QString appLogText();

} // namespace tavrin::test
