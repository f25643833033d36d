#pragma once

// Why a testing session ends, as its wire text.

#include <QString>

namespace tavrin::quillon {

enum class EndSessionReason { completed, lifecycleFlush, timeout, abandoned };

QString toString(EndSessionReason reason);

} // namespace tavrin::quillon
