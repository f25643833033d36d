/*
 * Passes the system's reachability on as a plain yes or no. start() connects first and then
 * reports the current state; stop() ends the later readings, and the destructor calls it because
 * the system's object can outlive this one.
 */
#include "QuillonKit/NetworkInformationSource.h"

#include "QuillonKit/KitStateLog.h"

#include <QNetworkInformation>

namespace tavrin::quillon {

NetworkInformationSource::~NetworkInformationSource()
{
    stop();
}

void NetworkInformationSource::start(std::function<void(bool usable)> onUpdate)
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        qCInfo(lcKitState) << "No network information on this machine: the kit retries on its timer only";
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    // The lambda has no receiver object whose end would cut the connection, so the handle kept
    // here is what stop() needs.
    m_connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged,
                                    [onUpdate](QNetworkInformation::Reachability reachability) {
                                        onUpdate(reachability == QNetworkInformation::Reachability::Online);
                                    });
    // The signal tells only of changes; without this first reading the caller would not know the
    // state at the start.
    onUpdate(information->reachability() == QNetworkInformation::Reachability::Online);
}

void NetworkInformationSource::stop()
{
    QObject::disconnect(m_connection);
}

} // namespace tavrin::quillon
