/*
 * Encodes ordered name and value pairs as a multipart/form-data body, with a fresh random boundary
 * for each form.
 */
#include "core/network/multipart_form.h"

#include <QRandomGenerator>

namespace velora {

namespace {

// Random enough that no field value holds it by chance.
QByteArray randomBoundary() {
    static const QByteArray alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray boundary = "velora-form-";
    for (int i = 0; i < 32; ++i) {
        // bounded() draws uniformly from the 62 characters, giving 32 random characters after the
        // prefix.
        boundary += alphabet.at(QRandomGenerator::system()->bounded(int(alphabet.size())));
    }
    return boundary;
}

QByteArray quotedName(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    // Backslashes are doubled before quotes are escaped, so the backslash added before each quote
    // is not doubled again.
    return '"' + quoted.toUtf8() + '"';
}

} // namespace

MultipartForm MultipartForm::of(const FormFields& fields) {
    const QByteArray boundary = randomBoundary();
    MultipartForm form;
    form.contentType = "multipart/form-data; boundary=\"" + boundary + '"';
    for (const auto& [name, value] : fields) {
        form.body += "--" + boundary + "\r\n";
        form.body += "Content-Disposition: form-data; name=" + quotedName(name) + "\r\n\r\n";
        form.body += value.toUtf8() + "\r\n";
    }
    // The closing delimiter. With no fields, the body is this line alone.
    form.body += "--" + boundary + "--\r\n";
    return form;
}

} // namespace velora
