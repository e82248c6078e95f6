/*
 * Builds a form field as a column: a plain-text label, a box holding a CursorLineEdit (with an eye
 * button for passwords), and a hidden error label. The box draws nothing itself; paintEvent fills
 * a rounded rectangle over the box's geometry and picks the border from the error text, focus and
 * theme. An event filter on the editor tracks keyboard focus through FocusRing and runs the tap
 * callback on a left-button release. Palette or style changes restyle the label, editor and error
 * through refreshFromTheme.
 */
#include "presentation/widgets/custom_input_field.h"

#include "presentation/themes/app_theme.h"
#include "presentation/widgets/cursor_line_edit.h"
#include "presentation/widgets/eye_toggle_button.h"
#include "presentation/widgets/field_colors.h"
#include "presentation/widgets/focus_ring.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace velora {

namespace {
constexpr int kSidePadding = 5;
constexpr int kInnerPadding = 16;
constexpr qreal kRadius = 10;

// Text gets no hints; each other type maps to the matching input method hints.
Qt::InputMethodHints hintsFor(CustomInputField::KeyboardType type) {
    switch (type) {
    case CustomInputField::KeyboardType::Email:
        return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
    case CustomInputField::KeyboardType::Number:
        return Qt::ImhDigitsOnly;
    case CustomInputField::KeyboardType::Phone:
        return Qt::ImhDialableCharactersOnly;
    case CustomInputField::KeyboardType::Text:
        break;
    }
    return Qt::ImhNone;
}
} // namespace

CustomInputField::CustomInputField(const QString& label, const QString& hintText, bool isPassword,
                                   Validator validator, KeyboardType keyboardType, bool readOnly,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent)
    , m_labelText(label)
    , m_isPassword(isPassword)
    , m_validator(std::move(validator))
    , m_onTap(std::move(onTap)) {
    // Fixed vertically: the form never stretches the field beyond its contents' height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    column->setSpacing(0);

    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    column->addWidget(m_label);
    column->addSpacing(8);

    m_box = new QWidget(this);
    auto* row = new QHBoxLayout(m_box);
    // The vertical padding sits inside the editor, so the eye button does not make the box taller.
    row->setContentsMargins(kInnerPadding, 0, isPassword ? 10 : kInnerPadding, 0);
    row->setSpacing(8);
    m_edit = new CursorLineEdit(FieldColors::kFocusBorder, m_box);
    m_edit->setFrame(false);
    // The box draws the fill and borders; the editor itself stays bare.
    m_edit->setStyleSheet(
        QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0;"
                       " lineedit-password-character: 8226; }"));
    m_edit->setTextMargins(0, kInnerPadding, 0, kInnerPadding);
    m_edit->setPlaceholderText(hintText);
    m_edit->setAccessibleName(label);
    m_edit->setReadOnly(readOnly);
    // Lets eventFilter see the editor's focus and mouse events.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);
    if (isPassword) {
        m_eye = new EyeToggleButton(m_box);
        connect(m_eye, &QAbstractButton::clicked, this, &CustomInputField::toggleObscureText);
        row->addWidget(m_eye, 0, Qt::AlignVCenter);
    }
    column->addWidget(m_box);
    // Uses the same radius as the outline that paintEvent draws.
    FocusRing::drawAround(m_edit, m_box, kRadius);

    m_error = new QLabel(this);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setContentsMargins(kInnerPadding, 6, 0, 0);
    m_error->hide();
    column->addWidget(m_error);

    // Re-emits the editor's text changes as this widget's own signal.
    connect(m_edit, &QLineEdit::textChanged, this, &CustomInputField::textChanged);
    // Focus given to the field goes straight to the editor.
    setFocusProxy(m_edit);
    // Order matters: setKeyboardType reads m_isPassword from the initialiser list, applyEchoMode
    // needs m_eye created above, and refreshFromTheme styles all three child widgets.
    setKeyboardType(keyboardType);
    applyEchoMode();
    refreshFromTheme();
}

QString CustomInputField::text() const {
    return m_edit->text();
}

void CustomInputField::setText(const QString& text) {
    m_edit->setText(text);
}

// With no validator any earlier error is cleared and the text counts as valid. Otherwise the
// validator's result is both the shown error and the verdict: any value returns false, and an
// empty optional clears the error and returns true.
bool CustomInputField::validate() {
    if (!m_validator) {
        setErrorText({});
        return true;
    }
    const std::optional<QString> error = m_validator(m_edit->text());
    setErrorText(error.value_or(QString()));
    return !error.has_value();
}

// hasError reads the stored text, so update repaints the border in the error colour or back to
// normal.
void CustomInputField::setErrorText(const QString& error) {
    m_errorText = error;
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
    m_error->setAccessibleName(error);
    update();
}

void CustomInputField::setLabel(const QString& label) {
    m_labelText = label;
    m_label->setText(label);
    m_edit->setAccessibleName(label);
}

