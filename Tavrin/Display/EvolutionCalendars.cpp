#include "Tavrin/Display/EvolutionCalendars.h"

#include "Tavrin/Display/AgendaCalendarFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <memory>

// GLib's headers name struct fields "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libecal/libecal.h>
#pragma pop_macro("signals")

namespace tavrin::EvolutionCalendars {

namespace {

// Beyond these a calendar is no agenda any more but damage or a flood; the rest is left out.
constexpr int calendarLimit = 64;
constexpr int eventLimit = 20000;
constexpr int zoneLimit = 64;
constexpr int seriesLimit = 64;
constexpr qsizetype textLimit = qsizetype(16) << 20;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using Owned = std::unique_ptr<T, Unref>;

struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

using Start = std::function<void(GAsyncReadyCallback, gpointer)>;

// The reading's own main context, the thread's default while it lasts so that libecal's
// callbacks and signals are dispatched here, and a deadline for the calls: when it passes, what
// is under way is cancelled, and what is not begun yet fails at once.
class OwnContext final {
public:
    explicit OwnContext(std::chrono::milliseconds wait) : m_context(g_main_context_new())
    {
        g_main_context_push_thread_default(m_context);
        arm(wait);
    }
    ~OwnContext()
    {
        disarm();
        while (g_main_context_iteration(m_context, FALSE)) {}
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }
    OwnContext(const OwnContext&) = delete;
    OwnContext& operator=(const OwnContext&) = delete;

    // A new deadline from now on: a calendar that does not answer takes no time from the next.
    void renew(std::chrono::milliseconds wait)
    {
        disarm();
        arm(wait);
    }

    GCancellable* cancellable() const { return m_cancellable; }
    bool expired() const { return g_cancellable_is_cancelled(m_cancellable); }

    // Begins a call and runs the context until it has finished (cancelled calls finish too).
    Owned<GAsyncResult> await(const Start& start)
    {
        GAsyncResult* result = nullptr;
        start(&OwnContext::finished, &result);
        while (!result)
            g_main_context_iteration(m_context, TRUE);
        return Owned<GAsyncResult>(result);
    }

private:
    void arm(std::chrono::milliseconds wait)
    {
        m_cancellable = g_cancellable_new();
        m_deadline = g_timeout_source_new(guint(std::max<qint64>(1, wait.count())));
        g_source_set_callback(m_deadline, &OwnContext::expire, g_object_ref(m_cancellable), g_object_unref);
        g_source_attach(m_deadline, m_context);
    }
    void disarm()
    {
        g_source_destroy(m_deadline);
        g_source_unref(m_deadline);
        g_object_unref(m_cancellable);
    }
    static gboolean expire(gpointer cancellable)
    {
        g_cancellable_cancel(G_CANCELLABLE(cancellable));
        return G_SOURCE_REMOVE;
    }
    static void finished(GObject*, GAsyncResult* result, gpointer into)
    {
        *static_cast<GAsyncResult**>(into) = G_ASYNC_RESULT(g_object_ref(result));
    }

    GMainContext* m_context;
    GCancellable* m_cancellable = nullptr;
    GSource* m_deadline = nullptr;
};

// GLib falls back to starting a bus with dbus-launch when the session has none; a reading
// must never leave a daemon behind, so without a known bus there is no service.
bool sessionBusKnown()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

Owned<GDBusConnection> sessionBus(OwnContext& context)
{
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        g_bus_get(G_BUS_TYPE_SESSION, context.cancellable(), callback, data);
    });
    Owned<GDBusConnection> bus(g_bus_get_finish(done.get(), nullptr));
    // The connection is the process's shared one: a session bus going away must not end Tavrin.
    if (bus)
        g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    return bus;
}

// A cheap first question, answered (or refused) by the bus at once when the service is neither
// running nor startable, and bounded by the deadline when something holds the name but is stuck.
bool registryAnswers(OwnContext& context, GDBusConnection* bus, std::chrono::milliseconds wait)
{
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        g_dbus_connection_call(bus, registryName, "/org/gnome/evolution/dataserver/SourceManager",
                               "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE,
                               int(wait.count()), context.cancellable(), callback, data);
    });
    GVariant* reply = g_dbus_connection_call_finish(bus, done.get(), nullptr);
    if (reply)
        g_variant_unref(reply);
    return reply != nullptr;
}

Owned<ESourceRegistry> registryOf(OwnContext& context)
{
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        e_source_registry_new(context.cancellable(), callback, data);
    });
    return Owned<ESourceRegistry>(e_source_registry_new_finish(done.get(), nullptr));
}

