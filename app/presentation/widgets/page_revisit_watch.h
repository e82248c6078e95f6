#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace velora {

class Navigator;

// Tells when the page that holds a widget is the top page again after another page lay over
// it (the student came back to it).
class PageRevisitWatch : public QObject {
    Q_OBJECT
public:
    explicit PageRevisitWatch(QWidget* watched);

Q_SIGNALS:
    void revisited();

private:
    bool eventFilter(QObject* object, QEvent* event) override;
    void follow();
    void stackChanged();
    QWidget* page() const;

    QWidget* m_watched;
    QPointer<Navigator> m_navigator;
    bool m_covered = false;
};

} // namespace velora
