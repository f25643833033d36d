#pragma once

// The in-app web page's reading of addresses: what its toolbar shows and copies, and which
// addresses load in the page. Only web pages load there; an address of any other kind belongs
// to another application and leaves only after the user said so.

#include <QString>
#include <QUrl>

namespace tavrin {

enum class WebAddressRoute {
    InView, // http and https with a host
    AskFirst, // another application's address (file, mailto, a custom scheme): asked, then handed out
    Never, // no address of its own outside the page (javascript, data, blob, about) or no address at all
};

namespace webAddress {

WebAddressRoute route(const QUrl& address);
// The toolbar's label: the host, or the whole address when it has none.
QString label(const QUrl& address);
// The address the page shows now, or the one it was opened with while it shows none yet.
QUrl current(const QUrl& shown, const QUrl& opened);
// The question asked before an address leaves for another application.
QString outsideQuestion(const QUrl& address);

} // namespace webAddress

} // namespace tavrin
