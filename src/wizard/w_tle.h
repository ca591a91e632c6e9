#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <utility>

// Work that talks to no hub (the doctor reading the system, the support bundle) runs on a thread of its own,
// so that it neither waits behind a hub search on the link thread nor holds the hub's jobs up. `gotowe(R)`
// runs on the GUI thread while `kontekst` lives. The returned thread is finished when `praca` returns; its
// owner waits for it before going, as the work is bounded (the firewall's tool has its own time-out).
template <class F, class G> QThread* UruchomWTle(QObject* kontekst, F praca, G gotowe) {
    using R = decltype(praca());
    auto wynik = std::make_shared<R>();
    QThread* watek = QThread::create([wynik, praca = std::move(praca)]() mutable { *wynik = praca(); });
    QPointer<QObject> zywy(kontekst);
    QObject::connect(watek, &QThread::finished, kontekst,
                     [zywy, wynik, gotowe = std::move(gotowe)]() mutable {
                         if (zywy) {
                             gotowe(std::move(*wynik));
                         }
                     });
    QObject::connect(watek, &QThread::finished, watek, &QObject::deleteLater);
    watek->start();
    return watek;
}
