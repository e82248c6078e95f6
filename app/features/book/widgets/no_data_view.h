#pragma once

#include <QWidget>

namespace velora {

// The "nothing here" picture, 150 high, above a centred text.
class NoDataView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPicture = QStringLiteral("assets/images/no_data.png");

    explicit NoDataView(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace velora
