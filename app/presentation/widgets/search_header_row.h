#pragma once

#include <QWidget>

namespace velora {

class SearchField;

// The top row of the search pages: a back arrow that closes the page and the search field.
class SearchHeaderRow : public QWidget {
    Q_OBJECT
public:
    SearchHeaderRow(const QString& hint, bool showMagnifier, QWidget* parent = nullptr);

    SearchField* field() const { return m_field; }

private:
    SearchField* m_field = nullptr;
};

} // namespace velora
