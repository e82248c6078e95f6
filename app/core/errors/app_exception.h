#pragma once

#include <QString>
#include <exception>
#include <string>

namespace velora {

// A failure that carries a message; its text form is "Exception: " + message.
class AppException : public std::exception {
public:
    explicit AppException(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString()) {}

    const QString& message() const { return m_message; }
    virtual QString textForm() const { return QStringLiteral("Exception: ") + m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The text a failure shows: its own text form for our exceptions, what() for anything else.
QString textFormOf(const std::exception& error);

// The text form with its first "Exception: " removed.
QString textWithoutPrefix(const std::exception& error);

} // namespace velora
