#pragma once

#include <QCoroTask>
#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCalendarWidget;
class QPushButton;

namespace velora {

// The body of the date picker: a month calendar limited to `firstDate`..`lastDate`, drawn in a
// light scheme whose primary colour is the theme's, with "Cancel" and "OK".
class DatePickerDialog : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCancelLabel = QStringLiteral("Cancel");
    static inline const QString kOkLabel = QStringLiteral("OK");

    // `onDone` gets the chosen date, or nothing for "Cancel".
    DatePickerDialog(QDate initialDate, QDate firstDate, QDate lastDate,
                     std::function<void(std::optional<QDate>)> onDone, QWidget* parent = nullptr);

    QCalendarWidget* calendar() const { return m_calendar; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCalendarWidget* m_calendar = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// Opens the date picker over the page that holds `context` and completes with the chosen date,
// or nothing when it was dismissed.
QCoro::Task<std::optional<QDate>> showDatePicker(QWidget* context, QDate initialDate,
                                                 QDate firstDate, QDate lastDate);

} // namespace velora
