/*
 * Holds the table of every TWynik with its stable code, English text, translatable Polish text and
 * exit status, and answers lookups into it. OpisWyniku searches the table by value, and the code,
 * text and exit functions all go through it. WynikZapisu and WynikPowoduPortu map a write flow's
 * stage and a port failure onto TWynik. WszystkieKodyBledow joins the table's codes with the
 * link's names for its result codes.
 */
#include "katalog_wynikow.h"

#include "kody.h"
#include "kody_tabela.h"

#include <QCoreApplication>
#include <array>

namespace {

// Exit statuses: 1 the hub, a write or a file failed; 2 a usage error or a refusal --force overrides.
constexpr std::array<TOpisWyniku, 25> KATALOG{{
    {TWynik::Ok, "", "done", QT_TRANSLATE_NOOP("TWynik", "Gotowe."), 0},
    {TWynik::Uzycie, "usage", "the command line is not one the program takes; nothing was sent",
     QT_TRANSLATE_NOOP("TWynik", "Polecenie zostało podane błędnie. Nic nie zostało wysłane."), 2},
    {TWynik::BrakKatalogu, "no-folder", "the folder of the file named does not exist; no folder is made",
     QT_TRANSLATE_NOOP("TWynik", "Folder wskazanego pliku nie istnieje; żaden folder nie został utworzony."),
     1},
    {TWynik::Dziennik, "log", "the frame log named cannot be opened",
     QT_TRANSLATE_NOOP("TWynik", "Nie można otworzyć wskazanego dziennika ramek."), 2},
    {TWynik::Plik, "file", "the file cannot be written where it was named",
     QT_TRANSLATE_NOOP("TWynik", "Nie można zapisać pliku we wskazanym miejscu."), 1},
    {TWynik::PlikIstnieje, "file-exists", "the file exists and was left as it is",
     QT_TRANSLATE_NOOP("TWynik", "Plik już istnieje i został pozostawiony bez zmian."), 2},
    {TWynik::PlikNazw, "names-file", "the sensors' names file cannot be written; no name was saved",
     QT_TRANSLATE_NOOP("TWynik", "Nie można zapisać pliku nazw czujników; nazwa nie została zachowana."), 1},
    {TWynik::BrakHuba, "no-hub", "no hub answered the discovery",
     QT_TRANSLATE_NOOP("TWynik", "Żaden rejestrator nie odpowiedział na wyszukiwanie."), 1},
    {TWynik::PowtorzonyNumer, "duplicate-serial", "two devices answer with the hub's serial number",
     QT_TRANSLATE_NOOP("TWynik", "Dwa urządzenia odpowiadają numerem seryjnym rejestratora."), 1},
    {TWynik::Siec, "network", "the local network cannot be used",
     QT_TRANSLATE_NOOP("TWynik", "Nie można użyć sieci lokalnej."), 1},
    {TWynik::BrakPortu, "no-such-port", "no serial port of that name",
     QT_TRANSLATE_NOOP("TWynik", "Nie ma portu szeregowego o tej nazwie."), 1},
    {TWynik::BrakUprawnien, "permission", "no permission to open the serial port",
     QT_TRANSLATE_NOOP("TWynik", "Brak uprawnień do otwarcia portu szeregowego."), 1},
    {TWynik::PortZajety, "busy", "another program holds the serial port",
     QT_TRANSLATE_NOOP("TWynik", "Port szeregowy jest zajęty przez inny program."), 1},
    {TWynik::NieZarejestrowany, "not-registered", "the sensor is not registered in the hub",
     QT_TRANSLATE_NOOP("TWynik", "Czujnik nie jest zarejestrowany w rejestratorze."), 1},
    {TWynik::InnyHub, "another-hub", "another hub answers than the one chosen",
     QT_TRANSLATE_NOOP("TWynik", "UWAGA! Podłączono inny rejestrator niż wybrany. Nic nie zostało zapisane."),
     1},
    {TWynik::Zmieniony, "changed",
     "the hub's settings have changed since they were read; nothing was written",
     QT_TRANSLATE_NOOP("TWynik", "UWAGA! Ustawienia rejestratora zmieniły się od odczytu. Nic nie zostało "
                                 "zapisane. Wróć i odczytaj je ponownie."),
     1},
    {TWynik::BrakKopii, "no-backup", "no copy of the hub's record could be kept, so nothing was written",
     QT_TRANSLATE_NOOP("TWynik", "UWAGA! Nie udało się zachować kopii ustawień sieci rejestratora, więc nic "
                                 "nie zostało zapisane."),
     1},
    {TWynik::NiePotwierdzony, "not-confirmed", "the hub does not read back what was sent",
     QT_TRANSLATE_NOOP("TWynik", "Rejestrator nie odczytuje z powrotem tego, co zostało wysłane."), 1},
    {TWynik::ZlyAdresStaly, "bad-address", "the fixed address cannot work; nothing was written",
     QT_TRANSLATE_NOOP("TWynik", "Ten stały adres nie może działać; nic nie zostało zapisane."), 2},
    {TWynik::KolizjaPan, "pan-clash",
     "another hub on the network already uses the PAN ID; nothing was written",
     QT_TRANSLATE_NOOP("TWynik", "Inny rejestrator w sieci używa już tego PAN ID; nic nie zostało zapisane."),
     2},
    {TWynik::PanNiesprawdzony, "pan-unchecked",
     "the PAN ID of every hub on the network could not be checked; nothing was written",
     QT_TRANSLATE_NOOP("TWynik",
                       "Nie udało się sprawdzić PAN ID wszystkich rejestratorów w sieci; nic nie zostało "
                       "zapisane."),
     2},
    {TWynik::OdbiorBezLacza, "aborted-no-link", "the acceptance run lost its hub: no verdict",
     QT_TRANSLATE_NOOP("TWynik", "Odbiór przerwany: rejestrator przestał odpowiadać; brak oceny."), 1},
    {TWynik::OdbiorInnyHub, "aborted-other-hub", "another hub answers the acceptance run: no verdict",
     QT_TRANSLATE_NOOP("TWynik", "Odbiór przerwany: odpowiada inny rejestrator; brak oceny."), 1},
    {TWynik::Centrala, "", "the hub did not answer or refused",
     QT_TRANSLATE_NOOP("TWynik", "Rejestrator nie odpowiedział albo odmówił."), 1},
    {TWynik::Nieudany, "failed", "the command failed",
     QT_TRANSLATE_NOOP("TWynik", "Polecenie nie powiodło się."), 1},
}};

} // namespace

