#include "Tavrin/Display/CalendarFeed.h"

#include <cstring>

namespace tavrin::CalendarFeed {

namespace {

// The unfolded content lines of a text: a line break followed by a space or a tab continues the
// line, and a line ends at LF or CRLF.
class Lines final {
public:
    Lines(const char* begin, const char* end) : m_at(begin), m_end(end) {}

    const char* position() const { return m_at; }

    // The next line into `line`; false at the text's end.
    bool next(QByteArray& line)
    {
        if (m_at == m_end)
            return false;
        line.clear();
        while (true) {
            const char* stop = static_cast<const char*>(std::memchr(m_at, '\n', std::size_t(m_end - m_at)));
            const char* lineEnd = stop ? stop : m_end;
            const char* content = lineEnd > m_at && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            line.append(m_at, content - m_at);
            m_at = stop ? stop + 1 : m_end;
            if (m_at == m_end || (*m_at != ' ' && *m_at != '\t'))
                return true;
            ++m_at; // the fold's one space
        }
    }

private:
    const char* m_at;
    const char* m_end;
};

std::int64_t partsOf(const QByteArray& line)
{
    return 1 + line.count(';') + line.count(',');
}

enum class Mark { Begin, End, Other };

Mark markOf(const QByteArray& line)
{
    if (line.left(6).compare("BEGIN:", Qt::CaseInsensitive) == 0)
        return Mark::Begin;
    if (line.left(4).compare("END:", Qt::CaseInsensitive) == 0)
        return Mark::End;
    return Mark::Other;
}

bool names(const QByteArray& begin, const char* component)
{
    return begin.mid(6).trimmed().compare(component, Qt::CaseInsensitive) == 0;
}

// libical's parser has no budget: the component from `begin` to `end` reaches it only once its
// parts are paid for.
icalcomponent* parsed(const char* begin, const char* end)
{
    icalparser* parser = icalparser_new();
    Lines lines(begin, end);
    QByteArray line;
    icalcomponent* done = nullptr;
    while (!done && lines.position() < end && lines.next(line))
        done = icalparser_add_line(parser, line.data());
    icalparser_free(parser);
    return done;
}

// Damaged input must not end the program: libical's default is to abort on a parse error.
void keepErrorsQuiet()
{
    static const bool once = [] {
        icalerror_set_errors_are_fatal(0);
        return true;
    }();
    (void)once;
}

} // namespace

Fed read(const QByteArray& text, RecurrenceBudget& budget)
{
    keepErrorsQuiet();
    const char* const begin = text.constData();
    const char* nul = static_cast<const char*>(std::memchr(begin, '\0', std::size_t(text.size())));
    const char* const end = nul ? nul : begin + text.size();
    Fed fed;
    Lines lines(begin, end);
    QByteArray line;
    int depth = 0;
    bool inCalendar = false;
    const char* component = nullptr; // where the calendar's component under way begins, when it is kept
    for (const char* at = lines.position(); lines.next(line); at = lines.position()) {
        if (!budget.takeParts(partsOf(line))) {
            fed.cut = true;
            break;
        }
        const Mark mark = markOf(line);
        if (mark == Mark::Begin) {
            if (depth == 0 && !inCalendar && names(line, "VCALENDAR")) {
                inCalendar = true;
                fed.calendar.reset(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
            } else if (depth == 1 && inCalendar && (names(line, "VEVENT") || names(line, "VTIMEZONE"))) {
                component = at;
            }
            ++depth;
        } else if (mark == Mark::End && depth > 0) {
            --depth;
            if (depth == 0 && inCalendar)
                break;
            if (depth == 1 && inCalendar && component) {
                if (icalcomponent* read = parsed(component, lines.position()))
                    icalcomponent_add_component(fed.calendar.get(), read);
                component = nullptr;
            }
        }
    }
    return fed;
}

} // namespace tavrin::CalendarFeed
