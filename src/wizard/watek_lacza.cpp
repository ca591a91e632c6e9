/*
 * Runs jobs one at a time on a worker thread and hands their results back to this object's thread.
 * Both pass through a mutex-guarded shared box, and the queued signals only wake the other side.
 * Each emission takes exactly one entry from the front, so signals and entries pair off. The
 * pending counter falls only for results that end a job, not for progress passed from inside one.
 */
#include "watek_lacza.h"

#include "blad_gniazda.h"

#include <exception>

TWatekLacza::TWatekLacza(QObject* rodzic)
    : QObject(rodzic), robotnik_(new QObject), skrzynka_(std::make_shared<TSkrzynka>()) {
    watek_.setObjectName(QStringLiteral("WatekLacza"));
    robotnik_->moveToThread(&watek_);
    connect(&watek_, &QThread::finished, robotnik_, &QObject::deleteLater);
    connect(
        this, &TWatekLacza::ZadanieCzeka, robotnik_,
        [skrzynka = skrzynka_] {
            std::function<void()> zadanie;
            {
                std::lock_guard blokada(skrzynka->mutex);
                if (skrzynka->konczy || skrzynka->zadania.empty()) {
                    return;
                }
                zadanie = std::move(skrzynka->zadania.front());
                skrzynka->zadania.pop_front();
            }
            // The job runs outside the lock, because it calls Oddaj, which takes the same
            // non-recursive mutex and would otherwise deadlock.
            zadanie();
        },
        Qt::QueuedConnection);
    connect(
        this, &TWatekLacza::WynikCzeka, this,
        [this] {
            std::pair<std::function<void()>, bool> odbior;
            {
                std::lock_guard blokada(skrzynka_->mutex);
                if (skrzynka_->odbiory.empty()) {
                    return;
                }
                odbior = std::move(skrzynka_->odbiory.front());
                skrzynka_->odbiory.pop_front();
            }
            // Progress handed over by Przekaz is flagged false and leaves the count alone; only a
            // job's final result ends it.
            if (odbior.second) {
                oczekujace_.deref();
            }
            odbior.first();
        },
        Qt::QueuedConnection);
    watek_.start();
}

TWatekLacza::~TWatekLacza() {
    {
        std::lock_guard blokada(skrzynka_->mutex);
        skrzynka_->konczy = true;
    }
    watek_.quit();
    watek_.wait();
}

void TWatekLacza::WstawDoKolejki(std::function<void()> zadanie) {
    oczekujace_.ref();
    {
        std::lock_guard blokada(skrzynka_->mutex);
        skrzynka_->zadania.push_back(std::move(zadanie));
    }
    emit ZadanieCzeka();
}

// An error must never read as success, so an exception without a text still gets one. The texts this
// program throws are UTF-8 whatever the system's code page (Windows' is not).
static QString TekstBledu(const char* tekst) {
    const QString t = tekst ? QString::fromUtf8(tekst) : QString();
    return t.isEmpty() ? QStringLiteral("Nieznany błąd") : t;
}

QString TWatekLacza::Wykonaj(const std::function<void()>& krok) {
    try {
        krok();
    } catch (const TBladGniazda& e) {
        return TekstBledu(e.what());
    } catch (const std::exception& e) {
        return TekstBledu(e.what());
    } catch (...) {
        return TekstBledu(nullptr);
    }
    return {};
}

void TWatekLacza::Oddaj(std::function<void()> odbior, bool konczy) {
    {
        std::lock_guard blokada(skrzynka_->mutex);
        skrzynka_->odbiory.emplace_back(std::move(odbior), konczy);
    }
    emit WynikCzeka();
}