// A view over the static table in enumeration order. It stays valid for the whole run, as the
// array is never changed.
std::span<const TOpisWyniku> KatalogWynikow() {
    return KATALOG;
}

// Returns a reference into the static table, so callers may keep it.
const TOpisWyniku& OpisWyniku(TWynik wynik) {
    // A linear search over the 25 rows, repeated by every code, text or exit lookup.
    for (const TOpisWyniku& o : KATALOG) {
        if (o.wynik == wynik) {
            return o;
        }
    }
    // Every enumerator has its row (the catalogue's test walks them); the last is the generic failure.
    return KATALOG.back();
}

QString KodWyniku(TWynik wynik, int32_t kodCentrali) {
    // Centrala's row has an empty code, so the link's name for kodCentrali takes its place. Every
    // other result uses its own row's code, and for Ok that code is empty.
    return wynik == TWynik::Centrala ? NazwaKodu(kodCentrali) : QString::fromLatin1(OpisWyniku(wynik).kod);
}

QString TekstWynikuAng(TWynik wynik) {
    return QString::fromLatin1(OpisWyniku(wynik).angielski);
}

QString TekstWyniku(TWynik wynik) {
    // The Polish text was marked with QT_TRANSLATE_NOOP in the context "TWynik", so translate
    // looks it up there. When no translation is loaded, the Polish source text comes back.
    return QCoreApplication::translate("TWynik", OpisWyniku(wynik).polski);
}

int WyjscieWyniku(TWynik wynik) {
    // Only Ok's row has exit status 0.
    return OpisWyniku(wynik).wyjscie;
}

TWynik WynikZapisu(const TWynikZapisu& w) {
    // Turns the stage at which a write flow ended into a result. Only a confirmed write counts as
    // Ok.
    switch (w.etap) {
    case TEtapZapisu::Potwierdzony:
        return TWynik::Ok;
    case TEtapZapisu::InnyRejestrator:
        return TWynik::InnyHub;
    case TEtapZapisu::Zmieniony:
        return TWynik::Zmieniony;
    case TEtapZapisu::Kopia:
        // A Kopia stage with KOD_OK means the link answered but no copy could be kept, which is
        // BrakKopii. Any other code is the hub's own answer, reported as Centrala.
        return w.kod == KOD_OK ? TWynik::BrakKopii : TWynik::Centrala;
    case TEtapZapisu::Niezgodny:
        return TWynik::NiePotwierdzony;
    case TEtapZapisu::BrakOdpowiedzi:
    case TEtapZapisu::Zapis:
    case TEtapZapisu::OdczytZwrotny:
        return TWynik::Centrala;
    }
    // Reached only for a stage value that no case lists.
    return TWynik::Nieudany;
}

TWynik WynikPowoduPortu(TPowodPortu powod) {
    switch (powod) {
    case TPowodPortu::BrakUprawnien:
        return TWynik::BrakUprawnien;
    case TPowodPortu::Zajety:
        return TWynik::PortZajety;
    default:
        return TWynik::BrakPortu;
    }
}

QStringList WszystkieKodyBledow() {
    // The list holds the table's 23 non-empty codes first, then the link's names in the order
    // KodyWynikow gives.
    QStringList kody;
    for (const TOpisWyniku& o : KATALOG) {
        // This skips the empty codes of Ok and Centrala; Centrala's codes are added by the loop
        // below.
        if (*o.kod) {
            kody << QString::fromLatin1(o.kod);
        }
    }
    for (const int32_t kod : KodyWynikow()) {
        // KOD_OK is success, so its name is left out, and every other link code is added by its
        // name.
        if (kod != KOD_OK) {
            kody << NazwaKodu(kod);
        }
    }
    return kody;
}
