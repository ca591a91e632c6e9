/*
 * Builds the texts of a LAN socket error. The constructor stores the kind, port and detail, and
 * hands the Polish sentence from KomunikatBleduGniazda to runtime_error, so what() carries it.
 * OpisBleduGniazda builds a short English line from the same stored fields. For kind Inny it
 * returns what() unchanged, which is also the result for an error made with the text-only
 * constructor, since that leaves the kind at its default Inny.
 */
#include "blad_gniazda.h"

// The base is initialised first, so the message is built from the arguments, not from the members
// set after it.
TBladGniazda::TBladGniazda(TRodzajBleduGniazda rodzaj, uint16_t port, const QString& szczegoly)
    : std::runtime_error(KomunikatBleduGniazda(rodzaj, port, szczegoly).toStdString()), rodzaj_(rodzaj),
      port_(port), szczegoly_(szczegoly) {}

QString KomunikatBleduGniazda(TRodzajBleduGniazda rodzaj, uint16_t port, const QString& szczegoly) {
    QString tekst;
    switch (rodzaj) {
    case TRodzajBleduGniazda::PortZajety:
        tekst = QStringLiteral("Port UDP %1 jest zajęty przez inny program. Zamknij drugą kopię kreatora lub "
                               "program, który go używa, i spróbuj ponownie.")
                    .arg(port);
        break;
    case TRodzajBleduGniazda::Otwarcie:
        tekst =
            QStringLiteral("Nie można otworzyć portu UDP %1 do komunikacji z rejestratorem przez sieć LAN. "
                           "Sprawdź, czy karta sieciowa komputera jest włączona.")
                .arg(port);
        break;
    case TRodzajBleduGniazda::Wysylanie:
        tekst =
            QStringLiteral("Nie można wysłać zapytania do rejestratora przez sieć LAN. Sprawdź, czy przewód "
                           "sieciowy jest podłączony i czy komputer ma adres IP.");
        break;
    case TRodzajBleduGniazda::Odbior:
        tekst = QStringLiteral("Nie można odebrać odpowiedzi rejestratora przez sieć LAN. Sprawdź połączenie "
                               "sieciowe komputera.");
        break;
    case TRodzajBleduGniazda::Inny:
        tekst = QStringLiteral("Błąd komunikacji przez sieć LAN. Sprawdź połączenie sieciowe komputera.");
        break;
    }
    // The detail is appended only when non-empty. For example, PortZajety on port 5000 with an
    // empty detail gives the bare sentence naming 5000.
    return szczegoly.isEmpty() ? tekst : tekst + QStringLiteral(" (Szczegóły: %1)").arg(szczegoly);
}

QString OpisBleduGniazda(const TBladGniazda& blad) {
    QString tekst;
    switch (blad.rodzaj()) {
    case TRodzajBleduGniazda::PortZajety:
        tekst = QStringLiteral("UDP port %1 is in use by another program").arg(blad.port());
        break;
    case TRodzajBleduGniazda::Otwarcie:
        tekst = QStringLiteral("cannot open UDP port %1").arg(blad.port());
        break;
    case TRodzajBleduGniazda::Wysylanie:
        tekst = QStringLiteral("cannot send to the LAN");
        break;
    case TRodzajBleduGniazda::Odbior:
        tekst = QStringLiteral("cannot receive from the LAN");
        break;
    case TRodzajBleduGniazda::Inny:
        // what() goes out as it stands, with no detail suffix added. With the three-argument
        // constructor it is already the Polish sentence plus its detail; with the text-only one it
        // is that text.
        return QString::fromUtf8(blad.what());
    }
    return blad.szczegoly().isEmpty() ? tekst : tekst + QStringLiteral(" (%1)").arg(blad.szczegoly());
}
