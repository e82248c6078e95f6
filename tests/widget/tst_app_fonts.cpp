// The application's font and its emoji fallback.
#include "features/exam/gamification/views/gamification_view.h"
#include "presentation/themes/app_fonts.h"

#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace velora;

// Loads the bundled fonts once, then checks that the family resolves and that a title's emoji is
// drawn in colour through the fallback.
class AppFontsTest : public QObject {
    Q_OBJECT

    // Pixels of `text` drawn in the application's family that are clearly coloured (an emoji
    // of the colour font), not black, white or a grey box.
    static int colouredPixels(const QString& text) {
        QFont font(AppFonts::family());
        font.setPixelSize(48);
        QImage image(QSize(600, 80), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter.end();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Counts pixels whose HSV saturation is above 100 of 255; black text, the white
                // ground and grey boxes all stay below that.
                coloured += QColor(image.pixel(x, y)).hsvSaturation() > 100 ? 1 : 0;
            }
        }
        return coloured;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(AppFonts::load()); }

    void theFamilyIsOurs() {
        QFont font(AppFonts::family());
        QCOMPARE(QFontInfo(font).family(), QString("Plus Jakarta Sans"));
    }

    void theFinishedTitleShowsItsEmojiInColour() {
        if (!QFontDatabase::families().contains(AppFonts::emojiFamily())) {
            // Skips rather than fails when the emoji font is absent from the font database.
            QSKIP("the colour emoji font is not installed (scripts/setup.sh installs it)");
        }
        QVERIFY(GamificationView::kTitle.endsWith(QString::fromUtf8("🥳")));
        // Plain text must give no coloured pixels, so any count above 100 for the title comes from
        // its emoji.
        QCOMPARE(colouredPixels(QStringLiteral("Latihan Selesai")), 0);
        QVERIFY2(colouredPixels(GamificationView::kTitle) > 100,
                 qPrintable(QString::number(colouredPixels(GamificationView::kTitle))));
    }
};

QTEST_MAIN(AppFontsTest)
#include "tst_app_fonts.moc"
