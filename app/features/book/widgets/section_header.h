#pragma once

#include <QWidget>

class QHBoxLayout;

namespace velora {

// The heading of a section of a page: a bold title, an optional line under it and an optional
// control at the right of the title.
class SectionHeader : public QWidget {
    Q_OBJECT
public:
    SectionHeader(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    void setTrailing(QWidget* control);
    QString title() const { return m_title; }

private:
    QString m_title;
    QHBoxLayout* m_titleRow = nullptr;
};

} // namespace velora
