/*
 * Provides the date picker that showDatePicker puts on the Navigator as a dialog and then awaits.
 * DatePickerDialog wraps a QCalendarWidget in a light palette with Cancel and OK. Cancel, OK and
 * activating a day all call one shared onDone, which pops the dialog with the date or with
 * nothing. Turning the calendar to another month moves the selection to the same day there. A year
 * typed into the calendar's year box is committed before OK reads the date, on Enter, or on a
 * press outside the box.
 */
#include "features/auth/widgets/date_picker_dialog.h"

#include "core/ui/dialog_default_button.h"
#include "core/ui/navigator.h"
#include "presentation/themes/app_theme.h"
#include "presentation/widgets/drawn_icons.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <any>

namespace velora {

namespace {
constexpr int kWidth = 420;

// A light palette whatever the theme, with the theme's primary colour for the selection.
QPalette lightPickerPalette(const QColor& primary) {
    // Starts from a default QPalette and sets only the roles below.
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xFFF5F5F5));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, primary);
    palette.setColor(QPalette::Highlight, primary);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0xFFBDBDBD));
    return palette;
}

QPushButton* textButton(const QString& label, const QColor& colour, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::current().font(TextStyle{colour, 14, QFont::Medium}));
    // colour.name() gives #rrggbb, so the style sheet drops any alpha of the colour.
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1;"
                                         " border: none; padding: 8px 16px; }")
                              .arg(colour.name()));
    return button;
}
} // namespace

DatePickerDialog::DatePickerDialog(QDate initialDate, QDate firstDate, QDate lastDate,
                                   std::function<void(std::optional<QDate>)> onDone,
                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("datePicker"));
    setAccessibleName(QStringLiteral("Tanggal Lahir"));
    const QColor primary = AppTheme::current().primary;
    setPalette(lightPickerPalette(primary));
    // The page's style sheet is not meant for the picker.
    setStyleSheet(QStringLiteral("#qt_calendar_navigationbar { background: white; }"
                                 "QCalendarWidget QToolButton { color: black; background: white;"
                                 " border: none; padding: 4px; }"
                                 "QCalendarWidget QAbstractItemView { background: white;"
                                 " color: black; selection-background-color: %1;"
                                 " selection-color: white; }")
                      .arg(primary.name()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 8);
    column->setSpacing(8);

    m_calendar = new QCalendarWidget(this);
    m_calendar->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    m_calendar->setMinimumDate(firstDate);
    m_calendar->setMaximumDate(lastDate);
    m_calendar->setSelectedDate(initialDate);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar gets a copy of the dialog's palette set above.
    m_calendar->setPalette(palette());
    m_calendar->setFont(AppTheme::current().font(TextStyle{Qt::black, 14, QFont::Normal}));
    // The month arrows in the picker's primary colour.
    if (auto* previous =
            m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth"))) {
        previous->setIcon(DrawnIcons::arrowBack(primary, 20));
        previous->setAccessibleName(QStringLiteral("Bulan sebelumnya"));
    }
    if (auto* next = m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setIcon(DrawnIcons::arrowForward(primary, 20));
        next->setAccessibleName(QStringLiteral("Bulan berikutnya"));
    }
    QTextCharFormat header;
    header.setForeground(QColor(0xFF616161));
    m_calendar->setHeaderTextFormat(header);
    column->addWidget(m_calendar);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_cancel = textButton(kCancelLabel, primary, this);
    m_ok = textButton(kOkLabel, primary, this);
    actions->addWidget(m_cancel);
    actions->addWidget(m_ok);
    DialogDefaultButton::mark(m_ok);
    column->addLayout(actions);

    connect(m_calendar, &QCalendarWidget::currentPageChanged, this,
            &DatePickerDialog::followShownMonth);
    // May be null when the calendar has no such child; every later use checks it.
    m_yearBox = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (m_yearBox) {
        // Lets eventFilter see Enter and Hide on the year box.
        m_yearBox->installEventFilter(this);
        // While the year is typed the calendar takes the first press outside the box for
        // itself; ours sees it first (installed later) so that a press on "Pilih" still counts.
        if (auto* yearButton =
                m_calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"))) {
            // The app-wide filter is added when the year box opens and removed in eventFilter when
            // the box hides.
            connect(yearButton, &QToolButton::clicked, this,
                    [this]() { qApp->installEventFilter(this); });
        }
    }

    // One callable shared by the three connections below, since `onDone` can be moved only once.
    auto done = std::make_shared<std::function<void(std::optional<QDate>)>>(std::move(onDone));
    connect(m_cancel, &QPushButton::clicked, this, [done]() { (*done)(std::nullopt); });
    connect(m_ok, &QPushButton::clicked, this, [this, done]() {
        // Commits a typed year first, so the date read next includes it.
        takeTypedYear();
        (*done)(m_calendar->selectedDate());
    });
    // Activating a day finishes with that date at once, without OK.
    connect(m_calendar, &QCalendarWidget::activated, this, [done](QDate date) { (*done)(date); });
}

