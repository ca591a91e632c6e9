<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="pl_PL">
<context>
    <name>TAplikacja</name>
    <message>
        <source>Nieznany błąd</source>
        <translation>Unknown error</translation>
    </message>
    <message>
        <source>--jezyk: podaj jeden z języków: %1</source>
        <translation>--jezyk: give one of the languages: %1</translation>
    </message>
</context>
<context>
    <name>TFMyMessageDLG</name>
    <message>
        <source>Tak</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Nie</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>TFWizardNew</name>
    <message>
        <source>Minimalizuj</source>
        <translation>Minimise</translation>
    </message>
</context>
<context>
    <name>TIntEdit</name>
    <message>
        <source>Brak wartości: wpisz liczbę od %1 do %2.</source>
        <translation>No value: enter a number from %1 to %2.</translation>
    </message>
    <message>
        <source>Wartość %1 jest spoza zakresu od %2 do %3.</source>
        <translation>The value %1 is outside the range %2 to %3.</translation>
    </message>
</context>
<context>
    <name>TKontekstKreatora</name>
    <message>
        <source>Numer rejestratora</source>
        <translation>Logger number</translation>
    </message>
    <message>
        <source>Typ rejestratora</source>
        <translation>Logger type</translation>
    </message>
    <message>
        <source>UWAGA! Ten rejestrator nie ma numeru seryjnego. Nie można go skonfigurować przez sieć LAN.</source>
        <translation>WARNING! This logger has no serial number. It cannot be configured over the LAN.</translation>
    </message>
    <message>
        <source>UWAGA! Dwa urządzenia odpowiadają jako rejestrator %1. Nic nie zostanie zapisane.</source>
        <translation>WARNING! Two devices answer as logger %1. Nothing will be saved.</translation>
    </message>
    <message>
        <source>Zapisz raport</source>
        <translation>Save report</translation>
    </message>
    <message>
        <source>Raport PDF (*.pdf)</source>
        <translation>PDF report (*.pdf)</translation>
    </message>
    <message>
        <source>Plik CSV (*.csv)</source>
        <translation>CSV file (*.csv)</translation>
    </message>
    <message>
        <source>UWAGA! Brak komunkacji z centralką</source>
        <translation>WARNING! No communication with the logger</translation>
    </message>
    <message>
        <source>Nie udało się zapisać raportu: </source>
        <translation>Could not save the report: </translation>
    </message>
    <message>
        <source>Raport został zapisany w pliku </source>
        <translation>The report was saved to the file </translation>
    </message>
    <message>
        <source>Nie można odczytać nazw czujników: %1</source>
        <translation>Cannot read the sensor names: %1</translation>
    </message>
    <message>
        <source>Plik nazw czujników był uszkodzony; zachowano go jako %1.</source>
        <translation>The sensor names file was damaged; it was kept as %1.</translation>
    </message>
    <message>
        <source>Nie zapisano nazwy czujnika %1: %2</source>
        <translation>The name of sensor %1 was not saved: %2</translation>
    </message>
    <message>
        <source>Dane do raportu</source>
        <translation>Report details</translation>
    </message>
    <message>
        <source>Obiekt:</source>
        <translation>Site:</translation>
    </message>
    <message>
        <source>Klient:</source>
        <translation>Customer:</translation>
    </message>
    <message>
        <source>Instalator:</source>
        <translation>Installer:</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Zapisz pakiet dla serwisu</source>
        <translation>Save a support bundle</translation>
    </message>
    <message>
        <source>Archiwum ZIP (*.zip)</source>
        <translation>ZIP archive (*.zip)</translation>
    </message>
    <message>
        <source>Pakiet dla serwisu został zapisany w pliku </source>
        <translation>The support bundle was saved in the file </translation>
    </message>
    <message>
        <source>Nie udało się zapisać pakietu: </source>
        <translation>The bundle could not be saved: </translation>
    </message>
    <message>
        <source>Numer seryjny</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Numer portu</source>
        <translation>Port number</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
</context>
<context>
    <name>TMemCzujniki</name>
    <message>
        <source>Nr czujnika</source>
        <translation>Sensor no.</translation>
    </message>
    <message>
        <source>Czas odczytu</source>
        <translation>Read time</translation>
    </message>
    <message>
        <source>Sygnał</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>Bateria</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Nazwa</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Rodzaj</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Wartości</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Uwagi</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>stary odczyt</source>
        <translation>old reading</translation>
    </message>
    <message>
        <source>brak sygnału</source>
        <translation>no signal</translation>
    </message>
    <message>
        <source>Odczyt starszy niż %1 min</source>
        <translation>Reading older than %1 min</translation>
    </message>
    <message>
        <source>Sygnał 0: czujnik nie jest słyszany</source>
        <translation>Signal 0: the sensor is not heard</translation>
    </message>
    <message>
        <source>brak odczytu</source>
        <translation>no reading</translation>
    </message>
    <message>
        <source>Czujnik nie odpowiedział na odczyt</source>
        <translation>The sensor did not answer the reading</translation>
    </message>
