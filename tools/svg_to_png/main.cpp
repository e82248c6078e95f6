// Renders one SVG to a PNG at the SVG's own size times an optional scale, keeping transparency.
// Usage: svg_to_png <in.svg> <out.png> [scale]
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg_to_png <in.svg> <out.png> [scale]\n");
        // Exit code 2 marks wrong usage; 1 marks a file that could not be read or written.
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // A missing scale means 1.0; each side is the SVG's default size times scale, rounded by
    // lround, so a 24×24 SVG at 1.5 gives 36×36.
    const double scale = argc > 3 ? std::atof(argv[3]) : 1.0;
    const QSize size(static_cast<int>(std::lround(renderer.defaultSize().width() * scale)),
                     static_cast<int>(std::lround(renderer.defaultSize().height() * scale)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so clearing it first keeps areas the SVG leaves
    // unpainted transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    // Ending the painter before saving finishes all drawing into the image.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
