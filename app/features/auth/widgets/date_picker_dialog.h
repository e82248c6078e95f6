#pragma once

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCalendarWidget;
class QPushButton;
class QSpinBox;

namespace velora {

// The body of the date picker: a month calendar in Indonesian limited to `firstDate`..`lastDate`,
// drawn in a light scheme whose primary colour is the theme's, with "Batal" and "Pilih". The
// selected date follows the month and year shown (same day, cut to the month's length), so that
// "Pilih" and Enter give the date the picker shows as selected.
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCancelLabel = QStringLiteral("Batal");
    static inline const QString kOkLabel = QStringLiteral("Pilih");

    // `onDone` gets the chosen date, or nothing for "Batal".
    DatePickerDialog(QDate initialDate, QDate firstDate, QDate lastDate,
                     std::function<void(std::optional<QDate>)> onDone, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The calendar's year box; shown while the year is typed.
    QSpinBox* yearBox() const { return m_yearBox; }

    // `selected` moved to `year` and `month`: the same day, cut to that month's length, kept
    // within `first`..`last`.
    static QDate sameDayIn(QDate selected, int year, int month, QDate first, QDate last);

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followShownMonth(int year, int month);
    // A year typed but not yet confirmed counts: the calendar takes it now.
    void takeTypedYear();

    QCalendarWidget* m_calendar = nullptr;
    QSpinBox* m_yearBox = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the date picker over the page that holds `context` and completes with the chosen date,
// or nothing when it was dismissed.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QDate initialDate,
                                                 QDate firstDate, QDate lastDate);

} // namespace velora
