#pragma once

#include <QToolButton>

namespace velora {

// The back arrow at the top left of a page ("Kembali" to a screen reader).
class BackArrowButton : public QToolButton {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("Kembali");

    explicit BackArrowButton(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;
};

} // namespace velora
