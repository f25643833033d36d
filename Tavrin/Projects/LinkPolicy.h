#pragma once

// Which links a text of the report may open: web pages and mail addresses only. A README is
// foreign text, so a file:, javascript: or custom-scheme link in it opens nothing.

#include <QUrl>

namespace tavrin::LinkPolicy {

bool opens(const QUrl& url);

} // namespace tavrin::LinkPolicy
