#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace velora {

class ThemedLabel;

// A raised card with a label and, beside it, a value in a pill of the primary colour
// ("Soal No." 3, "Waktu" 00:29:59).
class PillWidget : public QWidget {
    Q_OBJECT
public:
    PillWidget(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
};

} // namespace velora
