#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

// What a hub job handed back: its value, or the text of the error that ended it.
template <class R> struct TWynikZlecenia {
    R wartosc{};
    QString blad;
    bool udane() const { return blad.isEmpty(); }
};

// The one link thread of the wizard. Jobs run on it one at a time, in the order they were given; each
// result comes back to the GUI thread by a queued call, and only while the job's context object lives.
// No exception leaves a job: it becomes the result's error text.
class TWatekLacza : public QObject {
    Q_OBJECT

  public:
    explicit TWatekLacza(QObject* rodzic = nullptr);
    // Waits for the running job; jobs still queued are dropped.
    ~TWatekLacza() override;

    // Runs `praca` (no widget access) on the link thread, then `gotowe(TWynikZlecenia<R>)` in this
    // object's thread unless `kontekst` has been destroyed meanwhile.
    template <class F, class G> void Zlec(F praca, QObject* kontekst, G gotowe) {
        using R = std::invoke_result_t<F&>;
        QPointer<QObject> zywy(kontekst);
        WstawDoKolejki([this, praca = std::move(praca), zywy, gotowe = std::move(gotowe)]() mutable {
            auto wynik = std::make_shared<TWynikZlecenia<R>>();
            wynik->blad = Wykonaj([&] { wynik->wartosc = praca(); });
            Oddaj([zywy, gotowe, wynik]() mutable {
                if (zywy) {
                    gotowe(std::move(*wynik));
                }
            });
        });
    }

    // From inside a running job: hands `odbior()` to this object's thread, before the job's own result and
    // only while `kontekst` lives. For progress that the page shows as it comes.
    template <class G> void Przekaz(QObject* kontekst, G odbior) {
        QPointer<QObject> zywy(kontekst);
        Oddaj(
            [zywy, odbior = std::move(odbior)]() mutable {
                if (zywy) {
                    odbior();
                }
            },
            false);
    }

    // Jobs given and not yet handed back.
    int Oczekujace() const { return oczekujace_.loadAcquire(); }

  signals:
    // Wake the link thread and this object's thread; what they take waits in skrzynka_.
    void ZadanieCzeka();
    void WynikCzeka();

  private:
    void WstawDoKolejki(std::function<void()> zadanie);
    // Runs `krok` and returns the text of any exception it threw; empty when none.
    static QString Wykonaj(const std::function<void()>& krok);
    // `konczy`: the job's own result, which ends the job.
    void Oddaj(std::function<void()> odbior, bool konczy = true);

    // Jobs and results cross threads in here, under a std::mutex, and the queued signals carry nothing:
    // Qt's event queue locks with futexes that ThreadSanitizer cannot see, so it could not prove a hand-over.
    struct TSkrzynka {
        std::mutex mutex;
        std::deque<std::function<void()>> zadania;
        std::deque<std::pair<std::function<void()>, bool>> odbiory;
        bool konczy = false;
    };

    QThread watek_;
    QObject* robotnik_;
    QAtomicInt oczekujace_{0};
    std::shared_ptr<TSkrzynka> skrzynka_;
};