// The calendar's client; nothing when the service refused it, `refused` then saying why.
Owned<ECalClient> clientOf(OwnContext& context, ESource* source, Error& refused)
{
    // -1: no waiting for a remote calendar to come online; its cache is what is read.
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        e_cal_client_connect(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS, -1, context.cancellable(), callback, data);
    });
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_finish(done.get(), &error);
    refused.reset(error);
    return Owned<ECalClient>(client ? E_CAL_CLIENT(client) : nullptr);
}

QByteArray icalTime(const QDateTime& moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

using Events = std::vector<Owned<ICalComponent>>;

// The client's components that match `query`; nothing when the client refused.
std::optional<Events> matching(OwnContext& context, ECalClient* client, const QByteArray& query)
{
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        e_cal_client_get_object_list(client, query.constData(), context.cancellable(), callback, data);
    });
    GSList* found = nullptr;
    if (!e_cal_client_get_object_list_finish(client, done.get(), &found, nullptr))
        return std::nullopt;
    Events events;
    for (GSList* at = found; at; at = at->next) {
        Owned<ICalComponent> event(at->data ? I_CAL_COMPONENT(at->data) : nullptr);
        if (event && int(events.size()) < eventLimit)
            events.push_back(std::move(event));
    }
    g_slist_free(found);
    return events;
}

icalcomponent* nativeOf(const Owned<ICalComponent>& event)
{
    return static_cast<icalcomponent*>(i_cal_object_get_native(I_CAL_OBJECT(event.get())));
}

// The series among the events (a rule or extra dates, not a moved instance), by UID.
QSet<QByteArray> seriesIn(const Events& events)
{
    QSet<QByteArray> series;
    for (const Owned<ICalComponent>& event : events) {
        icalcomponent* native = nativeOf(event);
        const char* uid = icalcomponent_get_uid(native);
        const bool repeats = icalcomponent_get_first_property(native, ICAL_RRULE_PROPERTY)
            || icalcomponent_get_first_property(native, ICAL_RDATE_PROPERTY);
        if (uid && *uid && repeats && !icalcomponent_get_first_property(native, ICAL_RECURRENCEID_PROPERTY)
            && series.size() < seriesLimit)
            series.insert(QByteArray(uid));
    }
    return series;
}

// Each of the client's events with an occurrence in [from, to], and every instance of the series
// among them: an instance moved out of the window still takes its place in the series away.
std::optional<Events> eventsOf(OwnContext& context, ECalClient* client, const QDateTime& from, const QDateTime& to)
{
    const QByteArray window = "(occur-in-time-range? (make-time \"" + icalTime(from) + "\") (make-time \""
        + icalTime(to) + "\"))";
    std::optional<Events> events = matching(context, client, window);
    const QSet<QByteArray> series = events ? seriesIn(*events) : QSet<QByteArray>();
    if (series.isEmpty())
        return events;
    GString* query = g_string_new("(or");
    for (const QByteArray& uid : series) {
        g_string_append(query, " (uid? ");
        e_sexp_encode_string(query, uid.constData());
        g_string_append_c(query, ')');
    }
    g_string_append_c(query, ')');
    const QByteArray text(query->str);
    g_string_free(query, TRUE);
    std::optional<Events> instances = matching(context, client, text);
    if (!instances)
        return std::nullopt;
    for (Owned<ICalComponent>& event : *events) {
        const char* uid = icalcomponent_get_uid(nativeOf(event));
        if (!uid || !series.contains(QByteArray(uid)))
            instances->push_back(std::move(event));
    }
    return instances;
}

// The time zones the events name (TZID parameters), each once.
QList<QByteArray> zonesNamed(const Events& events)
{
    QList<QByteArray> zones;
    for (const Owned<ICalComponent>& event : events) {
        icalcomponent* native = nativeOf(event);
        for (icalproperty* property = icalcomponent_get_first_property(native, ICAL_ANY_PROPERTY); property;
             property = icalcomponent_get_next_property(native, ICAL_ANY_PROPERTY)) {
            icalparameter* zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
            const char* name = zone ? icalparameter_get_tzid(zone) : nullptr;
            if (name && *name && !zones.contains(QByteArray(name)) && zones.size() < zoneLimit)
                zones << QByteArray(name);
        }
    }
    return zones;
}

QByteArray zoneText(OwnContext& context, ECalClient* client, const QByteArray& name)
{
    Owned<GAsyncResult> done = context.await([&](GAsyncReadyCallback callback, gpointer data) {
        e_cal_client_get_timezone(client, name.constData(), context.cancellable(), callback, data);
    });
    ICalTimezone* zone = nullptr; // the client's own
    if (!e_cal_client_get_timezone_finish(client, done.get(), &zone, nullptr) || !zone)
        return {};
    Owned<ICalComponent> component(i_cal_timezone_get_component(zone));
    if (!component)
        return {};
    gchar* text = i_cal_component_as_ical_string(component.get());
    const QByteArray bytes(text);
    g_free(text);
    return bytes;
}

