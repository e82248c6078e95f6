#pragma once

#include "presentation/widgets/custom_input_field.h"

class QLabel;

namespace velora {

// The national part of an Indonesian WhatsApp number: the person types what follows the
// country code, and the number goes out as "62" followed by the typed text exactly as typed
// (a leading zero stays). Optionally shows the fixed grey "+62" inside the field.
class PhoneNumberField : public CustomInputField {
    Q_OBJECT
public:
    static inline const QString kCountryCode = QStringLiteral("62");
    static inline const QString kHint = QStringLiteral("812 3456 7890");

    // An empty text gives `emptyText`.
    PhoneNumberField(const QString& label, const QString& emptyText, bool showsCountryPrefix,
                     QWidget* parent = nullptr);

    // "62" + the typed text.
    QString phoneNumber() const { return phoneNumberOf(text()); }
    // "+62" + the typed text.
    QString displayNumber() const { return QStringLiteral("+") + phoneNumber(); }
    QLabel* prefixLabel() const { return m_prefix; }

    static QString phoneNumberOf(const QString& nationalPart) {
        return kCountryCode + nationalPart;
    }

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshPrefix();

    QLabel* m_prefix = nullptr;
};

} // namespace velora
