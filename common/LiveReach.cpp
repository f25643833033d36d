/*
 * Keeps what is known about a control on the control itself, as dynamic properties, so a mark goes
 * when its object does and there is no separate table to clean up. The setters write a property
 * and the queries read it back, so an unmarked object gives the plain answer: no mark, no target,
 * false. The shows and back marks store a type name rather than a flag, and count only while it
 * equals the object's run-time type. The setters need a live object; the queries also accept null.
 */
#include "common/LiveReach.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <array>
#include <typeinfo>
#include <utility>

namespace tavrin::liveReach {

namespace {

constexpr char property[] = "tavrinLiveReach";
constexpr char forwardProperty[] = "tavrinLiveReachPressTarget";
constexpr char showsProperty[] = "tavrinLiveShows";
constexpr char actingProperty[] = "tavrinLiveActingParts";
constexpr char backProperty[] = "tavrinLiveBack";

// Dereferencing makes typeid report the run-time type, so the object must not be null.
QByteArray typeOf(const QObject* object)
{
    return QByteArray(typeid(*object).name());
}

// Each mark with the word it is stored under.
constexpr std::array<std::pair<Mark, const char*>, 5> words{{
    {Mark::consent, "consent"},
    {Mark::secret, "secret"},
    {Mark::address, "address"},
    {Mark::sends, "sends"},
    {Mark::settings, "settings"},
}};

} // namespace

void mark(QObject* area, Mark why)
{
    for (const auto& [each, word] : words) {
        if (each == why) {
            area->setProperty(property, QString::fromLatin1(word));
            return;
        }
    }
    // An invalid QVariant removes the dynamic property, so Mark::none clears an earlier mark.
    area->setProperty(property, QVariant());
}

void markConsent(QObject* control)
{
    mark(control, Mark::consent);
}

void markSecret(QObject* field)
{
    mark(field, Mark::secret);
}

Mark markOf(const QObject* object)
{
    if (!object)
        return Mark::none;
    const QString stored = object->property(property).toString();
    for (const auto& [each, word] : words) {
        if (stored == QLatin1String(word))
            return each;
    }
    return Mark::none;
}

void pressesOn(QObject* source, QObject* target)
{
    // The QPointer turns null when the target is destroyed, so pressTarget never returns a
    // dangling pointer.
    source->setProperty(forwardProperty, QVariant::fromValue(QPointer<QObject>(target)));
}

QObject* pressTarget(const QObject* source)
{
    return source ? source->property(forwardProperty).value<QPointer<QObject>>().data() : nullptr;
}

QString refusalText(Mark mark)
{
    switch (mark) {
    case Mark::consent:
        return QStringLiteral("that control grants a consent or sends data — out of the live link's reach");
    case Mark::secret:
        return QStringLiteral("that control holds or stores a secret — out of the live link's reach");
    case Mark::address:
        return QStringLiteral("that control changes where data is sent — out of the live link's reach");
    case Mark::sends:
        return QStringLiteral("that control sends data or commits a change at once — out of the live link's reach");
    case Mark::settings:
        return QStringLiteral("the settings are out of the live link's reach");
    case Mark::none:
        break;
    }
    return {};
}

// The mark holds the type the control had when it was marked: a mark set inside a class's own
// constructor names that class, so an object of a class derived from it (which may press on to
// more) carries none of its own until the code that makes it marks it.
void markShows(QObject* control)
{
    control->setProperty(showsProperty, typeOf(control));
}

void markShows(QObject* control, ActingParts acts)
{
    markShows(control);
    control->setProperty(actingProperty, QVariant::fromValue(acts));
}

bool actsAt(const QObject* control, QPoint local)
{
    // Without a stored test acts is empty and no point counts as acting.
    const auto acts = control ? control->property(actingProperty).value<ActingParts>() : ActingParts();
    return acts && acts(local);
}

bool showsOnly(const QObject* object)
{
    return object && object->property(showsProperty).toByteArray() == typeOf(object);
}

void markBack(QObject* control)
{
    markShows(control);
    control->setProperty(backProperty, typeOf(control));
}

bool isBack(const QObject* object)
{
    // Both type names must match. If a base constructor calls markBack and the derived object then
    // gets only markShows, showsOnly is true but the back property still names the base, so this
    // stays false until markBack is called on the finished object.
    return showsOnly(object) && object->property(backProperty).toByteArray() == typeOf(object);
}

QString notShowingText()
{
    return QStringLiteral("that control does more than change what the window shows — out of the live link's reach");
}

} // namespace tavrin::liveReach
