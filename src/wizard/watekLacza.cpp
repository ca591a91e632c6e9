/*
 * Runs jobs on a worker thread that owns a plain QObject. Each job is posted to that object as a
 * queued call, so jobs run there one after another, and Oddaj posts a result back to this object's
 * thread. The pending counter rises when a job is queued and falls only when a result is handed
 * back. A shared flag lets the destructor keep queued jobs from running.
 */
#include "watekLacza.h"

#include "bladgniazda.h"

#include <exception>

TWatekLacza::TWatekLacza(QObject* rodzic)
    : QObject(rodzic), robotnik_(new QObject), konczy_(std::make_shared<std::atomic<bool>>(false)) {
    watek_.setObjectName(QStringLiteral("WatekLacza"));
    robotnik_->moveToThread(&watek_);
    connect(&watek_, &QThread::finished, robotnik_, &QObject::deleteLater);
    watek_.start();
}

TWatekLacza::~TWatekLacza() {
    konczy_->store(true);
    watek_.quit();
    watek_.wait();
}

void TWatekLacza::WstawDoKolejki(std::function<void()> zadanie) {
    oczekujace_.ref();
    // The copy of the shared pointer keeps the flag alive for any call still queued when this
    // object is gone.
    auto konczy = konczy_;
    QMetaObject::invokeMethod(
        robotnik_,
        [konczy, zadanie = std::move(zadanie)] {
            // The destructor sets this before quitting the thread, so jobs queued behind the
            // running one are skipped rather than run.
            if (!konczy->load()) {
                zadanie();
            }
        },
        Qt::QueuedConnection);
}

// An error must never read as success, so an exception without a text still gets one.
static QString TekstBledu(const char* tekst) {
    const QString t = tekst ? QString::fromLocal8Bit(tekst) : QString();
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

void TWatekLacza::Oddaj(std::function<void()> odbior) {
    QMetaObject::invokeMethod(
        this,
        [this, odbior = std::move(odbior)] {
            oczekujace_.deref();
            odbior();
        },
        Qt::QueuedConnection);
}
