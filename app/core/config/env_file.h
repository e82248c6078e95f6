#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace velora {

// A ".env" file read as a shell reads assignments: KEY=VALUE lines, an optional leading
// "export", "#" comments (whole lines, or after a blank), single quotes literal, double quotes
// with backslash escapes, and the value ending at the first blank outside quotes.
class EnvFile {
public:
    static EnvFile parse(const QString& text);
    // None when the file cannot be read.
    static std::optional<EnvFile> load(const QString& path);

    QString value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    bool isEmpty() const { return m_values.isEmpty(); }

private:
    QHash<QString, QString> m_values;
};

} // namespace velora
