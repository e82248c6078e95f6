#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QAbstractButton;

namespace velora {

class EyeToggleButton;

// A labelled text field of the forms: the label above (grey, 12), the field on the card colour
// with rounded borders, and the field's own error text under it after `validate`. A password
// field hides its text until its eye button is pressed.
class CustomInputField : public QWidget {
    Q_OBJECT
public:
    enum class KeyboardType { Text, Email, Number, Phone };
    // The error text for the current text, or nothing when it is fine.
    using Validator = std::function<std::optional<QString>(const QString&)>;

    CustomInputField(const QString& label, const QString& hintText, bool isPassword = false,
                     Validator validator = {}, KeyboardType keyboardType = KeyboardType::Text,
                     bool readOnly = false, std::function<void()> onTap = {},
                     QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* lineEdit() const { return m_edit; }

    // Runs the validator (if any) on the text, shows its error under the field or clears it;
    // true when the text is valid.
    bool validate();
    // Shows `error` under the field; an empty text removes it.
    void setErrorText(const QString& error);
    QString errorText() const { return m_errorText; }
    bool hasError() const { return !m_errorText.isEmpty(); }

    QString label() const { return m_labelText; }
    void setLabel(const QString& label);
    void setHintText(const QString& hintText);
    void setValidator(Validator validator) { m_validator = std::move(validator); }
    void setReadOnly(bool readOnly);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    void setKeyboardType(KeyboardType keyboardType);

    bool isPassword() const { return m_isPassword; }
    // Whether the text is hidden right now (a password field whose eye was not opened).
    bool isTextHidden() const;
    // Whether the field draws its own focused border now: focused, but not from the keyboard,
    // whose focus has the window's focus ring around the box instead.
    bool drawsFocusBorder() const;
    // The eye button; null unless this is a password field.
    QAbstractButton* visibilityToggle() const;

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void toggleObscureText();
    void applyEchoMode();
    void refreshFromTheme();

    QString m_labelText;
    bool m_isPassword = false;
    bool m_obscureText = true;
    // The window's focus ring is around the box (focus from the keyboard).
    bool m_ringed = false;
    Validator m_validator;
    std::function<void()> m_onTap;
    QString m_errorText;

    QLabel* m_label = nullptr;
    QWidget* m_box = nullptr;
    QLineEdit* m_edit = nullptr;
    EyeToggleButton* m_eye = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace velora
