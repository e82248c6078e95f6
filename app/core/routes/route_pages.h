#pragma once

#include <QString>
#include <QWidget>

namespace velora {

// A bare page whose body is one centred text: what a route shows when its argument is missing.
class RouteErrorPage : public QWidget {
    Q_OBJECT
public:
    explicit RouteErrorPage(const QString& text, QWidget* parent = nullptr);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// What a route shows while its page is not built yet, and for a name that is not in the table.
class PageNotAvailableView : public RouteErrorPage {
    Q_OBJECT
public:
    static inline const QString kText = QStringLiteral("Halaman ini belum tersedia.");
    explicit PageNotAvailableView(QWidget* parent = nullptr)
        : RouteErrorPage(kText, parent) {}
};

} // namespace velora