</context>
<context>
    <name>TOdbior</name>
    <message>
        <source>Brak świeżego odczytu</source>
        <translation>No fresh reading</translation>
    </message>
    <message>
        <source>Odczyt sprzed %1 min (dopuszczalne %2 min)</source>
        <translation>Reading %1 min old (%2 min allowed)</translation>
    </message>
    <message>
        <source>Sygnał %1 poniżej minimum %2</source>
        <translation>Signal %1 below the minimum %2</translation>
    </message>
    <message>
        <source>Bateria %1% poniżej minimum %2%</source>
        <translation>Battery %1% below the minimum %2%</translation>
    </message>
    <message>
        <source>Nie ma go na liście czujników</source>
        <translation>Not on the sensor list</translation>
    </message>
</context>
<context>
    <name>TPasekTerenu</name>
    <message>
        <source>Pomiar na miejscu</source>
        <translation>On-site survey</translation>
    </message>
    <message>
        <source>Odbiór instalacji</source>
        <translation>Site acceptance</translation>
    </message>
    <message>
        <source>Lista czujników…</source>
        <translation>Sensor list…</translation>
    </message>
    <message>
        <source>Wybierz czujnik na liście.</source>
        <translation>Choose a sensor in the list.</translation>
    </message>
    <message>
        <source>Nie można odczytać pliku %1.</source>
        <translation>Cannot read the file %1.</translation>
    </message>
    <message>
        <source>Plik %1, linia %2: to nie jest numer czujnika.</source>
        <translation>File %1, line %2: this is not a sensor number.</translation>
    </message>
    <message>
        <source>Lista czujników… (%1)</source>
        <translation>Sensor list… (%1)</translation>
    </message>
    <message>
        <source>Lista czujników</source>
        <translation>Sensor list</translation>
    </message>
    <message>
        <source>Listy czujników (*.csv *.txt);;Wszystkie pliki (*)</source>
        <translation>Sensor lists (*.csv *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>%1 nie jest zwykłym plikiem. Wybierz plik z listą czujników.</source>
        <translation>%1 is not a regular file. Choose a file with a list of sensors.</translation>
    </message>
    <message>
        <source>Plik %1 jest większy niż 1 MiB: to nie jest lista czujników. Wybierz plik z listą czujników.</source>
        <translation>The file %1 is larger than 1 MiB: it is not a list of sensors. Choose a file with a list of sensors.</translation>
    </message>
</context>
<context>
    <name>TPowodPortu</name>
    <message>
        <source>Brak uprawnień do portu %1: należy on do grupy root. Nie dodawaj użytkownika do grupy root; oddaj port grupie %2 regułą udev z %3 (GROUP=&quot;%2&quot;, MODE=&quot;0660&quot;), dodaj użytkownika do grupy %2 i zaloguj się ponownie.</source>
        <translation>No permission for port %1: it belongs to group root. Do not add the user to group root; give the port to group %2 with the udev rule from %3 (GROUP=&quot;%2&quot;, MODE=&quot;0660&quot;), add the user to group %2 and log in again.</translation>
    </message>
    <message>
        <source>Brak uprawnień do portu %1. Dodaj użytkownika do grupy %2 i zaloguj się ponownie.</source>
        <translation>No permission for port %1. Add the user to group %2 and log in again.</translation>
    </message>
    <message>
        <source>Port %1 jest zajęty przez inny program.</source>
        <translation>Port %1 is held by another program.</translation>
    </message>
</context>
<context>
    <name>TRodzajeCzujnikow</name>
    <message>
        <source>Licznik</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>Wartość skalowana</source>
        <translation>Scaled value</translation>
    </message>
    <message>
        <source>Wejście dwustanowe</source>
        <translation>Two-state input</translation>
    </message>
    <message>
        <source>Temperatura i wilgotność</source>
        <translation>Temperature/humidity</translation>
    </message>
    <message>
        <source>brak odczytu</source>
        <translation>no reading</translation>
    </message>
    <message>
        <source>błąd czujnika</source>
        <translation>sensor error</translation>
    </message>
    <message>
        <source>czujnik zgubiony</source>
        <translation>sensor lost</translation>
    </message>
    <message>
        <source>Pomiar %1:</source>
        <translation>Value %1:</translation>
    </message>
</context>
<context>
    <name>TStronaCzasu</name>
    <message>
        <source>Czas komputera:</source>
        <translation>Computer time:</translation>
    </message>
    <message>
        <source>Czas rejestratora:</source>
        <translation>Logger time:</translation>
    </message>
    <message>
        <source>Ustaw czas w rejestratorze zgodny z komputerem</source>
        <translation>Set the logger&apos;s clock to the computer&apos;s time</translation>
    </message>
    <message>
        <source>Proszę czekać trwa komunikacja ....</source>
        <translation>Please wait, communicating....</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Brak komunikacji z rejestratorem</source>
        <translation>No communication with the logger</translation>
    </message>
</context>
<context>
    <name>TStronaCzujnikow</name>
    <message>
        <source>Proszę czekać . Trwa komunikacja z rejestratorem....</source>
        <translation>Please wait. Communicating with the logger....</translation>
    </message>
    <message>
        <source>Usuń wybrany czujnik</source>
        <translation>Remove the selected sensor</translation>
    </message>
    <message>
        <source>Dodaj czujniki</source>
        <translation>Add sensors</translation>
    </message>
    <message>
        <source>Odśwież</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Czas odczytu listy: </source>
        <translation>List read at: </translation>
    </message>
    <message>
        <source>UWAGA! Brak komunkacji z centralką</source>
        <translation>WARNING! No communication with the logger</translation>
    </message>
    <message>
        <source>Brak czujnika</source>
        <translation>No sensor</translation>
    </message>
    <message>
        <source>Czy usunąć czujnik? </source>
        <translation>Remove the sensor? </translation>
    </message>
    <message>
        <source>Czujnik został usunięty</source>
        <translation>The sensor was removed</translation>
    </message>
    <message>
        <source>Czujniki</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Czujniki (%1)</source>
        <translation>Sensors (%1)</translation>
    </message>
</context>
<context>
    <name>TStronaDiagnozy</name>
    <message>
        <source>w porządku</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>PROBLEM</source>
        <translation>PROBLEM</translation>
    </message>
    <message>
        <source>nie sprawdzono</source>
        <translation>not checked</translation>
    </message>
    <message>
        <source>Dlaczego nie widać rejestratora?</source>
        <translation>Why can&apos;t I see the logger?</translation>
    </message>
    <message>
        <source>Wyniki sprawdzenia</source>
        <translation>Check results</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Sprawdź ponownie</source>
        <translation>Check again</translation>
    </message>
    <message>
        <source>Sprawdzam komputer...</source>
        <translation>Checking the computer...</translation>
    </message>
    <message>
        <source>Co zrobić:</source>
        <translation>What to do:</translation>
    </message>
    <message>
        <source>Znalezione problemy: %1. Popraw je i wróć do wyszukiwania.</source>
        <translation>Problems found: %1. Fix them and go back to the search.</translation>
    </message>
    <message>
        <source>Nie wszystko dało się sprawdzić (%1). Nie znaleziono problemu w tym, co sprawdzono.</source>
        <translation>Not everything could be checked (%1). No problem was found in what was checked.</translation>
    </message>
    <message>
        <source>Nie znaleziono przeszkody w komputerze. Sprawdź zasilanie i przewód rejestratora.</source>
        <translation>Nothing in the computer is in the way. Check the logger&apos;s power supply and cable.</translation>
    </message>
</context>
<context>
    <name>TStronaFunkcji</name>
    <message>
        <source>Wybierz opcje do konfiguracji</source>
        <translation>Choose what to configure</translation>
    </message>
    <message>
        <source>Czujniki</source>
        <translation>Sensors</translation>
    </message>
    <message>
        <source>Data i czas</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Sieć i radio</source>
        <translation>Network and radio</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
</context>
<context>
    <name>TStronaKoncowa</name>
    <message>
        <source>Dane konfiguracyjne zostały wysłane do rejestratora</source>
        <translation>The configuration was sent to the logger</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Koniec </source>
        <translation>Finish </translation>
    </message>
    <message>
        <source>Zegar rejestratora ustawiony na %1.</source>
        <translation>Logger clock set to %1.</translation>
    </message>
    <message>
        <source>Usunięte czujniki: %1.</source>
        <translation>Sensors removed: %1.</translation>
    </message>
    <message>
        <source>Dodane czujniki: %1.</source>
        <translation>Sensors added: %1.</translation>
    </message>
    <message>
        <source>Ustawienia sieci zapisane w rejestratorze.</source>
        <translation>Network settings written to the logger.</translation>
    </message>
    <message>
        <source>Kopia poprzednich ustawień: %1</source>
        <translation>Copy of the previous settings: %1</translation>
    </message>
    <message>
        <source>Rejestrator uruchamia się ponownie…</source>
        <translation>The logger is restarting…</translation>
    </message>
    <message>
        <source>Rejestrator uruchomił się ponownie i odpowiada: %1.</source>
        <translation>The logger restarted and answers: %1.</translation>
    </message>
    <message>
        <source>Rejestrator nie odpowiedział po ponownym uruchomieniu.</source>
        <translation>The logger did not answer after the restart.</translation>
    </message>
    <message>
        <source>Do rejestratora nie wysłano żadnych zmian.</source>
        <translation>No changes were sent to the logger.</translation>
    </message>
    <message>
        <source>Co zrobiono podczas wizyty</source>
        <translation>What this visit did</translation>
    </message>
</context>
<context>
    <name>TStronaOdbioru</name>
    <message>
        <source>Odbiór instalacji</source>
        <translation>Site acceptance</translation>
    </message>
    <message>
        <source>Min. sygnał</source>
        <translation>Min. signal</translation>
    </message>
    <message>
        <source>Min. bateria [%]</source>
        <translation>Min. battery [%]</translation>
    </message>
    <message>
        <source>Maks. wiek odczytu [min]</source>
        <translation>Max. reading age [min]</translation>
    </message>
    <message>
        <source>Czas odbioru [s]</source>
        <translation>Run time [s]</translation>
    </message>
    <message>
        <source>Rozpocznij</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Postęp odbioru</source>
        <translation>Acceptance progress</translation>
    </message>
    <message>
        <source>Czujnik</source>
        <translation>Sensor</translation>
    </message>
    <message>
        <source>Wynik</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Bateria</source>
        <translation>Battery</translation>
    </message>
    <message>
        <source>Wiek odczytu</source>
        <translation>Reading age</translation>
    </message>
    <message>
        <source>Powody</source>
        <translation>Reasons</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Lista czujników: %1</source>
        <translation>Sensor list: %1</translation>
    </message>
    <message>
        <source>Bez listy czujników</source>
        <translation>No sensor list</translation>
    </message>
    <message>
        <source>Odbiór przerwany</source>
        <translation>Acceptance run stopped</translation>
    </message>
    <message>
        <source>Przebiegów: %1, zostało %2 s</source>
        <translation>Passes: %1, %2 s left</translation>
    </message>
    <message>
        <source>Brak komunikacji z rejestratorem</source>
        <translation>No communication with the logger</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>BRAK</source>
        <translation>MISSING</translation>
    </message>
    <message>
        <source>Na liście czujników, brak w rejestratorze</source>
        <translation>On the sensor list, not in the logger</translation>
    </message>
    <message>
        <source>Zaliczone: %1 z %2, przebiegów: %3</source>
        <translation>Passed: %1 of %2, passes: %3</translation>
    </message>
    <message>
        <source>Wynik odbioru</source>
        <translation>Acceptance result</translation>
    </message>
    <message>
        <source>ZALICZONY</source>
        <translation>PASS</translation>
    </message>
    <message>
        <source>NIEZALICZONY</source>
        <translation>FAIL</translation>
    </message>
    <message>
        <source>Przerwano: inny rejestrator</source>
        <translation>Aborted: another logger</translation>
    </message>
    <message>
        <source>Przerwano: brak komunikacji</source>
        <translation>Aborted: no communication</translation>
    </message>
</context>
<context>
    <name>TStronaParowania</name>
    <message>
        <source>UWAGA! Brak komunkacji z centralką</source>
        <translation>WARNING! No communication with the logger</translation>
    </message>
    <message>
        <source>Dodaj czujniki do rejestratora VELTRA</source>
        <translation>Add sensors to the VELTRA logger</translation>
    </message>
    <message>
        <source>Aby dodać czujnik naciśnij przycisk dodawania kilka razy, do momentu, aż na wyświetlaczu czujnika pojawi się antena i poziom sygnału. Operacje powtórz dla każdego czujnika. Dodane czujniki pojawią się na liście wyszukanych czujników. </source>
        <translation>To add a sensor, press its pairing button a few times until the antenna and the signal level appear on the sensor&apos;s display. Repeat for each sensor. Added sensors appear in the list of sensors found. </translation>
    </message>
    <message>
        <source>Lista wyszukanych czujników</source>
        <translation>Sensors found</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Czujnik </source>
        <translation>Sensor </translation>
    </message>
    <message>
        <source> (%1, sygnał %2)</source>
        <translation> (%1, signal %2)</translation>
    </message>
    <message>
        <source>Szukam czujników… %1:%2</source>
        <translation>Looking for sensors… %1:%2</translation>
    </message>
    <message>
        <source> — spoza listy</source>
        <translation> — not on the list</translation>
    </message>
    <message>
        <source> — z listy ✓ (%1 z %2)</source>
        <translation> — on the list ✓ (%1 of %2)</translation>
    </message>
    <message>
        <source>Nie znaleziono jeszcze nowych czujników. „&lt; Wstecz” kończy szukanie.</source>
        <translation>No new sensors found yet. “&lt; Back” ends the search.</translation>
    </message>
</context>
<context>
    <name>TStronaPolaczenia</name>
    <message>
        <source>Podłącz zasilacz sieciowy 12V DC aby zasilić rejestrator</source>
        <translation>Connect the 12 V DC mains adapter to power the logger</translation>
    </message>
    <message>
        <source>Przewodem USB połącz rejestrator z komputerem PC</source>
        <translation>Connect the logger to the PC with a USB cable</translation>
    </message>
    <message>
        <source>Przewodem LAN połącz rejestrator do sieci ethernet</source>
        <translation>Connect the logger to the Ethernet network with a LAN cable</translation>
    </message>
    <message>
        <source>Status:</source>
        <translation>Status:</translation>
    </message>
    <message>
        <source>brak połączenia!</source>
        <translation>not connected!</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Dlaczego nie widać rejestratora?</source>
        <translation>Why can&apos;t I see the logger?</translation>
    </message>
    <message>
        <source>połączono z urządzeniem</source>
        <translation>connected to the device</translation>
    </message>
    <message>
        <source>Szukam…</source>
        <translation>Searching…</translation>
    </message>
    <message>
        <source>znaleziono rejestratory: %1</source>
        <translation>loggers found: %1</translation>
    </message>
    <message>
        <source>połączono z urządzeniem: %1</source>
        <translation>connected to the device: %1</translation>
    </message>
    <message>
        <source>Wyszukiwanie rejestratora</source>
        <translation>Searching for the logger</translation>
    </message>
</context>
<context>
    <name>TStronaPomiaru</name>
    <message>
        <source>odczyt sprzed %1 s</source>
        <translation>reading %1 s old</translation>
    </message>
    <message>
        <source>odczyt sprzed %1 min</source>
        <translation>reading %1 min old</translation>
    </message>
    <message>
        <source>Pomiar na miejscu</source>
        <translation>On-site survey</translation>
    </message>
    <message>
        <source>Zapisz wynik</source>
        <translation>Keep the result</translation>
    </message>
    <message>
        <source>Odczyt starszy niż 2 min jest nieaktualny: nie liczy się do wyniku.</source>
        <translation>A reading older than 2 min is stale: it does not count in the result.</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Pomiar na miejscu: czujnik %1</source>
        <translation>On-site survey: sensor %1</translation>
    </message>
    <message>
        <source>Pomiar na miejscu: czujnik %1 (%2)</source>
        <translation>On-site survey: sensor %1 (%2)</translation>
    </message>
    <message>
        <source>Trwa odczyt...</source>
        <translation>Reading...</translation>
    </message>
    <message>
        <source>Brak komunikacji z rejestratorem</source>
        <translation>No communication with the logger</translation>
    </message>
    <message>
        <source>Brak odczytu</source>
        <translation>No reading</translation>
    </message>
    <message>
        <source>Bateria %1%</source>
        <translation>Battery %1%</translation>
    </message>
    <message>
        <source>%1 — nieaktualny</source>
        <translation>%1 — stale</translation>
    </message>
    <message>
        <source>Próbek: %1, aktualnych: %2</source>
        <translation>Samples: %1, fresh: %2</translation>
    </message>
    <message>
        <source>Sygnał: min %1,
mediana %2, max %3</source>
        <translation>Signal: min %1,
median %2, max %3</translation>
    </message>
    <message>
        <source>Zapisano: %1 próbek, sygnał min %2, mediana %3, max %4</source>
        <translation>Kept: %1 samples, signal min %2, median %3, max %4</translation>
    </message>
</context>
<context>
    <name>TStronaSieci</name>
    <message>
        <source>UWAGA! </source>
        <translation>WARNING! </translation>
    </message>
    <message>
        <source> Czy mimo to zapisać?</source>
        <translation> Save anyway?</translation>
    </message>
    <message>
        <source>UWAGA! Brak komunkacji z centralką</source>
        <translation>WARNING! No communication with the logger</translation>
    </message>
    <message>
        <source>Nie potwierdzono ponownego uruchomienia rejestratora.</source>
        <translation>The logger did not confirm the restart.</translation>
    </message>
    <message>
        <source>Dwa urządzenia odpowiadają jako ten rejestrator (%1); kreator nic do niego nie wyśle.</source>
        <translation>Two devices answer as this logger (%1); the wizard will send it nothing.</translation>
    </message>
    <message>
        <source>Rejestrator uruchomił się ponownie i odpowiada pod adresem %1.</source>
        <translation>The logger restarted and answers at %1.</translation>
    </message>
    <message>
        <source>Rejestrator uruchomił się ponownie i odpowiada na porcie %1.</source>
        <translation>The logger restarted and answers on port %1.</translation>
    </message>
    <message>
        <source>Rejestrator nie odpowiedział w ciągu %1 s od ponownego uruchomienia.</source>
        <translation>The logger did not answer within %1 s of the restart.</translation>
    </message>
    <message>
        <source>Ustaw parametry radia i sieci Ethernet</source>
        <translation>Set the radio and Ethernet settings</translation>
    </message>
    <message>
        <source>Uzyskaj adres IP automatycznie</source>
        <translation>Obtain an IP address automatically</translation>
    </message>
    <message>
        <source>Użyj następującego adresu IP</source>
        <translation>Use the following IP address</translation>
    </message>
    <message>
        <source>Adres IP:</source>
        <translation>IP address:</translation>
    </message>
    <message>
        <source>Maska podsieci:</source>
        <translation>Subnet mask:</translation>
    </message>
    <message>
        <source>Brama domyślna:</source>
        <translation>Default gateway:</translation>
    </message>
    <message>
        <source>Radio PAN ID:</source>
        <translation>Radio PAN ID:</translation>
    </message>
    <message>
        <source>Sprawdź połączenie sieciowe</source>
        <translation>Check the network connection</translation>
    </message>
    <message>
        <source>* UWAGA! Powyższe dane należy uzyskać od administratora sieci lokalnej</source>
        <translation>* NOTE! Get the settings above from your local network administrator</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Proszę czekać, rejestrator uruchamia się ponownie...</source>
        <translation>Please wait, the logger is restarting...</translation>
    </message>
    <message>
        <source>Adres IP, pole %1</source>
        <translation>IP address, box %1</translation>
    </message>
    <message>
        <source>Maska podsieci, pole %1</source>
        <translation>Subnet mask, box %1</translation>
    </message>
    <message>
        <source>Brama domyślna, pole %1</source>
        <translation>Default gateway, box %1</translation>
    </message>
    <message>
        <source>Radio PAN ID</source>
        <translation>Radio PAN ID</translation>
    </message>
    <message>
        <source>%1: %2 Nic nie zostało zapisane.</source>
        <translation>%1: %2 Nothing was saved.</translation>
    </message>
    <message>
        <source> Folder kopii: </source>
        <translation> Backup folder: </translation>
    </message>
    <message>
        <source>UWAGA! Brak połączenia z internetem!</source>
        <translation>WARNING! No internet connection!</translation>
    </message>
    <message>
        <source>Połączenie rejestratora z internetem poprawne</source>
        <translation>The logger&apos;s internet connection is working</translation>
    </message>
    <message>
        <source>Rejestrator %1 w tej sieci używa już PAN ID %2. Czujniki mogą łączyć się z niewłaściwym rejestratorem. Czy mimo to zapisać?</source>
        <translation>Logger %1 on this network already uses PAN ID %2. Sensors may connect to the wrong logger. Save anyway?</translation>
    </message>
    <message>
        <source>Sprawdzam, czy inny rejestrator w sieci nie używa PAN ID %1...</source>
        <translation>Checking that no other logger on the network uses PAN ID %1...</translation>
    </message>
    <message>
        <source>Rejestrator %1 w tej sieci używa już PAN ID %2.</source>
        <translation>Logger %1 on this network already uses PAN ID %2.</translation>
    </message>
    <message>
        <source>port UDP %1 jest zajęty przez inny program</source>
        <translation>UDP port %1 is in use by another program</translation>
    </message>
    <message>
        <source>nie można otworzyć portu UDP %1</source>
        <translation>UDP port %1 cannot be opened</translation>
    </message>
    <message>
        <source>nie można wysłać zapytania przez sieć LAN</source>
        <translation>a request cannot be sent over the LAN</translation>
    </message>
    <message>
        <source>nie można odebrać odpowiedzi przez sieć LAN</source>
        <translation>replies cannot be received over the LAN</translation>
    </message>
    <message>
        <source>błąd komunikacji przez sieć LAN</source>
        <translation>a LAN communication error</translation>
    </message>
    <message>
        <source>Nie udało się przeszukać sieci: %1. Inny rejestrator w tej sieci może używać PAN ID %2.</source>
        <translation>The network could not be searched: %1. Another logger on this network may use PAN ID %2.</translation>
    </message>
    <message>
        <source>Nie udało się odczytać PAN ID rejestratora %1; może on używać PAN ID %2.</source>
        <translation>The PAN ID of logger %1 could not be read; it may use PAN ID %2.</translation>
    </message>
    <message>
        <source>Sprawdź to przed zapisem: czujniki mogą łączyć się z niewłaściwym rejestratorem. Czy mimo to zapisać?</source>
        <translation>Check this before saving: sensors may connect to the wrong logger. Save anyway?</translation>
    </message>
</context>
<context>
    <name>TStronaStartu</name>
    <message>
        <source>Witamy w konfiguratorze Veltra Config Tool</source>
        <translation>Welcome to Veltra Config Tool</translation>
    </message>
    <message>
        <source>Przeprowadzimy Cię przez proces konfiguracji </source>
        <translation>We will guide you through configuring </translation>
    </message>
    <message>
        <source>rejestratora VELTRA</source>
        <translation>the VELTRA logger</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
</context>
<context>
    <name>TStronaWlaczania</name>
    <message>
        <source>Włącz czujniki systemu VELTRA </source>
        <translation>Turn on the VELTRA sensors </translation>
    </message>
    <message>
        <source>Dodaj czujniki WST(H)</source>
        <translation>Add WST(H) sensors</translation>
    </message>
    <message>
        <source>Dodaj czujniki WS</source>
        <translation>Add WS sensors</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Energicznym ruchem wyciągnij foliowy pasek zabezpieczający aby zasilić czujnik. Na czujniku pojawi się napis OFF. Operację powtórz dla każdego czujnika z osobna.</source>
        <translation>Pull the plastic safety strip out firmly to power the sensor. The sensor shows OFF. Repeat this for each sensor separately.</translation>
    </message>
</context>
<context>
    <name>TStronaWyboruCentrali</name>
    <message>
        <source>Znaleziono więcej rejestratorów</source>
        <translation>More than one logger found</translation>
    </message>
    <message>
        <source>Proszę wybrać z listy rejestrator , który ma zostać skonfigurowany</source>
        <translation>Choose the logger to configure from the list</translation>
    </message>
    <message>
        <source>&lt; Wstecz</source>
        <translation>&lt; Back</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
</context>
<context>
    <name>TStronaWyboruPolaczenia</name>
    <message>
        <source>Wybierz sposób podłączenia rejestratora VELTRA z komputerem</source>
        <translation>Choose how the VELTRA logger is connected to the computer</translation>
    </message>
    <message>
        <source>Kabel USB</source>
        <translation>USB cable</translation>
    </message>
    <message>
        <source>Kabel LAN</source>
        <translation>LAN cable</translation>
    </message>
    <message>
        <source>Sieć WIFI</source>
        <translation>Wi-Fi network</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Dalej &gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Rejestrator </source>
        <translation>Logger </translation>
    </message>
</context>
<context>
    <name>TWskaznikSygnalu</name>
    <message>
        <source>Sygnał</source>
        <translation>Signal</translation>
    </message>
    <message>
        <source>nieaktualny</source>
        <translation>stale</translation>
    </message>
    <message>
        <source>brak odczytu</source>
        <translation>no reading</translation>
    </message>
    <message>
        <source>Sygnał %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>Sygnał %1 — nieaktualny</source>
        <translation>Signal %1 — stale</translation>
    </message>
</context>
<context>
    <name>TWybranyHub</name>
    <message>
        <source>Rejestrator: </source>
        <translation>Logger: </translation>
    </message>
    <message>
        <source> Typ: </source>
        <translation> Type: </translation>
    </message>
    <message>
        <source> Soft: </source>
        <translation> Firmware: </translation>
    </message>
</context>
<context>
    <name>TWykresSygnalu</name>
    <message>
        <source>Sygnał w ostatnich 5 minutach</source>
        <translation>Signal over the last 5 minutes</translation>
    </message>
    <message>
        <source>−5 min</source>
        <translation>−5 min</translation>
    </message>
    <message>
        <source>teraz</source>
        <translation>now</translation>
    </message>
</context>
<context>
    <name>TWynik</name>
    <message>
        <source>Gotowe.</source>
        <translation>Done.</translation>
    </message>
    <message>
        <source>Polecenie zostało podane błędnie. Nic nie zostało wysłane.</source>
        <translation>The command was given wrongly. Nothing was sent.</translation>
    </message>
    <message>
        <source>Folder wskazanego pliku nie istnieje; żaden folder nie został utworzony.</source>
        <translation>The folder of the file named does not exist; no folder was made.</translation>
    </message>
    <message>
        <source>Nie można otworzyć wskazanego dziennika ramek.</source>
        <translation>The frame log named cannot be opened.</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku we wskazanym miejscu.</source>
        <translation>The file cannot be written where it was named.</translation>
    </message>
    <message>
        <source>Plik już istnieje i został pozostawiony bez zmian.</source>
        <translation>The file already exists and was left as it is.</translation>
    </message>
    <message>
        <source>Nie można zapisać pliku nazw czujników; nazwa nie została zachowana.</source>
        <translation>The sensors&apos; names file cannot be written; the name was not kept.</translation>
    </message>
    <message>
        <source>Żaden rejestrator nie odpowiedział na wyszukiwanie.</source>
        <translation>No logger answered the search.</translation>
    </message>
    <message>
        <source>Dwa urządzenia odpowiadają numerem seryjnym rejestratora.</source>
        <translation>Two devices answer with the logger&apos;s serial number.</translation>
    </message>
    <message>
        <source>Nie można użyć sieci lokalnej.</source>
        <translation>The local network cannot be used.</translation>
    </message>
    <message>
        <source>Nie ma portu szeregowego o tej nazwie.</source>
        <translation>There is no serial port of that name.</translation>
    </message>
    <message>
        <source>Brak uprawnień do otwarcia portu szeregowego.</source>
        <translation>No permission to open the serial port.</translation>
    </message>
    <message>
        <source>Port szeregowy jest zajęty przez inny program.</source>
        <translation>The serial port is held by another program.</translation>
    </message>
    <message>
        <source>Czujnik nie jest zarejestrowany w rejestratorze.</source>
        <translation>The sensor is not registered in the logger.</translation>
    </message>
    <message>
        <source>UWAGA! Podłączono inny rejestrator niż wybrany. Nic nie zostało zapisane.</source>
        <translation>WARNING! A different logger than the one selected is connected. Nothing was saved.</translation>
    </message>
    <message>
        <source>UWAGA! Ustawienia rejestratora zmieniły się od odczytu. Nic nie zostało zapisane. Wróć i odczytaj je ponownie.</source>
        <translation>WARNING! The logger&apos;s settings have changed since they were read. Nothing was saved. Go back and read them again.</translation>
    </message>
    <message>
        <source>UWAGA! Nie udało się zachować kopii ustawień sieci rejestratora, więc nic nie zostało zapisane.</source>
        <translation>WARNING! A copy of the logger&apos;s network settings could not be kept, so nothing was saved.</translation>
    </message>
    <message>
        <source>Rejestrator nie odczytuje z powrotem tego, co zostało wysłane.</source>
        <translation>The logger does not read back what was sent.</translation>
    </message>
    <message>
        <source>Ten stały adres nie może działać; nic nie zostało zapisane.</source>
        <translation>This fixed address cannot work; nothing was saved.</translation>
    </message>
    <message>
        <source>Inny rejestrator w sieci używa już tego PAN ID; nic nie zostało zapisane.</source>
        <translation>Another logger on the network already uses this PAN ID; nothing was saved.</translation>
    </message>
    <message>
        <source>Nie udało się sprawdzić PAN ID wszystkich rejestratorów w sieci; nic nie zostało zapisane.</source>
        <translation>The PAN ID of every logger on the network could not be checked; nothing was saved.</translation>
    </message>
    <message>
        <source>Odbiór przerwany: rejestrator przestał odpowiadać; brak oceny.</source>
        <translation>Acceptance aborted: the logger stopped answering; no verdict.</translation>
    </message>
    <message>
        <source>Odbiór przerwany: odpowiada inny rejestrator; brak oceny.</source>
        <translation>Acceptance aborted: another logger answers; no verdict.</translation>
    </message>
    <message>
        <source>Rejestrator nie odpowiedział albo odmówił.</source>
        <translation>The logger did not answer or refused.</translation>
    </message>
    <message>
        <source>Polecenie nie powiodło się.</source>
        <translation>The command failed.</translation>
    </message>
</context>
</TS>
