/*
 * Tests the shared controls without the app harness. They cover the pull-to-refresh area under
 * drags and wheel turns, the progress bar's clamping and painting, the inverted clip path, and the
 * alert dialog's buttons inside a bare Navigator. They also cover the input field's eye toggle,
 * validation, read-only tap, border and cursor, and the raised buttons' enabling, accessibility,
 * sizes and theming. initTestCase loads the fonts and sets the light theme once, and the tests
 * that switch themes set light again before they end. Colours are checked by grabbing a widget
 * into an image and reading single pixels.
 */
#include "core/async/fire_and_forget.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_fonts.h"
#include "presentation/themes/app_theme.h"
#include "presentation/themes/theme_applier.h"
#include "presentation/widgets/alert_dialog_widget.h"
#include "presentation/widgets/asset_image_view.h"
#include "presentation/widgets/cursor_line_edit.h"
#include "presentation/widgets/custom_input_field.h"
#include "presentation/widgets/dialog_action_button.h"
#include "presentation/widgets/eye_toggle_button.h"
#include "presentation/widgets/inverted_clipper.h"
#include "presentation/widgets/primary_button.h"
#include "presentation/widgets/progress_bar.h"
#include "presentation/widgets/pull_to_refresh_area.h"
#include "presentation/widgets/secondary_button.h"
#include "support/ui_driving.h"

#include <QAccessible>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <memory>

using namespace velora;

namespace {

// Keeps the labels in findChildren order and only those whose buttons would be visible when the
// parent shows, so buttons hidden inside it are left out.
QStringList buttonTexts(const QWidget* parent) {
    QStringList texts;
    for (const QAbstractButton* button : parent->findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(parent)) {
            texts << button->text();
        }
    }
    return texts;
}

// Any kind other than "primary" gives the secondary button; the third argument is the width rule
// that buttonSizes checks, the largest qreal for primary and 160 for secondary.
RaisedButton* makeButton(const QString& kind, std::function<void()> action) {
    if (kind == QLatin1String("primary")) {
        return new PrimaryButton(QStringLiteral("Simpan"), std::move(action),
                                 std::numeric_limits<qreal>::max());
    }
    return new SecondaryButton(QStringLiteral("Kembali"), std::move(action), 160);
}

} // namespace

class SharedControlsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(AppFonts::load());
        AppTheme::setCurrent(lightTheme());
    }

    void fontFamilyResolvesToTheShippedFaces() {
        // QFontInfo reports the face the font really resolves to, so this fails when the loaded
        // fonts are not the ones matched.
        const QFontInfo info(QFont(AppFonts::family()));
        QCOMPARE(info.family(), QStringLiteral("Plus Jakarta Sans"));
    }

    // ProgressBar

    // Where a drag starts and which way it goes decide whether it pulls the area down.
    void pullToRefreshDrags_data() {
        // Downward pulls go kPullDistance + 20, past the threshold; "too short" stops 10 under it,
        // and the sideways swipe moves further across (200) than down (100).
        QTest::addColumn<QString>("from");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<bool>("scrolledDown");
        QTest::addColumn<int>("refreshes");
        const QPoint down(0, PullToRefreshArea::kPullDistance + 20);
        QTest::newRow("on the column") << "column" << down << false << 1;
        // The cards fill a grid page: a pull must also start on one of them.
        QTest::newRow("on a card") << "card" << down << false << 1;
        QTest::newRow("on a card added later") << "lateCard" << down << false << 1;
        QTest::newRow("too short")
            << "card" << QPoint(0, PullToRefreshArea::kPullDistance - 10) << false << 0;
        QTest::newRow("sideways swipe") << "card" << QPoint(200, 100) << false << 0;
        QTest::newRow("upwards") << "card" << QPoint(0, -100) << false << 0;
        // This row scrolls the area 30 pixels before dragging, so the content is no longer at its
        // top.
        QTest::newRow("not at the top") << "card" << down << true << 0;
    }

    void pullToRefreshDrags() {
        QFETCH(QString, from);
        QFETCH(QPoint, delta);
        QFETCH(bool, scrolledDown);
        QFETCH(int, refreshes);
        int ran = 0;
        QWidget window;
        window.resize(400, 400);
        // The callback counts its runs and finishes at once, so isRefreshing can drop without
        // waiting on anything.
        auto* area = new PullToRefreshArea(
            [&ran]() -> QCoro::Task<void> {
                ++ran;
                co_return;
            },
            &window);
        area->setGeometry(window.rect());
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // The 200-pixel bottom margin makes the content taller than the area: 60 + 150 + 300 + 200
        // = 710 against 400, so it can scroll.
        column->setContentsMargins(0, 0, 0, 200);
        // Room of the column's own above the cards.
        column->addSpacing(60);
        auto* card = new PrimaryButton(
            QStringLiteral("Kartu"), [] {}, 300);
        card->setMinimumHeight(300);
        column->addWidget(card);
        area->setWidget(content);
        auto* lateCard = new PrimaryButton(
            QStringLiteral("Kartu baru"), [] {}, 300);
        // lateCard is inserted after setWidget, between the spacing and the first card, for the
        // row that drags on a child added once the content is in place.
        column->insertWidget(1, lateCard);
        lateCard->setMinimumHeight(150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Layout must give the scroll bar a range first, or setting it to 30 would do nothing.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        if (scrolledDown) {
            area->verticalScrollBar()->setValue(30);
        }
        QWidget* target = from == "card"       ? static_cast<QWidget*>(card)
                          : from == "lateCard" ? static_cast<QWidget*>(lateCard)
                                               : content;
        // A column drag starts at (10, 20), inside the 60-pixel spacing above the cards; a card
        // drag starts at its middle, 10 pixels down.
        const QPoint start = from == "column" ? QPoint(10, 20) : QPoint(target->width() / 2, 10);
        test::dragBy(target, start, delta);
        // The count must already be right when dragBy returns; only the end of the refreshing
        // state is waited for.
        QCOMPARE(ran, refreshes);
        QTRY_VERIFY(!area->isRefreshing());
    }

    // However long a turn of the wheel goes on past the top, it pulls once; after the wheel
    // has rested a new turn pulls again. The refresh ends at once, as the home page's does.
    void aTurnOfTheWheelPullsOnce_data() {
        // One notch does not pull; two or more pull exactly once, however many follow.
        QTest::addColumn<int>("notches");
        QTest::addColumn<int>("refreshes");
        QTest::newRow("one notch") << 1 << 0;
        QTest::newRow("two notches") << 2 << 1;
        QTest::newRow("six notches") << 6 << 1;
        QTest::newRow("twenty notches") << 20 << 1;
    }

    void aTurnOfTheWheelPullsOnce() {
        QFETCH(int, notches);
        QFETCH(int, refreshes);
        int ran = 0;
        PullToRefreshArea area([&ran]() -> QCoro::Task<void> {
            ++ran;
            co_return;
        });
        area.setWidget(new QWidget);
        area.resize(300, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        for (int notch = 0; notch < notches; ++notch) {
            // Each positive 120 delta is one standard wheel notch scrolling towards the top.
            test::turnWheel(area.viewport(), QPoint(0, 120));
        }
        QCOMPARE(ran, refreshes);
        QVERIFY(!area.isRefreshing());
        if (refreshes == 0) {
            return;
        }
        // After a pull the area marks the wheel pull as spent, which blocks further wheel pulls
        // until the wheel rests.
        QVERIFY(area.isWheelPullSpent());
        // The wheel rests: the next turn is a pull of its own.
        QTRY_VERIFY(!area.isWheelPullSpent());
        // Two notches, the fewest that pull in the rows above.
        test::turnWheel(area.viewport(), QPoint(0, 120));
        test::turnWheel(area.viewport(), QPoint(0, 120));
        QCOMPARE(ran, refreshes + 1);
    }

    void progressBar_data() {
        // Non-finite and negative values show 0% and values over 100 stop at 100%; the label drops
        // the fraction without rounding (42.9 shows 42%, 99.99 shows 99%), while the fill keeps
        // the exact 0.429.
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("label");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0.0 << "0%";
        QTest::newRow("inf") << inf << 0.0 << "0%";
        QTest::newRow("-inf") << -inf << 0.0 << "0%";
        QTest::newRow("-3") << -3.0 << 0.0 << "0%";
        QTest::newRow("0") << 0.0 << 0.0 << "0%";
        QTest::newRow("42.9") << 42.9 << 0.429 << "42%";
        QTest::newRow("99.99") << 99.99 << 0.9999 << "99%";
        QTest::newRow("100") << 100.0 << 1.0 << "100%";
        QTest::newRow("150") << 150.0 << 1.0 << "100%";
    }

    void progressBar() {
        QFETCH(double, percent);
        QFETCH(double, fraction);
        QFETCH(QString, label);
        ProgressBar bar(percent);
        QCOMPARE(bar.labelText(), label);
        // Compared within 1e-9, and the message prints the fill fraction actually found.
        QVERIFY2(std::abs(bar.fillFraction() - fraction) < 1e-9,
                 qPrintable(QString::number(bar.fillFraction())));
        QCOMPARE(bar.findChild<QLabel*>()->text(), label);

        // What is painted follows the value: blue up to the fill, the pale track after it.
        bar.resize(300, 30);
        const QImage image = bar.grab().toImage();
        const QLabel* shown = bar.findChild<QLabel*>();
        // The track is taken to run from x 0 to 8 pixels before the label.
        const int trackWidth = shown->geometry().left() - 8;
        const int y = image.height() / 2;
        const QColor blue(0xFF4361AD);
        const QColor pale(0xFFE7ECF9);
        // The probes sit halfway into the fill and halfway into the rest; with a 250-pixel track
        // and fraction 0.429, insideFill is 53 and pastFill is 178.
        const int insideFill = static_cast<int>(trackWidth * fraction / 2);
        const int pastFill = static_cast<int>(trackWidth * (1 + fraction) / 2);
        // Fills under 5% or over 95% leave too little of one side to probe, so that side's check
        // is skipped.
        if (fraction > 0.05) {
            QCOMPARE(image.pixelColor(insideFill + 5, y).rgb(), blue.rgb());
        }
        if (fraction < 0.95) {
            QCOMPARE(image.pixelColor(pastFill, y).rgb(), pale.rgb());
        }
    }

    // InvertedClipper

    void invertedClipper_data() {
        // For a 100 by 180 size the cut runs at y 160: points above it are kept and points below
        // are not, except near the corners, where (2, 168) and (98, 168) are still kept.
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("kept");
        QTest::newRow("above the cut line") << QPointF(50, 155) << true;
        QTest::newRow("inside the left corner curve") << QPointF(2, 168) << true;
        QTest::newRow("below the cut line") << QPointF(50, 170) << false;
        QTest::newRow("under the left curve") << QPointF(20, 175) << false;
        QTest::newRow("top middle") << QPointF(50, 10) << true;
        QTest::newRow("just above y = h - 20") << QPointF(50, 159) << true;
        QTest::newRow("just below y = h - 20") << QPointF(50, 161) << false;
        QTest::newRow("inside the right corner curve") << QPointF(98, 168) << true;
        QTest::newRow("under the right curve") << QPointF(80, 175) << false;
        QTest::newRow("right edge, below the curve") << QPointF(98, 176) << false;
    }

    void invertedClipper() {
        QFETCH(QPointF, point);
        QFETCH(bool, kept);
        const QPainterPath path = InvertedClipper().getClip(QSizeF(100, 180));
        QCOMPARE(path.contains(point), kept);
        // The bounding rect stays the full size, so the path still reaches the bottom corners.
        QCOMPARE(path.boundingRect(), QRectF(0, 0, 100, 180));
    }

    // AlertDialogWidget

    void alertDialogButtons_data() {
        // isDelete turns the confirm button into the red Hapus; closeOnly leaves one button and no
        // cancel; with both set, the one button is the red Hapus.
        QTest::addColumn<bool>("isDelete");
        QTest::addColumn<bool>("closeOnly");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QColor>("confirmColour");
        const QColor blue(0xFF4361AD);
        const QColor red(0xFFC11919);
        QTest::newRow("neither") << false << false << QStringList{"Tidak", "Ya"} << "Ya" << blue;
        QTest::newRow("isDelete") << true << false << QStringList{"Tidak", "Hapus"} << "Hapus"
                                  << red;
        QTest::newRow("closeOnly") << false << true << QStringList{"Tutup"} << "Tutup" << blue;
        QTest::newRow("both") << true << true << QStringList{"Hapus"} << "Hapus" << red;
    }

    void alertDialogButtons() {
        QFETCH(bool, isDelete);
        QFETCH(bool, closeOnly);
        QFETCH(QStringList, labels);
        QFETCH(QString, confirm);
        QFETCH(QColor, confirmColour);

        QWidget window;
        window.resize(800, 600);
        // A bare Navigator holds one page, so showing the dialog makes the depth 2 and a pop
        // brings it back to 1.
        auto* navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QLabel(QStringLiteral("page")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        int confirmed = 0;
        auto* dialog = new AlertDialogWidget(
            [&confirmed] { ++confirmed; }, QStringLiteral("assets/images/done.png"),
            QStringLiteral("Latihan Selesai"), QStringLiteral("Apakah Anda ingin mengakhiri?"),
            isDelete, closeOnly);
        // The dialog is shown without awaiting, so the test goes on while it is open.
        fireAndForget(navigator->showDialog(dialog));
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(buttonTexts(dialog), labels);
        QCOMPARE(dialog->confirmButton()->text(), confirm);
        QCOMPARE(dialog->confirmButton()->currentBackground(), confirmColour);
        QCOMPARE(dialog->cancelButton() == nullptr, closeOnly);

        // The picture is a fifth of the window high.
        QCOMPARE(dialog->findChild<AssetImageView*>()->height(), 120);

        // Confirm runs the callback only; the dialog stays.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(confirmed, 1);
        QCOMPARE(navigator->depth(), 2);

        if (!closeOnly) {
            // The cancel button uses the theme's scaffold background, and pressing it pops the
            // dialog without running the callback.
            QCOMPARE(dialog->cancelButton()->currentBackground(),
                     AppTheme::current().scaffoldBackground);
            QPointer<AlertDialogWidget> guard(dialog);
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            QCOMPARE(navigator->depth(), 1);
            QCOMPARE(confirmed, 1);
        }
    }

    // The confirm callback here pops its own dialog; the dialog must then be removed and deleted,
    // which the QPointer shows by going null.
    void alertDialogConfirmMayCloseItself() {
        QWidget window;
        window.resize(600, 500);
        auto* navigator = new Navigator(&window);
        navigator->resize(window.size());
        navigator->push(new QLabel(QStringLiteral("page")));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* dialog = new AlertDialogWidget(
            [navigator] { navigator->pop(); }, QStringLiteral("assets/images/delete.png"),
            QStringLiteral("Hapus Riwayat"), QStringLiteral("?"), true, false);
        fireAndForget(navigator->showDialog(dialog));
        QPointer<AlertDialogWidget> guard(dialog);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(navigator->depth(), 1);
        QTRY_VERIFY(guard.isNull());
    }

    // CustomInputField

    void passwordFieldTogglesVisibility() {
        // The third argument, true, makes this a password field that starts with its text hidden.
        CustomInputField field(QStringLiteral("Password"), QStringLiteral("Password"), true);
        field.setText(QStringLiteral("rahasia"));
        QVERIFY(field.isTextHidden());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        QAbstractButton* eye = field.visibilityToggle();
        QVERIFY(eye);
        // The eye's accessible name says what a press will do, and it switches with each toggle.
        QCOMPARE(eye->accessibleName(), QStringLiteral("Tampilkan kata sandi"));
        QVERIFY(static_cast<EyeToggleButton*>(eye)->isTextHidden());

        field.show();
        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(!field.isTextHidden());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->accessibleName(), QStringLiteral("Sembunyikan kata sandi"));

        QTest::mouseClick(eye, Qt::LeftButton);
        QVERIFY(field.isTextHidden());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        // Two toggles leave the typed text unchanged.
        QCOMPARE(field.text(), QStringLiteral("rahasia"));
    }

    void plainFieldHasNoEye() {
        CustomInputField field(QStringLiteral("Email"), QStringLiteral("nama@contoh.com"));
        field.setText(QStringLiteral("a@b.c"));
        QVERIFY(!field.isTextHidden());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
        QVERIFY(field.visibilityToggle() == nullptr);
        // There is no button child at all, not only a hidden eye.
        QVERIFY(field.findChildren<QAbstractButton*>().isEmpty());
        QCOMPARE(field.lineEdit()->accessibleName(), QStringLiteral("Email"));
        QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("nama@contoh.com"));
    }

    void fieldValidation_data() {
        QTest::addColumn<bool>("withValidator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("error");
        QTest::newRow("no validator, empty") << false << "" << true << "";
        QTest::newRow("validator, empty") << true << "" << false << "Nama wajib diisi";
        QTest::newRow("validator, filled") << true << "Budi" << true << "";
    }

    void fieldValidation() {
        QFETCH(bool, withValidator);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, error);
        CustomInputField::Validator validator;
        QStringList seen;
        if (withValidator) {
            // The validator records each value it receives, so the test can check that validate
            // ran it exactly once with the current text.
            validator = [&seen](const QString& value) -> std::optional<QString> {
                seen << value;
                if (value.isEmpty()) {
                    return QStringLiteral("Nama wajib diisi");
                }
                return std::nullopt;
            };
        }
        CustomInputField field(QStringLiteral("Nama"), QStringLiteral("Nama lengkap"), false,
                               validator);
        field.show();
        // A stale error goes away when the text is valid.
        field.setErrorText(QStringLiteral("lama"));
        field.setText(text);
        QCOMPARE(field.validate(), valid);
        QCOMPARE(field.errorText(), error);
        if (withValidator) {
            QCOMPARE(seen, QStringList{text});
        }
        QLabel* shown = nullptr;
        // The error label is found by its red text colour; if several match, the last one is kept.
        for (QLabel* label : field.findChildren<QLabel*>()) {
            if (label->palette().color(QPalette::WindowText) == QColor(0xFFB71C1C)) {
                shown = label;
            }
        }
        QVERIFY(shown);
        // Its visibility follows whether there is an error, so the stale "lama" is hidden once
        // validate passes.
        QCOMPARE(shown->isVisible(), !error.isEmpty());
        QCOMPARE(shown->text(), error);
    }

    void readOnlyFieldRunsOnTap() {
        int taps = 0;
        // The true argument together with the callback makes the field ignore typed keys and run
        // the callback on a click, as checked below.
        CustomInputField field(QStringLiteral("Tanggal Lahir"), QStringLiteral("Pilih tanggal"),
                               false, {}, CustomInputField::KeyboardType::Text, true,
                               [&taps] { ++taps; });
        field.show();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("abc"));
        QCOMPARE(field.text(), QString());
        QTest::mouseClick(field.lineEdit(), Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    void fieldBorder_data() {
        // At rest the border is grey in light and the dark card colour in dark, so no border shows
        // there; focus makes it blue in either theme, and an error makes it red whatever the
        // focus.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("withError");
        QTest::addColumn<QColor>("border");
        const QColor grey(0xFFBDBDBD);
        const QColor blue(0xFF366CF6);
        const QColor red(0xFFB71C1C);
        const QColor darkCard(0xFF2A2A2A);
        QTest::newRow("light, at rest") << false << false << false << grey;
        QTest::newRow("dark, at rest: no border") << true << false << false << darkCard;
        QTest::newRow("light, focused") << false << true << false << blue;
        QTest::newRow("dark, focused") << true << true << false << blue;
        QTest::newRow("light, error") << false << false << true << red;
        QTest::newRow("dark, error, focused") << true << true << true << red;
    }

    void fieldBorder() {
        QFETCH(bool, dark);
        QFETCH(bool, focused);
        QFETCH(bool, withError);
        QFETCH(QColor, border);
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        // A second line edit gives focus somewhere else to go in the unfocused rows.
        auto* other = new QLineEdit();
        column->addWidget(other);
        auto* field = new CustomInputField(QStringLiteral("Nama"), QStringLiteral("Nama"));
        column->addWidget(field);
        applyTheme(dark ? darkTheme() : lightTheme(), &root);
        root.resize(300, 150);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        root.activateWindow();
        QWidget* target = focused ? static_cast<QWidget*>(field->lineEdit()) : other;
        target->setFocus();
        QTRY_VERIFY(target->hasFocus());
        if (withError) {
            field->setErrorText(QStringLiteral("Nama wajib diisi"));
        }
        // The pixel read is the middle of the top edge of the box around the line edit.
        const QRect box = field->lineEdit()->parentWidget()->geometry();
        const QImage image = field->grab().toImage();
        QCOMPARE(image.pixelColor(box.center().x(), box.top()).rgb(), border.rgb());
        // The light theme is set again so later tests read the colours they expect.
        applyTheme(lightTheme(), &root);
    }

    void focusedFieldHasABlueCursor() {
        CustomInputField field(QStringLiteral("Nama"), QString());
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        field.activateWindow();
        field.lineEdit()->setFocus();
        QTRY_VERIFY(field.lineEdit()->hasFocus());
        // The field's edit must be a CursorLineEdit, which reports where its cursor is drawn; the
        // pixel at the centre of that area must be the focus blue.
        auto* edit = qobject_cast<CursorLineEdit*>(field.lineEdit());
        QVERIFY(edit);
        QVERIFY(edit->isCursorShown());
        const QImage image = edit->grab().toImage();
        QCOMPARE(image.pixelColor(edit->cursorArea().center()).rgb(), QColor(0xFF366CF6).rgb());
    }

    // Buttons

    void buttonsWithoutActionIgnorePresses_data() {
        // Both kinds are built with an empty action by makeButton.
        QTest::addColumn<QString>("kind");
        QTest::newRow("PrimaryButton") << "primary";
        QTest::newRow("SecondaryButton") << "secondary";
    }

    void buttonsWithoutActionIgnorePresses() {
        QFETCH(QString, kind);
        int presses = 0;
        // The button has no parent, so the unique_ptr is what deletes it.
        std::unique_ptr<RaisedButton> button(makeButton(kind, {}));
        button->resize(button->sizeHint());
        button->show();
        // An empty action leaves the button disabled, so neither the click nor Space reaches it.
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button.get(), Qt::LeftButton);
        QTest::keyClick(button.get(), Qt::Key_Space);
        QCOMPARE(presses, 0);

        // Setting an action enables the button, and clearing it disables the button again.
        button->setOnPressed([&presses] { ++presses; });
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button.get(), Qt::LeftButton);
        QCOMPARE(presses, 1);

        // Back to disabled while an operation runs, with the busy label.
        button->setOnPressed({});
        button->setText(QStringLiteral("Menyimpan..."));
        QTest::mouseClick(button.get(), Qt::LeftButton);
        QCOMPARE(presses, 1);
        QCOMPARE(button->text(), QStringLiteral("Menyimpan..."));
    }

    void buttonsAreAccessibleByTheirLabel() {
        PrimaryButton button(
            QStringLiteral("Sign In"), [] {}, 160);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Sign In"));
        QCOMPARE(face->role(), QAccessible::Button);
    }

    void buttonSizes() {
        // A width of 160 gives a button 60 high and at least 160 wide with a Preferred policy.
        PrimaryButton narrow(
            QStringLiteral("Sign In"), [] {}, 160);
        QCOMPARE(narrow.sizeHint().height(), 60);
        QVERIFY(narrow.sizeHint().width() >= 160);
        QCOMPARE(narrow.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);

        // An infinite width makes the button Expanding, so it fills the 500-pixel holder.
        SecondaryButton wide(
            QStringLiteral("Login Menggunakan WhatsApp"), [] {},
            std::numeric_limits<qreal>::infinity(), "assets/icons/whatsapp.png");
        QCOMPARE(wide.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QVERIFY(!wide.icon().isNull());
        QWidget holder;
        auto* column = new QVBoxLayout(&holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(&wide);
        holder.resize(500, 100);
        holder.show();
        QCOMPARE(wide.width(), 500);
        // Removed and unparented before holder is destroyed, because wide lives on the stack and
        // the holder would otherwise delete it as a child.
        column->removeWidget(&wide);
        wide.setParent(nullptr);
    }

    // Themes

    void applyingAThemeRepaintsControls() {
        // Switches the theme on a root holding one button and reads its colour each time.
        QWidget root;
        auto* column = new QVBoxLayout(&root);
        auto* button = new SecondaryButton(
            QStringLiteral("Kembali"), [] {}, 200);
        column->addWidget(button);
        root.resize(300, 100);
        applyTheme(lightTheme(), &root);
        root.show();
        // The probe sits 6 pixels below the button's top, in the middle of its width.
        const QPoint probe(button->width() / 2, 6);
        QCOMPARE(button->grab().toImage().pixelColor(probe).rgb(), QColor(Qt::white).rgb());
        applyTheme(darkTheme(), &root);
        QVERIFY(AppTheme::current().isDark);
        // Applying the dark theme changes the root's window palette as well as the button's paint.
        QCOMPARE(root.palette().color(QPalette::Window), QColor(0xFF1A1A1A));
        QCOMPARE(button->grab().toImage().pixelColor(probe).rgb(), QColor(0xFF2A2A2A).rgb());
        // And back: each change replaces the previous one completely.
        applyTheme(lightTheme(), &root);
        QCOMPARE(root.palette().color(QPalette::Window), QColor(0xFFFAFAFA));
        QCOMPARE(button->grab().toImage().pixelColor(probe).rgb(), QColor(Qt::white).rgb());
    }
};

QTEST_MAIN(SharedControlsTest)
#include "tst_shared_controls.moc"
