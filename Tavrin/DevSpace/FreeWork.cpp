/*
 * Reads the key, title and size of a removal out of whichever of the three alternatives it holds,
 * and gives a job's state its fixed English name. The three readers go through std::visit with one
 * lambda per alternative, so they keep no state and leave the work unchanged.
 */
#include "Tavrin/DevSpace/FreeWork.h"

namespace tavrin {

namespace {

// Joins the lambdas into one callable, from whose overloads std::visit picks by the alternative
// held. An alternative that no lambda accepts fails to compile, so a new kind of work cannot be
// forgotten in the readers below.
template <class... Cases>
struct Overloaded : Cases... {
    using Cases::operator()...;
};
template <class... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

} // namespace

QString FreeWork::key() const
{
    return std::visit(Overloaded{[](const Dev& dev) -> QString { return dev.item.id(); },
                                 [](const DiskWatch::ProjectSpace& project) -> QString { return project.id(); },
                                 [](const DiskOffer& offer) -> QString { return offer.id(); }},
                      what);
}

QString FreeWork::title() const
{
    return std::visit(Overloaded{[](const Dev& dev) -> QString { return dev.item.title; },
                                 [](const DiskWatch::ProjectSpace& project) -> QString {
                                     return QStringLiteral("Build leftovers ") + project.name;
                                 },
                                 [](const DiskOffer& offer) -> QString { return offer.title; }},
                      what);
}

qint64 FreeWork::bytes() const
{
    return std::visit(
        Overloaded{[](const Dev& dev) -> qint64 { return dev.item.bytes; },
                   [](const DiskWatch::ProjectSpace& project) -> qint64 { return project.leftoverBytes(); },
                   [](const DiskOffer& offer) -> qint64 { return offer.bytes; }},
        what);
}

QString FreeState::name() const
{
    switch (kind) {
    case Kind::done:
        return QStringLiteral("done");
    case Kind::trashed:
        return QStringLiteral("trashed");
    case Kind::skipped:
        return QStringLiteral("skipped");
    case Kind::waiting:
        return QStringLiteral("waiting");
    case Kind::running:
        return QStringLiteral("running");
    // Leaves the switch so that the return below serves both this case and the end of the
    // function. Without a default label, a compiler can still warn of a kind that has no case.
    case Kind::cancelled:
        break;
    }
    return QStringLiteral("cancelled");
}

} // namespace tavrin
