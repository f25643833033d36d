#pragma once

// What the row of one remote order on the report shows: the device's symbol, the words said,
// the outcome, where and when it came from, and whether it offers Undo.

#include "Tavrin/Phone/RemoteOrderCard.h"

#include <QString>

namespace tavrin::RemoteOrderRowText {

// "applewatch" for the watch, else "iphone".
QString symbol(const RemoteOrderCard& card);
// The words between typographic double quotes.
QString said(const RemoteOrderCard& card);
// The result; else "waiting for your yes" while open, and nothing once it is not.
QString outcome(const RemoteOrderCard& card);
// "Watch · May 2, 2026 at 12:00 PM".
QString origin(const RemoteOrderCard& card);
// Only an executed steering order can be undone.
bool offersUndo(const RemoteOrderCard& card);

} // namespace tavrin::RemoteOrderRowText