// One iCalendar text of the calendar's events and the zones they name, cut at textLimit.
std::optional<QByteArray> calendarText(OwnContext& context, ECalClient* client, const QDateTime& from,
                                       const QDateTime& to)
{
    const std::optional<Events> events = eventsOf(context, client, from, to);
    if (!events)
        return std::nullopt;
    QByteArray text("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n");
    const auto add = [&text](const QByteArray& part) {
        if (text.size() + part.size() < textLimit)
            text += part;
    };
    for (const QByteArray& name : zonesNamed(*events))
        add(zoneText(context, client, name));
    for (const Owned<ICalComponent>& event : *events) {
        gchar* part = i_cal_component_as_ical_string(event.get());
        add(QByteArray(part));
        g_free(part);
    }
    return text + "END:VCALENDAR\r\n";
}

// Why a calendar the reading tried was not read: past its wait, whatever the service said then,
// there was no answer in time.
QString leftOut(const OwnContext& context, const GError* refused, const char* what)
{
    if (context.expired())
        return QStringLiteral("No answer in time; it is left out.");
    QString why = QString::fromUtf8(what);
    if (refused && refused->message && *refused->message)
        why += QStringLiteral(" (") + QString::fromUtf8(refused->message).simplified() + u')';
    return why + QStringLiteral("; it is left out.");
}

QString nameOf(ESource* source)
{
    return QString::fromUtf8(e_source_get_display_name(source));
}

// Names the calendars from `at` on, which the reading did not come to after trying `tried`: each
// while the reading's own limit of calendars holds, the rest counted in one note.
void notTried(GList* at, int tried, QStringList& notes)
{
    for (; at && tried < calendarLimit; at = at->next, ++tried)
        notes << nameOf(E_SOURCE(at->data))
                + QStringLiteral(": The calendars before it took all the time a reading may wait; it is left out.");
    const guint beyond = at ? g_list_length(at) : 0;
    if (beyond > 0)
        notes << QStringLiteral("%1 more calendars are left out: a reading takes at most %2.")
                     .arg(beyond)
                     .arg(calendarLimit);
}

} // namespace

std::optional<Reading> read(const QDateTime& from, const QDateTime& to, const QStringList& ownAddresses,
                            const LocalCalendar& calendar, std::chrono::milliseconds wait, RecurrenceBudget* whole)
{
    if (!sessionBusKnown())
        return std::nullopt;
    // What the service hands back must not end the program: libical may abort on an error.
    static const bool quiet = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)quiet;
    OwnContext context(wait);
    Owned<GDBusConnection> bus = sessionBus(context);
    if (!bus || !registryAnswers(context, bus.get(), wait))
        return std::nullopt;
    Owned<ESourceRegistry> registry = registryOf(context);
    if (!registry)
        return std::nullopt;
    Reading reading;
    const AgendaCalendarFile::Budgets budgets;
    RecurrenceBudget own(budgets.reading);
    RecurrenceBudget* expanding = whole ? whole : &own;
    GList* sources = e_source_registry_list_enabled(registry.get(), E_SOURCE_EXTENSION_CALENDAR);
    int tried = 0;
    // A zone-less time may lie up to a day off UTC: ask for a wider window, the reader cuts.
    const QDateTime first = from.addDays(-1);
    const QDateTime last = to.addDays(1);
    const QDeadlineTimer allCalendars(calendarsWait(wait));
    // Every calendar not read is named in the notes with why, so none vanishes from the agenda.
    GList* at = sources;
    for (; at && tried < calendarLimit && !allCalendars.hasExpired(); at = at->next, ++tried) {
        context.renew(std::min(wait, std::chrono::milliseconds(allCalendars.remainingTime())));
        ESource* source = E_SOURCE(at->data);
        Error refused;
        Owned<ECalClient> client = clientOf(context, source, refused);
        if (!client) {
            reading.notes << nameOf(source) + QStringLiteral(": ")
                    + leftOut(context, refused.get(), "The calendar service could not open it");
            continue;
        }
        const std::optional<QByteArray> text = calendarText(context, client.get(), first, last);
        if (!text || context.expired()) { // what came may be cut short: the calendar counts as not read
            reading.notes << nameOf(source) + QStringLiteral(": ")
                    + leftOut(context, nullptr, "The calendar service did not hand over its events");
            continue;
        }
        reading.add(AgendaCalendarFile::appointments(*text, from, to, ownAddresses, calendar, budgets, expanding),
                    nameOf(source));
        reading.calendars << QString::fromUtf8(e_source_get_uid(source));
    }
    notTried(at, tried, reading.notes);
    g_list_free_full(sources, g_object_unref);
    return reading;
}

} // namespace tavrin::EvolutionCalendars
