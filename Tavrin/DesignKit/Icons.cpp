#include "Tavrin/DesignKit/Icons.h"

#include "Tavrin/DesignKit/DesignKitLog.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSet>

namespace tavrin::Icons {

namespace {

struct Entry {
    const char* symbol;
    const char* ligature;
    // A glyph drawn smaller inside the first, where the font has no glyph of the two together
    // (the dots inside a ring).
    const char* inside = nullptr;
};

// How large a glyph inside another is drawn, against the box: the dots clear the ring's stroke.
constexpr double insideScale = 0.7;

// Symbol names on the left, Material Icons ligatures on the right. The list catalogue's icons
// come first, then the symbols of the rows, badges and pages.
constexpr Entry table[] = {
    // The list catalogue.
    {"sun.max", "wb_sunny"},
    {"bolt", "bolt"},
    {"cpu", "memory"},
    {"flag", "flag"},
    {"checklist.checked", "fact_check"},
    {"waveform.path.ecg", "monitor_heart"},
    {"rectangle.stack", "layers"},
    {"moon", "bedtime"},
    {"play", "play_arrow"},
    {"pause", "pause"},
    {"stop", "stop"},
    {"questionmark.square.dashed", "help_center"},
    {"square.stack", "library_books"},
    {"eurosign.circle", "euro"},
    {"checklist", "checklist"},
    {"folder", "folder"},
    {"folder.fill", "folder"},
    {"folder.slash", "folder_off"},
    {"folder.badge.questionmark", "folder_open"},
    {"applewatch", "watch"},
    {"iphone", "phone_iphone"},
    {"books.vertical", "menu_book"},
    {"cloud", "cloud"},
    {"envelope", "mail"},
    {"tray.and.arrow.down", "move_to_inbox"},
    {"square.grid.2x2", "grid_view"},
    {"link", "link"},
    {"archivebox", "archive"},
    {"newspaper", "newspaper"},
    {"text.bubble", "chat"},
    {"gearshape", "settings"},
    // Verdicts and rows.
    {"play.fill", "play_arrow"},
    {"pause.fill", "pause"},
    {"stop.fill", "stop"},
    {"arrow.triangle.merge", "call_merge"},
    {"chevron.right", "chevron_right"},
    {"chevron.down", "expand_more"},
    // Pages, badges and empty states.
    {"checkmark", "check"},
    {"checkmark.circle", "check_circle"},
    {"checkmark.square.fill", "check_box"},
    {"square", "check_box_outline_blank"},
    {"xmark", "close"},
    {"moon.zzz", "nights_stay"}, // nothing running: the sessions and work lists at rest
    {"exclamationmark.triangle", "warning"},
    {"exclamationmark.circle", "error_outline"},
    {"info.circle", "info"},
    {"magnifyingglass", "search"},
    {"trash", "delete"},
    {"play.circle", "play_circle_outline"},
    {"pause.circle", "pause_circle_outline"},
    {"stop.circle", "stop_circle"},
    {"arrow.clockwise", "refresh"},
    {"clock", "schedule"},
    {"calendar", "event"},
    {"sparkles", "auto_awesome"},
    {"star", "star"},
    {"tray", "inbox"},
    {"doc.text", "description"},
    {"doc.on.doc", "content_copy"},
    {"arrow.up.right.square", "open_in_new"},
    {"ellipsis", "more_horiz"},
    {"internaldrive", "storage"},
    {"gauge", "speed"},
    {"plus", "add"},
    {"minus", "remove"},
    {"lightbulb", "lightbulb"},
    {"terminal", "terminal"},
    {"apple.terminal", "terminal"},
    {"chevron.left.forwardslash.chevron.right", "code"},
    {"target", "gps_fixed"},
    {"scope", "center_focus_strong"},
    {"hammer", "construction"},
    {"hammer.fill", "handyman"},
    // The callout types.
    {"questionmark.bubble", "contact_support"},
    {"note.text", "notes"},
    {"bubble.left", "chat_bubble_outline"},
    {"bookmark", "bookmark_border"},
    {"circle", "radio_button_unchecked"},
    {"circle.inset.filled", "radio_button_checked"},
    // The window's toolbar and tools.
    {"bubble.left.and.bubble.right", "forum"},
    {"circle.hexagongrid", "hub"},
    {"ellipsis.circle", "radio_button_unchecked", "more_horiz"},
    {"point.3.connected.trianglepath.dotted", "scatter_plot"},
    {"questionmark.circle", "help_outline"},
    {"wrench.and.screwdriver", "build"},
    {"xmark.circle.fill", "cancel"},
    {"scalemass", "balance"},
    {"viewfinder", "center_focus_weak"},
    {"map", "map"}, // the thought map's row and its empty page
    // The resonance cards and their group detail.
    {"square.on.square", "filter_none"},
    {"arrow.right.circle", "arrow_circle_right"},
    {"chevron.left", "chevron_left"},
    {"eye.slash", "visibility_off"},
    {"list.number", "format_list_numbered"},
    // The resonance detail's member actions.
    {"rocket", "rocket_launch"},
    {"arrow.uturn.backward", "undo"},
    // The project table: badges, row buttons, toolbar and legend.
    {"person.fill", "person"},
    {"building.2.fill", "business"},
    {"arrow.triangle.branch", "call_split"},
    {"lock.fill", "lock"},
    {"globe", "public"},
    {"icloud", "cloud_queue"},
    {"zzz", "snooze"},
    {"pencil.and.scribble", "edit_note"},
    {"arrow.down.circle", "download_for_offline"},
    {"checkmark.circle.fill", "check_circle"},
    {"icloud.and.arrow.down", "cloud_download"},
    {"arrow.triangle.2.circlepath", "sync"},
    {"square", "check_box_outline_blank"},
    {"checkmark.square", "check_box"},
    {"checkmark.square.fill", "check_box"},
    {"antenna.radiowaves.left.and.right", "settings_input_antenna"},
    {"circle.fill", "circle"},
    {"textformat.abc", "text_fields"},
    {"slider.horizontal.3", "tune"},
    {"star.fill", "star"},
    {"questionmark", "question_mark"},
    // The project cockpit: its cards, radars and actions menu.
    {"hexagon", "hexagon"},
    {"building.2", "apartment"},
    {"exclamationmark.bubble", "feedback"},
    {"briefcase", "work"},
    {"chart.bar.doc.horizontal", "summarize"},
    {"person", "person"},
    {"number", "tag"},
    {"flag.checkered", "sports_score"},
    {"snowflake", "ac_unit"},
    {"testtube.2", "science"},
    {"paperplane", "send"},
    {"paperplane.fill", "send"},
    {"drop", "water_drop"},
    {"archivebox.fill", "archive"},
    {"megaphone", "campaign"},
    // The sharpening loop, the landing page card and the cost lines.
    {"person.2.fill", "group"},
    {"arrow.up", "arrow_upward"},
    {"arrow.down", "arrow_downward"},
    {"safari", "explore"},
    // The report panels.
    {"square.stack.3d.up", "layers"},
    {"clock.fill", "schedule"},
    {"person.2", "group"},
    {"exclamationmark.triangle.fill", "warning"},
    {"checkmark.seal.fill", "verified"},
    {"star.leadinghalf.filled", "star_half"},
    {"arrow.up.forward.circle.fill", "north_east"},
    {"pause.circle.fill", "pause_circle_filled"},
    // The settings panes' headings.
    {"brain", "psychology"},
    {"brain.head.profile", "psychology"}, // the knowledge scan
    {"chart.bar.xaxis", "bar_chart"},
    {"bubble.left.and.text.bubble.right", "forum"},
    {"bolt.horizontal.circle", "offline_bolt"}, // the AI provider pane's agent mode
    {"bell", "notifications"},
    {"clock.arrow.trianglehead.counterclockwise.rotate.90", "history"},
    {"display", "tv"},
    {"keyboard", "keyboard"},
    // The tester inbox's tabs.
    {"chart.bar", "bar_chart"},
    {"ladybug", "bug_report"},
    // The tool check.
    {"exclamationmark.circle.fill", "error"},
    // The mission tab: gates, the plan review and skipped steps.
    {"hand.raised.fill", "pan_tool"},
    {"clipboard", "content_paste"},
    {"forward.circle", "skip_next"},
    // The tray panel: the mascot's moods and the panel's rows.
    {"moon.zzz.fill", "bedtime"},
    {"hand.wave.fill", "pan_tool"},
    {"hand.wave", "pan_tool"},
    {"lightbulb.fill", "lightbulb"},
    {"hand.thumbsup.fill", "thumb_up"},
    {"pin", "push_pin"},
    {"power", "power_settings_new"},
    {"externaldrive.badge.exclamationmark", "sd_card_alert"},
    {"externaldrive.badge.minus", "eject"},
    {"gauge.with.dots.needle.67percent", "speed"},
    // The brain map's zoom buttons and the brain page's filter menu.
    {"minus.magnifyingglass", "zoom_out"},
    {"plus.magnifyingglass", "zoom_in"},
    {"arrow.up.left.and.down.right.magnifyingglass", "zoom_out_map"},
    {"line.3.horizontal.decrease.circle", "filter_list"},
};

const QHash<QString, QString>& lookup()
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> made;
        for (const Entry& entry : table)
            made.insert(QString::fromLatin1(entry.symbol), QString::fromLatin1(entry.ligature));
        return made;
    }();
    return map;
}

