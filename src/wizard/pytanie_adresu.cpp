#include "pytanie_adresu.h"

#include "adres_staly.h"
#include "pole_liczby.h"
#include "pytanie.h"

#include <QRadioButton>
#include <QStringList>

namespace {

// The byte as read unless the operator typed in its edit, as the write takes it.
void Bajt(QWidget* okno, const char* nazwa, uint8_t& bajt) {
    const auto* e = okno->findChild<TIntEdit*>(QLatin1String(nazwa));
    if (e && e->Edytowana()) {
        bajt = static_cast<uint8_t>(e->wartosc());
    }
}

} // namespace

bool ZgodaNaAdresStaly(QWidget* okno, const eth_config_t& odczytany) {
    const auto* staly = okno->findChild<QRadioButton*>(QStringLiteral("RadioButton2"));
    if (!staly || !staly->isChecked()) {
        return true;
    }
    eth_config_t nowy = odczytany;
    nowy.ip_from_dhcp = 0;
    const char* ip[] = {"IntEdit3", "IntEdit5", "IntEdit18", "IntEdit19"};
    const char* maska[] = {"IntEdit20", "IntEdit21", "IntEdit22", "IntEdit23"};
    const char* brama[] = {"IntEdit24", "IntEdit25", "IntEdit26", "IntEdit27"};
    for (int i = 0; i < 4; ++i) {
        Bajt(okno, ip[i], nowy.ip[i]);
        Bajt(okno, maska[i], nowy.subnet[i]);
        Bajt(okno, brama[i], nowy.gateway[i]);
    }
    if (!NowyAdresStaly(odczytany, nowy)) {
        return true;
    }
    const QList<TProblemAdresu> problemy = SprawdzAdresStaly(nowy);
    if (problemy.isEmpty()) {
        return true;
    }
    QStringList opisy;
    for (const TProblemAdresu p : problemy) {
        opisy << OpisProblemuAdresu(p);
    }
    return ZadajPytanie(QStringLiteral("UWAGA! ") + opisy.join(QLatin1Char(' ')) +
                        QStringLiteral(" Czy mimo to zapisać?")) == ODPOWIEDZ_TAK;
}