// An invalid year or month leaves the selection alone. Otherwise 31 January 2000 moved to February
// 2000 gives min(31, 29) = 29, so 29 February 2000, which is then clamped into [first, last].
QDate DatePickerDialog::sameDayIn(QDate selected, int year, int month, QDate first, QDate last) {
    const QDate monthStart(year, month, 1);
    if (!monthStart.isValid()) {
        return selected;
    }
    const QDate moved(year, month, std::min(selected.day(), monthStart.daysInMonth()));
    return std::clamp(moved, first, last);
}

void DatePickerDialog::followShownMonth(int year, int month) {
    const QDate selected = m_calendar->selectedDate();
    // A selection already in the shown month is kept as it is.
    if (selected.year() == year && selected.month() == month) {
        return;
    }
    m_calendar->setSelectedDate(
        sameDayIn(selected, year, month, m_calendar->minimumDate(), m_calendar->maximumDate()));
}

void DatePickerDialog::takeTypedYear() {
    // Nothing to commit unless the year box is open.
    if (!m_yearBox || !m_yearBox->isVisible()) {
        return;
    }
    // Parses the typed text into the box's value before the signal below reads it.
    m_yearBox->interpretText();
    // The calendar closes its year box on this and shows that year.
    Q_EMIT m_yearBox->editingFinished();
}

bool DatePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // Hiding the year box ends the typing, so the app-wide filter added by the year button is
    // taken off.
    if (watched == m_yearBox && event->type() == QEvent::Hide) {
        qApp->removeEventFilter(this);
    }
    if (watched == m_yearBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter confirms the typed year and the date with it.
            m_ok->click();
            // Consumed, so the calendar does not also act on this Enter.
            return true;
        }
    }
    // While the year box is open, a press on any other widget commits the year first; the press is
    // not consumed and goes on to its target.
    if (event->type() == QEvent::MouseButtonPress && m_yearBox && m_yearBox->isVisible()) {
        auto* pressed = qobject_cast<QWidget*>(watched);
        if (pressed && pressed != m_yearBox && !m_yearBox->isAncestorOf(pressed)) {
            takeTypedYear();
        }
    }
    return QWidget::eventFilter(watched, event);
}

QSize DatePickerDialog::sizeHint() const {
    // kWidth wide whatever the contents; the height is the layout's.
    return {kWidth, layout()->sizeHint().height()};
}

void DatePickerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Only this rounded rectangle is painted; the corners outside it are left unpainted.
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QDate initialDate,
                                                 QDate firstDate, QDate lastDate) {
    // No context or no Navigator gives nullopt at once, with nothing shown.
    QPointer<Navigator> navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator) {
        co_return std::nullopt;
    }
    // Filled in once the dialog exists, since onDone must be made first; as a QPointer it reads
    // null after the dialog is deleted.
    auto shown = std::make_shared<QPointer<QWidget>>();
    auto onDone = [navigator, shown](std::optional<QDate> date) {
        // Only this dialog is closed, and only while it is on top.
        if (navigator && *shown && navigator->topEntry() == (*shown)->parentWidget()) {
            // A date is popped inside std::any; a cancel pops an empty std::any.
            navigator->pop(date ? std::any(*date) : std::any());
        }
    };
    auto* body = new DatePickerDialog(initialDate, firstDate, lastDate, onDone);
    *shown = body;
    const std::any result = co_await navigator->showDialog(body, true);
    // The pointer form of any_cast gives null for an empty or non-QDate result, which becomes
    // nullopt.
    if (const QDate* date = std::any_cast<QDate>(&result)) {
        co_return *date;
    }
    co_return std::nullopt;
}

} // namespace velora
