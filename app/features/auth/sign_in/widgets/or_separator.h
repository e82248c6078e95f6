#pragma once

#include <QWidget>

namespace velora {

// Two grey lines with the word "Atau" between them.
class OrSeparator : public QWidget {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Atau");

    explicit OrSeparator(QWidget* parent = nullptr);
};

} // namespace velora
