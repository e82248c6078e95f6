#pragma once

#include <QComboBox>

namespace velora {

// A combo box drawn like the form's text fields by its owner's style sheet, with its own
// chevron at the end (the style sheet hides the platform's arrow).
class DropDownBox : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace velora
