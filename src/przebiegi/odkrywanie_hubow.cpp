#include "odkrywanie_hubow.h"

#include "dekodery.h"
#include "koperta.h"
#include "odkrywanie.h"

bool TRejestratorLAN::maNumer() const {
    return JestCelem(nrSeryjny);
}

QList<TRejestratorLAN> SzukajRejestratorowLAN(TFkomunikacja& k) {
    QList<TOdpowiedzOdkrycia> odpowiedzi;
    SzukajCentralLAN(k, odpowiedzi);
    QList<TRejestratorLAN> huby;
    for (const auto& [hub, adres] : odpowiedzi) {
        // What the link now trusts for this serial number: the addresses this discovery heard.
        huby.append({hub.nrSeryjny, hub.wersja, hub.rodzaj, hub.wariant, NazwaModelu(hub.rodzaj, hub.wariant),
                     adres, k.AdresyCentrali(hub.nrSeryjny)});
    }
    return huby;
}
