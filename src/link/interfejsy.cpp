/*
 * Maps an address to the index of the local interface holding it, or 0 when none does.
 */
#include "interfejsy.h"

#include <QNetworkInterface>

int IndeksInterfejsu(const QHostAddress& adres) {
    for (const auto& interfejs : QNetworkInterface::allInterfaces()) {
        for (const auto& wpis : interfejs.addressEntries()) {
            if (wpis.ip() == adres) {
                return interfejs.index();
            }
        }
    }
    return 0;
}
