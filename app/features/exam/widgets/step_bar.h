#pragma once

#include <QWidget>

class QHBoxLayout;

namespace velora {

// The bar under a question page, on the card colour, that holds its step buttons in a row.
class StepBar : public QWidget {
    Q_OBJECT
public:
    explicit StepBar(QWidget* parent = nullptr);

    QHBoxLayout* row() const { return m_row; }

private:
    QHBoxLayout* m_row = nullptr;
};

} // namespace velora
