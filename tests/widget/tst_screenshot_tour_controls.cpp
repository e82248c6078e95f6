// Writes a picture of each shared control in both themes, for a person to look at.
#include "core/assets/asset_images.h"
#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/theme_applier.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/clipped_header.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/eye_toggle_button.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_bar.h"
#include "presentation/widgets/secondary_button.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <limits>

using namespace velora;

namespace {

// Passed as the width argument of the full-row buttons below. It is the largest qreal, unlike the
// fixed 160 given to the paired buttons.
constexpr qreal kFill = std::numeric_limits<qreal>::max();

// Reads the output folder from VELORA_SCREENSHOT_DIR and falls back to build/screenshots, relative
// to the working directory. It creates the folder and any parents before returning it.
QString screenshotDir() {
    QString dir = qEnvironmentVariable("VELORA_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        dir = QStringLiteral("build/screenshots");
    }
    QDir().mkpath(dir);
    return dir;
}

// Captions are plain text at 12 px in the default family, so values such as the percent numbers
// appear literally.
QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    QFont font;
    font.setPixelSize(12);
    label->setFont(font);
    return label;
}

// A scaffold-coloured page in the given theme, holding `content`.
struct Page {
    // Owns every widget added through column, so leaving the block that made the Page deletes the
    // whole picture's widgets.
    QWidget root;
    QVBoxLayout* column = nullptr;

    // Uses 20 px margins and 12 px spacing and applies the theme to root. The width is only a
    // minimum, so adjustSize in save can still grow the page.
    Page(const AppTheme& theme, int width) {
        root.setAutoFillBackground(true);
        column = new QVBoxLayout(&root);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(12);
        applyTheme(theme, &root);
        root.setMinimumWidth(width);
    }
};

} // namespace

class ScreenshotTourControls : public QObject {
    Q_OBJECT

    QString dir;

