#pragma once

// What the main window shows of the web tool page ("tool:web"), handed in by the web page
// feature (WindowPorts::setWebPage): showing an address under its heading, the address and
// heading shown, and a watch on them. Each stays unset while no feature fills it; the tool page
// then has no address and no heading.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tavrin {

struct WebPagePort {
    // Shows the address under the heading (its own text when the heading is empty) on the tool page.
    std::function<void(const QUrl& address, const QString& title)> show;
    std::function<std::optional<QUrl>()> address;
    std::function<QString()> title;
    // Has `changed` run, in the receiver's context, whenever the address or the heading changed.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;
};

} // namespace tavrin