void CustomInputField::setHintText(const QString& hintText) {
    m_edit->setPlaceholderText(hintText);
}

void CustomInputField::setReadOnly(bool readOnly) {
    m_edit->setReadOnly(readOnly);
}

// A password field adds hidden, sensitive and no-prediction hints on top of the type's hints, so a
// later change of type keeps them.
void CustomInputField::setKeyboardType(KeyboardType keyboardType) {
    Qt::InputMethodHints hints = hintsFor(keyboardType);
    if (m_isPassword) {
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    }
    m_edit->setInputMethodHints(hints);
}

bool CustomInputField::isTextHidden() const {
    return m_isPassword && m_obscureText;
}

bool CustomInputField::drawsFocusBorder() const {
    return m_edit->hasFocus() && !m_ringed;
}

QAbstractButton* CustomInputField::visibilityToggle() const {
    return m_eye;
}

// m_obscureText starts true, so the first press of the eye shows the text.
void CustomInputField::toggleObscureText() {
    m_obscureText = !m_obscureText;
    applyEchoMode();
}

void CustomInputField::applyEchoMode() {
    // Only a password field ever uses Password echo; a plain field ignores m_obscureText.
    m_edit->setEchoMode(isTextHidden() ? QLineEdit::Password : QLineEdit::Normal);
    if (m_eye) {
        m_eye->setTextHidden(m_obscureText);
    }
}

bool CustomInputField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // FocusRing decides from the event and the previous state whether the window's ring is
            // around the box; the repaint lets drawsFocusBorder follow it.
            m_ringed = FocusRing::ringedAfter(*static_cast<QFocusEvent*>(event), m_ringed);
            update();
            break;
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a left release inside the editor's rectangle counts, so a press dragged out of
            // the field does not fire the tap.
            if (mouse->button() == Qt::LeftButton &&
                m_edit->rect().contains(mouse->position().toPoint()) && m_onTap) {
                // The tap may open a page or a picker that replaces this field: run a copy.
                const std::function<void()> action = m_onTap;
                action();
            }
            break;
        }
        default:
            break;
        }
    }
    // Nothing is consumed: the editor still handles every event it receives.
    return QWidget::eventFilter(watched, event);
}

void CustomInputField::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshFromTheme();
    }
    QWidget::changeEvent(event);
}

void CustomInputField::refreshFromTheme() {
    const AppTheme& theme = AppTheme::current();
    // The label and error keep fixed FieldColors colours at size 12, put both in the text style
    // and in the palette's WindowText.
    m_label->setFont(theme.font(TextStyle{FieldColors::kLabel, 12, QFont::Normal}));
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, FieldColors::kLabel);
    m_label->setPalette(labelPalette);

    m_edit->setFont(theme.font(theme.bodyLarge));
    QPalette editPalette = m_edit->palette();
    editPalette.setColor(QPalette::Text, theme.bodyLarge.color);
    editPalette.setColor(QPalette::PlaceholderText, theme.inputHint);
    // Selected text shows white on the focus border colour.
    editPalette.setColor(QPalette::Highlight, FieldColors::kFocusBorder);
    editPalette.setColor(QPalette::HighlightedText, Qt::white);
    m_edit->setPalette(editPalette);

    m_error->setFont(theme.font(TextStyle{FieldColors::kError, 12, QFont::Normal}));
    QPalette errorPalette = m_error->palette();
    errorPalette.setColor(QPalette::WindowText, FieldColors::kError);
    m_error->setPalette(errorPalette);
    update();
}

void CustomInputField::paintEvent(QPaintEvent*) {
    const AppTheme& theme = AppTheme::current();
    const bool focused = m_edit->hasFocus();
    // Border precedence: error first (1.5 wide while focused, else 1), then the focus colour when
    // the field draws its own focus border, then the plain border in a light theme only. A dark
    // theme with neither gets an invalid colour, so no border.
    QColor border;
    qreal borderWidth = 1;
    if (hasError()) {
        border = FieldColors::kError;
        borderWidth = focused ? 1.5 : 1;
    } else if (drawsFocusBorder()) {
        border = FieldColors::kFocusBorder;
    } else if (!theme.isDark) {
        border = FieldColors::kBorder;
    }

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by half the pen so the stroke stays inside the box: a 1.5 pen insets 0.75 on each
    // side; with no border the fill covers the box exactly.
    const qreal inset = border.isValid() ? borderWidth / 2 : 0;
    // m_box is a direct child, so its geometry is already in this widget's coordinates.
    const QRectF area = QRectF(m_box->geometry()).adjusted(inset, inset, -inset, -inset);
    QPainterPath outline;
    outline.addRoundedRect(area, kRadius, kRadius);
    painter.fillPath(outline, theme.cardColor);
    if (border.isValid()) {
        painter.setPen(QPen(border, borderWidth));
        painter.drawPath(outline);
    }
}

} // namespace velora