// The glyph drawn inside a symbol's own; none for most.
QString insideOf(const QString& symbol)
{
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> made;
        for (const Entry& entry : table) {
            if (entry.inside)
                made.insert(QString::fromLatin1(entry.symbol), QString::fromLatin1(entry.inside));
        }
        return made;
    }();
    return map.value(symbol);
}

// Each unknown name is logged once, whatever thread draws it.
void noteUnknown(const QString& symbol)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QMutexLocker locker(&mutex);
    if (logged.contains(symbol))
        return;
    logged.insert(symbol);
    qCWarning(lcDesignKit).noquote() << "no icon for the symbol" << symbol << "- drawing the fallback glyph";
}

} // namespace

QString fontFamily()
{
    return QStringLiteral("Material Icons");
}

bool fontAvailable()
{
    return QFontDatabase::families().contains(fontFamily());
}

QFont font(double pixelSize)
{
    QFont made(fontFamily());
    made.setPixelSize(std::max(1, qRound(pixelSize)));
    made.setStyleStrategy(QFont::NoFontMerging);
    return made;
}

std::optional<QString> ligature(const QString& symbol)
{
    const auto found = lookup().constFind(symbol);
    if (found == lookup().constEnd())
        return std::nullopt;
    return *found;
}

QString fallbackLigature()
{
    return QStringLiteral("radio_button_unchecked");
}

QString ligatureOrFallback(const QString& symbol)
{
    if (const std::optional<QString> known = ligature(symbol))
        return *known;
    noteUnknown(symbol);
    return fallbackLigature();
}

QStringList knownSymbols()
{
    return lookup().keys();
}

void paint(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& color)
{
    const double side = std::min(box.width(), box.height());
    painter.save();
    painter.setFont(font(side));
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, ligatureOrFallback(symbol));
    if (const QString inside = insideOf(symbol); !inside.isEmpty()) {
        painter.setFont(font(side * insideScale));
        painter.drawText(box, Qt::AlignCenter, inside);
    }
    painter.restore();
}

QPixmap pixmap(const QString& symbol, int side, const QColor& color, double devicePixelRatio)
{
    QPixmap picture(QSize(side, side) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, QRectF(0, 0, side, side), symbol, color);
    return picture;
}

} // namespace tavrin::Icons
