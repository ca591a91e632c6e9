/*
 * Gives each wizard page a fixed text name and builds the base page widget, which takes that name
 * as its objectName when it is constructed.
 */
#include "strona.h"

#include "kontekst_kreatora.h"

QString NazwaStrony(TStrona strona) {
    switch (strona) {
    case TStrona::START_PLUS:
        return QStringLiteral("START_PLUS");
    case TStrona::PLUS_PODLACZENIA:
        return QStringLiteral("PLUS_PODLACZENIA");
    case TStrona::USB:
        return QStringLiteral("USB");
    case TStrona::LAN:
        return QStringLiteral("LAN");
    case TStrona::WIFI:
        return QStringLiteral("WIFI");
    case TStrona::WYBORCENTRALIUSB:
        return QStringLiteral("WYBORCENTRALIUSB");
    case TStrona::WYBORCENTRALILAN:
        return QStringLiteral("WYBORCENTRALILAN");
    case TStrona::WYBORFUNKCJI:
        return QStringLiteral("WYBORFUNKCJI");
    case TStrona::EKRANCZUJNIKI:
        return QStringLiteral("EKRANCZUJNIKI");
    case TStrona::WLACZCZUJNIKI:
        return QStringLiteral("WLACZCZUJNIKI");
    case TStrona::DODAJCZUJNIKI:
        return QStringLiteral("DODAJCZUJNIKI");
    case TStrona::USTAWCZAS:
        return QStringLiteral("USTAWCZAS");
    case TStrona::USTAWSIECLOUD:
        return QStringLiteral("USTAWSIECLOUD");
    case TStrona::EKRANKONCOWY:
        return QStringLiteral("EKRANKONCOWY");
    case TStrona::POMIAR:
        return QStringLiteral("POMIAR");
    case TStrona::ODBIOR:
        return QStringLiteral("ODBIOR");
    case TStrona::DIAGNOZA:
        return QStringLiteral("DIAGNOZA");
    }
    // Every enumerator has its own case, so this empty name is reached only by a value outside the
    // enum, such as one cast from an integer.
    return QString();
}

TStronaKreatora::TStronaKreatora(TKontekstKreatora& kontekst, TStrona strona)
    : kontekst_(kontekst), strona_(strona) {
    // The name is set in the base constructor, so each page already has it before its own
    // constructor builds its children.
    setObjectName(NazwaStrony(strona));
}
