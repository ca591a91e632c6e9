// Renders the application icon to PNG at one size, so the SVG stays the single source.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rozmiar = QString::fromLocal8Bit(argv[2]).toInt();
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid() || rozmiar <= 0) {
        return 1;
    }
    QImage obraz(rozmiar, rozmiar, QImage::Format_ARGB32);
    obraz.fill(Qt::transparent);
    QPainter p(&obraz);
    svg.render(&p);
    p.end();
    return obraz.save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