    // Sizes the widget to its content, shows it and waits until it is exposed, then processes
    // pending events so layout and painting finish before the grab. Writes
    // controls_<name>_<theme>.png into dir and returns false on a null grab or a failed write.
    bool save(QWidget& widget, const QString& name, const QString& theme) {
        widget.adjustSize();
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget)) {
            return false;
        }
        QCoreApplication::processEvents();
        const QImage image = widget.grab().toImage();
        const QString path =
            QDir(dir).filePath(QStringLiteral("controls_%1_%2.png").arg(name, theme));
        return !image.isNull() && image.save(path);
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(AppFonts::load());
        // dir must be set before tour runs, since save and the dialog loop both build paths from
        // it.
        dir = screenshotDir();
    }

    // Resets the application-wide theme after the dark row.
    void cleanupTestCase() { applyTheme(lightTheme(), nullptr); }

    void tour_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void tour() {
        QFETCH(bool, dark);
        const AppTheme theme = dark ? darkTheme() : lightTheme();
        const QString name = dark ? QStringLiteral("dark") : QStringLiteral("light");

        {
            Page page(theme, 480);
            page.column->addWidget(caption(QStringLiteral("PrimaryButton: enabled, disabled")));
            // Matches the caption above: this button gets a callback, while the next one gets an
            // empty one.
            page.column->addWidget(new PrimaryButton(
                QStringLiteral("Simpan"), [] {}, kFill));
            page.column->addWidget(new PrimaryButton(QStringLiteral("Menyimpan..."), {}, kFill));
            page.column->addWidget(caption(QStringLiteral("SecondaryButton: icons, disabled")));
            page.column->addWidget(new SecondaryButton(
                QStringLiteral("Login Menggunakan WhatsApp"), [] {}, kFill,
                "assets/icons/whatsapp.png"));
            page.column->addWidget(new SecondaryButton(
                QStringLiteral("Login Menggunakan Email"), [] {}, kFill, "assets/icons/email.png"));
            page.column->addWidget(new SecondaryButton(QStringLiteral("Kembali"), {}, kFill));
            // The two 160-wide buttons sit between three stretches, so they are centred with equal
            // gaps.
            auto* row = new QHBoxLayout();
            row->addStretch();
            row->addWidget(new SecondaryButton(
                QStringLiteral("Sign Up"), [] {}, 160));
            row->addStretch();
            row->addWidget(new PrimaryButton(
                QStringLiteral("Sign In"), [] {}, 160));
            row->addStretch();
            page.column->addLayout(row);
            QVERIFY(save(page.root, QStringLiteral("buttons"), name));
        }

        {
            Page page(theme, 480);
            page.column->addWidget(
                new CustomInputField(QStringLiteral("Email"), QStringLiteral("contoh@email.com")));
            auto* filled = new CustomInputField(QStringLiteral("Nama Lengkap"),
                                                QStringLiteral("Nama lengkap"));
            filled->setText(QStringLiteral("Budi Santoso"));
            page.column->addWidget(filled);
            auto* hidden =
                new CustomInputField(QStringLiteral("Password"), QStringLiteral("Password"), true);
            hidden->setText(QStringLiteral("rahasia123"));
            page.column->addWidget(hidden);
            auto* shown = new CustomInputField(QStringLiteral("Konfirmasi Password"),
                                               QStringLiteral("Password"), true);
            shown->setText(QStringLiteral("rahasia123"));
            // Only this field's eye toggle is clicked, so the picture shows the same password
            // masked in one field and shown in the next.
            shown->visibilityToggle()->click();
            page.column->addWidget(shown);
            // The validator returns a message for any input, so validate() puts this field in its
            // error state whatever its text.
            auto* invalid = new CustomInputField(
                QStringLiteral("Nomor WhatsApp"), QStringLiteral("8123456789"), false,
                [](const QString&) -> std::optional<QString> {
                    return QStringLiteral("Nomor WhatsApp wajib diisi");
                },
                CustomInputField::KeyboardType::Phone);
            invalid->validate();
            page.column->addWidget(invalid);
            auto* focused =
                new CustomInputField(QStringLiteral("Instansi"), QStringLiteral("Nama instansi"));
            page.column->addWidget(focused);
            // Showing and activating the window first gives setFocus an active, visible window to
            // place the focus in.
            page.root.adjustSize();
            page.root.show();
            page.root.activateWindow();
            focused->lineEdit()->setFocus();
            QVERIFY(save(page.root, QStringLiteral("inputs"), name));
        }

        {
            Page page(theme, 480);
            // Covers NaN, the ends 0 and 100, 150 beyond the top, and the non-whole values 42.9
            // and 99.99.
            for (double value :
                 {std::numeric_limits<double>::quiet_NaN(), 0.0, 42.9, 99.99, 100.0, 150.0}) {
                page.column->addWidget(caption(QStringLiteral("percent = %1").arg(value)));
                page.column->addWidget(new ProgressBar(value));
            }
            QVERIFY(save(page.root, QStringLiteral("progress"), name));
        }

        {
            Page page(theme, 480);
            // Zero top and side margins let the header reach the window edges; only 20 px stays
            // below it.
            page.column->setContentsMargins(0, 0, 0, 20);
            auto* header = new ClippedHeader();
            header->setFixedHeight(270);
            auto* inside = new QVBoxLayout(header);
            inside->setAlignment(Qt::AlignCenter);
            auto* logo = new QLabel();
            const QPixmap logoPicture = AssetImages::pixmap("assets/logos/logo-veloraapps.png");
            logo->setPixmap(logoPicture.scaledToWidth(130, Qt::SmoothTransformation));
            logo->setAlignment(Qt::AlignCenter);
            inside->addWidget(logo);
            auto* title = new QLabel(QStringLiteral("Selamat Datang \n di VELORAAPP"));
            title->setAlignment(Qt::AlignCenter);
            QFont titleFont(AppFonts::family());
            titleFont.setPixelSize(32);
            titleFont.setWeight(QFont::Bold);
            title->setFont(titleFont);
            title->setStyleSheet(QStringLiteral("color: white;"));
            inside->addWidget(title);
            page.column->addWidget(header);
            page.column->addWidget(caption(QStringLiteral("ClippedHeader (InvertedClipper)")));
            // The header is saved as part of the page, then grabbed on its own for the pixel
            // checks.
            QVERIFY(save(page.root, QStringLiteral("header"), name));
            // The band is cut 20 above its bottom, except at the corners.
            const QImage band = header->grab().toImage();
            const QRgb blue = QColor(0xFF4361AD).rgb();
            const QRgb scaffold = theme.scaffoldBackground.rgb();
            // 5 px up at the middle of the bottom edge lies inside the cut, so it must be exactly
            // the scaffold colour.
            QCOMPARE(band.pixelColor(band.width() / 2, band.height() - 5).rgb(), scaffold);
            // 5 px down at the middle lies inside the band, so it must differ from the scaffold.
            QVERIFY(band.pixelColor(band.width() / 2, 5).rgb() != scaffold);
            // One pixel in from the left and 8 px above the bottom lies in an uncut corner. It
            // must not be scaffold, and its blue channel must exceed the red of the reference
            // colour.
            QVERIFY(band.pixelColor(1, band.height() - 8).rgb() != scaffold);
            QVERIFY(qBlue(band.pixel(1, band.height() - 8)) > qRed(blue));
        }

        // Each case gives the output name, the asset image, the title, the message and the two
        // flags. The five cases use neither flag twice, then delete only, close only, and both.
        struct DialogCase {
            const char* file;
            const char* image;
            const char* title;
            const char* message;
            bool isDelete;
            bool closeOnly;
        };
        const DialogCase cases[] = {
            {"dialog_neither", "assets/images/done.png", "Latihan Selesai",
             "Apakah Anda ingin mengakhiri latihan ini?", false, false},
            {"dialog_start", "assets/images/start_exam.png", "Mulai Mengerjakan?",
             "Waktu akan berjalan setelah Anda menekan Ya.", false, false},
            {"dialog_delete", "assets/images/delete.png", "Hapus Riwayat",
             "Apakah Anda yakin ingin menghapus riwayat latihan ini?", true, false},
            {"dialog_close_only", "assets/images/network_error.png", "Koneksi Terputus",
             "Tidak dapat terhubung ke internet", false, true},
            {"dialog_both", "assets/images/delete.png", "Hapus Riwayat",
             "Apakah Anda yakin ingin menghapus riwayat latihan ini?", true, true},
        };
        for (const DialogCase& dialogCase : cases) {
            // Each dialog gets its own 800x600 window with a Navigator over a plain label, so the
            // grab shows the dialog above a page. The window is destroyed at the end of each
            // iteration.
            QWidget window;
            applyTheme(theme, &window);
            window.resize(800, 600);
            // No layout holds the Navigator, so it is sized by hand to fill the window.
            auto* navigator = new Navigator(&window);
            navigator->resize(window.size());
            auto* background = new QLabel(QStringLiteral("Halaman di bawah dialog"));
            background->setAlignment(Qt::AlignCenter);
            background->setAutoFillBackground(true);
            navigator->push(background);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // fireAndForget starts the dialog's task without waiting on it, so the test goes on to
            // grab while the dialog is on screen.
            fireAndForget(navigator->showDialog(new AlertDialogWidget(
                [] {}, QString::fromUtf8(dialogCase.image), QString::fromUtf8(dialogCase.title),
                QString::fromUtf8(dialogCase.message), dialogCase.isDelete, dialogCase.closeOnly)));
            // One round of events lets the dialog lay out and paint before the grab.
            QCoreApplication::processEvents();
            const QImage image = window.grab().toImage();
            // Written directly with the same controls_<name>_<theme>.png pattern as save, because
            // this window is already shown at a fixed size.
            QVERIFY(
                image.save(QDir(dir).filePath(QStringLiteral("controls_%1_%2.png")
                                                  .arg(QString::fromUtf8(dialogCase.file), name))));
        }
    }
};

QTEST_MAIN(ScreenshotTourControls)
#include "tst_screenshot_tour_controls.moc"
