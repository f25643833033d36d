/*
 * Holds the vocabulary of permission services: titles, explanations, settings pages and how far
 * each one reaches. One table answers the display questions, and a separate ordered list answers
 * which services are far-reaching and in what order they rank. Services outside the table still
 * get a usable title and the general privacy page, so callers need not check first.
 */
#include "Tavrin/Hygiene/FreigabenServices.h"

#include <QHash>

namespace tavrin::Freigaben {

namespace {

// Has to stay above the last index of the far-reaching list, now 6, or unlisted services would
// sort among the listed ones.
constexpr int otherPriority = 99;
const QString servicePrefix = QStringLiteral("kTCCService");

// What the pages show for one service. `about` is empty where the table gives no explanation, and
// `anchor` names the section of the settings page to open.
struct Service {
    QString title;
    QString about;
    QString anchor;
};

// Built once, on the first call, and constant from then on, so iterators into it remain valid.
// Several services may share an anchor: the desktop, documents and downloads folders all open the
// files and folders section, and sending input opens the accessibility one.
const QHash<QString, Service>& services()
{
    static const QHash<QString, Service> table{
        {QStringLiteral("kTCCServiceSystemPolicyAllFiles"),
         {QStringLiteral("All Files"),
          QStringLiteral("may read and change any file — your mail, documents and photos too"),
          QStringLiteral("Privacy_AllFiles")}},
        {QStringLiteral("kTCCServiceAccessibility"),
         {QStringLiteral("Accessibility"), QStringLiteral("may control other apps — clicks, keys, window contents"),
          QStringLiteral("Privacy_Accessibility")}},
        {QStringLiteral("kTCCServiceScreenCapture"),
         {QStringLiteral("Screen Recording"), QStringLiteral("may see what is on the screen"),
          QStringLiteral("Privacy_ScreenCapture")}},
        {QStringLiteral("kTCCServiceListenEvent"),
         {QStringLiteral("Input Monitoring"), QStringLiteral("may read what you type"),
          QStringLiteral("Privacy_ListenEvent")}},
        {QStringLiteral("kTCCServicePostEvent"),
         {QStringLiteral("Send Input"), QStringLiteral("may send key presses and clicks"),
          QStringLiteral("Privacy_Accessibility")}},
        {QStringLiteral("kTCCServiceDeveloperTool"),
         {QStringLiteral("Developer Tools"), QStringLiteral("may start programs without the Gatekeeper check"),
          QStringLiteral("Privacy_DevTools")}},
        {QStringLiteral("kTCCServiceSystemPolicyAppBundles"),
         {QStringLiteral("App Management"), QStringLiteral("may change other apps"),
          QStringLiteral("Privacy_AppBundles")}},
        {QStringLiteral("kTCCServiceCamera"), {QStringLiteral("Camera"), {}, QStringLiteral("Privacy_Camera")}},
        {QStringLiteral("kTCCServiceMicrophone"),
         {QStringLiteral("Microphone"), {}, QStringLiteral("Privacy_Microphone")}},
        {QStringLiteral("kTCCServiceAppleEvents"),
         {QStringLiteral("Automation"), {}, QStringLiteral("Privacy_Automation")}},
        {QStringLiteral("kTCCServiceSystemPolicyDesktopFolder"),
         {QStringLiteral("Desktop"), {}, QStringLiteral("Privacy_FilesAndFolders")}},
        {QStringLiteral("kTCCServiceSystemPolicyDocumentsFolder"),
         {QStringLiteral("Documents"), {}, QStringLiteral("Privacy_FilesAndFolders")}},
        {QStringLiteral("kTCCServiceSystemPolicyDownloadsFolder"),
         {QStringLiteral("Downloads"), {}, QStringLiteral("Privacy_FilesAndFolders")}},
        {QStringLiteral("kTCCServiceSystemPolicyRemovableVolumes"),
         {QStringLiteral("Removable Volumes"), {}, QStringLiteral("Privacy_FilesAndFolders")}},
        {QStringLiteral("kTCCServiceSystemPolicyNetworkVolumes"),
         {QStringLiteral("Network Volumes"), {}, QStringLiteral("Privacy_FilesAndFolders")}},
        {QStringLiteral("kTCCServiceAddressBook"),
         {QStringLiteral("Contacts"), {}, QStringLiteral("Privacy_Contacts")}},
        {QStringLiteral("kTCCServiceCalendar"), {QStringLiteral("Calendars"), {}, QStringLiteral("Privacy_Calendars")}},
        {QStringLiteral("kTCCServiceReminders"),
         {QStringLiteral("Reminders"), {}, QStringLiteral("Privacy_Reminders")}},
        {QStringLiteral("kTCCServicePhotos"), {QStringLiteral("Photos"), {}, QStringLiteral("Privacy_Photos")}},
        {QStringLiteral("kTCCServiceMediaLibrary"), {QStringLiteral("Media Library"), {}, QStringLiteral("Privacy")}},
        {QStringLiteral("kTCCServiceSpeechRecognition"),
         {QStringLiteral("Speech Recognition"), {}, QStringLiteral("Privacy")}},
        {QStringLiteral("kTCCServiceBluetoothAlways"), {QStringLiteral("Bluetooth"), {}, QStringLiteral("Privacy")}},
    };
    return table;
}

} // namespace

// The order is the ranking: `priority` returns the position in this list, so moving an entry
// changes how an app's grants are sorted. Adding one also makes recent grants of that service
// count in `Report::toReview`. The services listed here are the same ones that have an explanation
// in the table.
const QStringList& farReaching()
{
    static const QStringList list{QStringLiteral("kTCCServiceSystemPolicyAllFiles"),
                                  QStringLiteral("kTCCServiceAccessibility"),
                                  QStringLiteral("kTCCServiceScreenCapture"),
                                  QStringLiteral("kTCCServiceListenEvent"),
                                  QStringLiteral("kTCCServicePostEvent"),
                                  QStringLiteral("kTCCServiceDeveloperTool"),
                                  QStringLiteral("kTCCServiceSystemPolicyAppBundles")};
    return list;
}

// Compares the full stored identifier, prefix included; a title such as "Camera" or a shortened
// name would not match.
bool isFarReaching(const QString& service)
{
    return farReaching().contains(service);
}

// Lower means further-reaching: full file access gives 0, accessibility 1, app management 6, and
// the camera, which is not listed, 99.
int priority(const QString& service)
{
    const qsizetype at = farReaching().indexOf(service);
    return at < 0 ? otherPriority : int(at);
}

QString title(const QString& service)
{
    if (const auto known = services().constFind(service); known != services().cend())
        return known->title;
    // An unknown service loses only the common prefix, so "kTCCServiceExample" shows as "Example";
    // a name without the prefix is shown unchanged.
    return service.startsWith(servicePrefix) ? service.mid(servicePrefix.size()) : service;
}

// An unknown service gets a default entry from the lookup, so its text is empty, just like that of
// a known service without an explanation. Callers cannot tell the two apart.
QString about(const QString& service)
{
    return services().value(service).about;
}

// The link uses the macOS settings scheme, with the anchor as its query part; the camera gives
// "Privacy_Camera" after the question mark, an unknown service just "Privacy".
QUrl settingsURL(const QString& service)
{
    const auto known = services().constFind(service);
    const QString anchor = known != services().cend() ? known->anchor : QStringLiteral("Privacy");
    return QUrl(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?") + anchor);
}

} // namespace tavrin::Freigaben
